#pragma once
// The regimes of ozone on the diagram, read off the grid: the peak as a smooth surface over
// VOC and NOx, the changes a cut of 10 percent in VOC and in NOx make on it, and the two lines
// that bound the three zones (common/regime_zone.h): the ridge line, where less NOx leaves the
// peak as it is (NOx-saturated air beyond it, at more NOx), and the equal-cut line, where less
// VOC and less NOx lower it alike (VOC-limited air between the two, NOx-limited below).

#include <array>
#include <optional>
#include <vector>

#include "common/regime_zone.h"
#include "isodraw/grid_file.h"
#include "isodraw/plot_file.h"

namespace isodraw {

// The percent cut whose changes tell the zones, as tavro's control estimate measures them.
constexpr double zonecut = 10.0;

// The peak of one species of the grid between its points: the spline under tension along NOx
// through each column, then along VOC through the columns' values at the NOx asked for.
struct PeakSurface {
  double vocstep = 0.0;                 // ppmC from one VOC level of the grid to the next
  double noxstep = 0.0;                 // ppm
  std::array<float, gridsize> index{};  // 1 .. gridsize, the abscissae of every fit
  std::array<std::array<float, gridsize>, gridsize> peak{};    // [iv][ix], ppm
  std::array<std::array<float, gridsize>, gridsize> slopes{};  // the column fits
  std::array<float, gridsize> sigma{};                         // their tensions
};

PeakSurface FitPeakSurface(const IsoGrid& grid, int species);

// The surface along VOC at one NOx level.
struct RowFit {
  std::array<float, gridsize> row{};  // the columns' values at the level
  std::array<float, gridsize> slopes{};
  float sigma = 0.0f;
};
RowFit FitRow(const PeakSurface& surface, double nox);
double RowAt(const PeakSurface& surface, const RowFit& fit, double voc);

// The peak at voc (ppmC) and nox (ppm); beyond the grid the end intervals extend.
double PeakAt(const PeakSurface& surface, double voc, double nox);

struct CutChanges {
  double peak = 0.0;    // ppm, at the point
  double voccut = 0.0;  // change of the peak with zonecut percent less VOC
  double noxcut = 0.0;  // ... less NOx
};

CutChanges CutChangesAt(const PeakSurface& surface, double voc, double nox);

// The zone of a point, or the boundary it is nearer to than the surface resolves (nearshare of
// its peak).
struct ZoneReading {
  RegimeZone zone = RegimeZone::NoxLimited;
  std::optional<RegimeBoundary> near;
};

ZoneReading ReadZone(const CutChanges& changes);

// A boundary in data units as stretches in order of VOC: the lowest NOx of each VOC level at
// which it is crossed, over VOC levels a quarter of a grid step apart; a stretch ends where a
// level has no crossing below the top of the grid.
struct ZoneBoundary {
  std::vector<std::vector<DataPoint>> stretches;
};

// The zones over a lattice of the grid's area, 1/8 of a grid step across and 1/40 up.
struct ZoneMap {
  static constexpr int voclevels = 80;  // steps across, levels 0 .. voclevels
  static constexpr int noxsteps = 400;  // steps up
  double vocmax = 0.0;                  // ppmC, the grid's top levels
  double noxmax = 0.0;                  // ppm
  std::vector<ZoneReading> at;          // [k * (noxsteps + 1) + j]
};

// The zone at the lattice point nearest to the point; none outside the grid or at no NOx.
std::optional<ZoneReading> ZoneAt(const ZoneMap& map, double voc, double nox);

struct RegimeLines {
  ZoneBoundary ridge;
  ZoneBoundary equalcut;
  ZoneMap map;
};

RegimeLines FindRegimeLines(const PeakSurface& surface);

}  // namespace isodraw
