#pragma once
// One species' isopleth diagram as an SVG document: titles, axes with ticks and light grid
// lines, the isopleths as smooth solid lines with a level label on each branch, and on the
// ozone diagram the ridge line and the equal-cut line, dashed, with the names of the three
// regimes they divide, and the control estimate's path. Black on white, the grid lines light grey,
// so it prints and copies as it looks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/control_path.h"
#include "isodraw/drav_file.h"
#include "isodraw/future_line.h"
#include "isodraw/label_placement.h"
#include "isodraw/plot_file.h"
#include "isodraw/regime_zones.h"
#include "isodraw/spread_cloud.h"

namespace isodraw {

// The label of a level as it is shown: a leading "." gets its 0.
std::string LevelText(std::string_view label);
// The units word of the file as it is written on the diagram.
std::string UnitsText(std::string_view units);

// What a diagram shows besides the isopleths of its species.
struct DiagramParts {
  std::optional<DataPoint> gridscales;   // of the grid the file was traced from, when known
  const RegimeLines* regime = nullptr;   // the ridge and equal-cut lines
  const PeakSurface* surface = nullptr;  // the grid's ozone, which tells the zones
  const DravSummary* drav = nullptr;     // the control path
  std::string dravname;                  // its file, for the notes
  // The future year's isopleth at the estimate's target, with the control path only.
  const FutureLine* future = nullptr;
  const SpreadCloud* cloud = nullptr;    // the members of the estimate's spread
  // What the label searches may spend: the run's budget, less what its earlier diagrams spent.
  std::size_t labelbudget = isodraw::labelbudget;
};

// The lines of the diagram on the page, with every label placed: the isopleths first, in the
// order of the file, then the stretches of the ridge and of the equal-cut line, then the lines
// of the control path.
struct DiagramLayout {
  PlotFrame frame;
  LabelScene scene;
  std::size_t isopleths = 0;               // scene.lines[0 .. isopleths - 1]
  std::vector<std::size_t> ridgelines;     // the ridge's stretches
  std::vector<std::size_t> equalcutlines;  // the equal-cut line's
  std::optional<ControlPath> control;
  std::size_t ratioline = noline;  // the control path's lines, when drawn
  std::size_t arrow = noline;
  std::size_t basemark = noline;
  std::size_t futuremark = noline;
  std::vector<std::size_t> leaders;  // from a point to its label, where that is not beside it
  // With the control path: the isopleths at its target, drawn heavier; with the future year's
  // line, its pieces (after the ridge's stretches) and the key under the axes that tells the
  // years apart.
  std::vector<std::size_t> targetlines;
  std::vector<std::size_t> futurelines;
  bool key = false;
  std::string keytarget;  // the target in the diagram's units, for the key
  // Labels that had to stand where lines pass (a point's label that finds no free place): every
  // line they lie on is cut open under them.
  std::vector<std::size_t> knockouts;  // in scene.labels
  std::vector<ScreenPoint> cloud;    // the spread's base points, under the control path
};

DiagramLayout LayOutDiagram(const PlotFile& plot, const SpeciesPlot& species,
                            const DiagramParts& parts);

std::string DiagramSvg(const DiagramLayout& layout, const PlotFile& plot,
                       const SpeciesPlot& species);
std::string DiagramSvg(const PlotFile& plot, const SpeciesPlot& species, const DiagramParts& parts);

}  // namespace isodraw
