#include "isodraw/regime_zones.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "spline/tension_spline.h"

namespace isodraw {

namespace {

// The plotter's tension factor; negative, so the fits estimate their end slopes from the data.
constexpr float surfacetension = -2.0f;
// The fitted spline's value at index t of the gridsize points.
float SplineAt(const std::array<float, gridsize>& x, const std::array<float, gridsize>& y,
               const std::array<float, gridsize>& yp, float sigma, float t) {
  SplineCursor cursor;
  std::int32_t flag = 1;
  return EvalTensionSpline(t, gridsize, x, y, yp, sigma, flag, cursor);
}

// The measure whose sign changes at the boundary: below it (less NOx) it is at most 0.
double Measure(RegimeBoundary line, const CutChanges& c) {
  return line == RegimeBoundary::Ridge ? c.noxcut : c.noxcut - c.voccut;
}

}  // namespace

PeakSurface FitPeakSurface(const IsoGrid& grid, int species) {
  PeakSurface s;
  s.vocstep = static_cast<double>(grid.vocscale) * 0.1;
  s.noxstep = static_cast<double>(grid.noxscale) * 0.1;
  std::array<float, gridsize> temp{};
  for (int i = 0; i < gridsize; ++i) s.index.at(i) = static_cast<float>(i + 1);
  for (int iv = 1; iv <= gridsize; ++iv) {
    std::array<float, gridsize>& column = s.peak.at(iv - 1);
    for (int ix = 1; ix <= gridsize; ++ix) column.at(ix - 1) = grid.peak[species][iv][ix];
    float& sigma = s.sigma.at(iv - 1);
    sigma = surfacetension;
    // An aborted fit leaves the tension at its abort value, and the column is then read
    // linearly.
    FitTensionSpline(gridsize, s.index, column, 0.0f, 0.0f, s.slopes.at(iv - 1), temp, sigma);
  }
  return s;
}

RowFit FitRow(const PeakSurface& s, double nox) {
  const auto tn = static_cast<float>(1.0 + nox / s.noxstep);
  RowFit fit;
  for (int iv = 0; iv < gridsize; ++iv)
    fit.row.at(iv) = SplineAt(s.index, s.peak.at(iv), s.slopes.at(iv), s.sigma.at(iv), tn);
  std::array<float, gridsize> temp{};
  fit.sigma = surfacetension;
  FitTensionSpline(gridsize, s.index, fit.row, 0.0f, 0.0f, fit.slopes, temp, fit.sigma);
  return fit;
}

double RowAt(const PeakSurface& s, const RowFit& fit, double voc) {
  return SplineAt(s.index, fit.row, fit.slopes, fit.sigma,
                  static_cast<float>(1.0 + voc / s.vocstep));
}

double PeakAt(const PeakSurface& s, double voc, double nox) {
  return RowAt(s, FitRow(s, nox), voc);
}

CutChanges CutChangesAt(const PeakSurface& s, double voc, double nox) {
  const double keep = 1.0 - zonecut / 100.0;
  CutChanges c;
  c.peak = PeakAt(s, voc, nox);
  c.voccut = PeakAt(s, keep * voc, nox) - c.peak;
  c.noxcut = PeakAt(s, voc, keep * nox) - c.peak;
  return c;
}

ZoneReading ReadZone(const CutChanges& c) {
  return {ZoneOfChanges(c.voccut, c.noxcut), NearBoundary(c.voccut, c.noxcut, c.peak)};
}

std::optional<ZoneReading> ZoneAt(const ZoneMap& map, double voc, double nox) {
  if (!(voc >= 0.0 && voc <= map.vocmax && nox > 0.0 && nox <= map.noxmax)) return std::nullopt;
  const auto k = static_cast<std::size_t>(std::lround(voc / map.vocmax * ZoneMap::voclevels));
  const auto j = static_cast<std::size_t>(std::lround(nox / map.noxmax * ZoneMap::noxsteps));
  return map.at.at(k * (ZoneMap::noxsteps + 1) + j);
}

RegimeLines FindRegimeLines(const PeakSurface& s) {
  constexpr int nk = ZoneMap::voclevels;
  constexpr int nj = ZoneMap::noxsteps;
  RegimeLines lines;
  ZoneMap& map = lines.map;
  map.vocmax = s.vocstep * (gridsize - 1);
  map.noxmax = s.noxstep * (gridsize - 1);
  map.at.assign(static_cast<std::size_t>((nk + 1) * (nj + 1)), ZoneReading{});
  const double keep = 1.0 - zonecut / 100.0;

  // The two measures over the lattice, a NOx level at a time: the fits along VOC at that level
  // and at the level less the cut serve every VOC level, which keeps the lattice cheap.
  std::vector<double> ridge(map.at.size(), 0.0);
  std::vector<double> equalcut(map.at.size(), 0.0);
  for (int j = 1; j <= nj; ++j) {
    const double nox = map.noxmax * j / nj;
    const RowFit here = FitRow(s, nox);
    const RowFit less = FitRow(s, keep * nox);
    for (int k = 0; k <= nk; ++k) {
      const double voc = map.vocmax * k / nk;
      CutChanges c;
      c.peak = RowAt(s, here, voc);
      c.voccut = RowAt(s, here, keep * voc) - c.peak;
      c.noxcut = RowAt(s, less, voc) - c.peak;
      const auto at = static_cast<std::size_t>(k * (nj + 1) + j);
      map.at.at(at) = ReadZone(c);
      ridge.at(at) = Measure(RegimeBoundary::Ridge, c);
      equalcut.at(at) = Measure(RegimeBoundary::EqualCut, c);
    }
  }

  // The lines through every other VOC level of the lattice: the drawing joins them smoothly,
  // and closer levels would draw the wobbles of the spline between the grid's points.
  bool open[2] = {false, false};
  for (int k = 0; k <= nk; k += 2) {
    const double voc = map.vocmax * k / nk;
    std::optional<double> crossing[2];
    for (int b = 0; b < 2; ++b) {
      const std::vector<double>& m = b == 0 ? ridge : equalcut;
      // The lowest crossing from at most 0 to above it, placed linearly within its step; a
      // level beyond the boundary from its first step up has none.
      for (int j = 1; j <= nj; ++j) {
        const double v = m.at(static_cast<std::size_t>(k * (nj + 1) + j));
        if (v <= 0.0) continue;
        if (j > 1) {
          const double u = m.at(static_cast<std::size_t>(k * (nj + 1) + j - 1));
          crossing[b] = map.noxmax * (j - 1 + u / (u - v)) / nj;
        }
        break;
      }
    }
    // The equal-cut line bounds the zones only below the ridge: beyond it the air is
    // NOx-saturated whatever a VOC cut does.
    const bool saturated = ridge.at(static_cast<std::size_t>(k * (nj + 1) + 1)) > 0.0;
    if (crossing[1] && (saturated || (crossing[0] && *crossing[1] > *crossing[0])))
      crossing[1].reset();
    ZoneBoundary* boundary[2] = {&lines.ridge, &lines.equalcut};
    for (int b = 0; b < 2; ++b) {
      if (!crossing[b]) {
        open[b] = false;
        continue;
      }
      if (!open[b]) boundary[b]->stretches.emplace_back();
      open[b] = true;
      boundary[b]->stretches.back().push_back({voc, *crossing[b]});
    }
  }
  return lines;
}

}  // namespace isodraw
