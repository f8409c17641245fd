#pragma once
// One species' isopleth diagram as an SVG document: titles, axes with ticks, the isopleths as
// smooth solid lines with their level labels, and the ridge line dashed with the names of the
// two regions it divides. Black on white only, so it prints and copies as it looks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/label_placement.h"
#include "isodraw/plot_file.h"
#include "isodraw/ridge_line.h"

namespace isodraw {

// The label of a level as it is shown: a leading "." gets its 0.
std::string LevelText(std::string_view label);
// The units word of the file as it is written on the diagram.
std::string UnitsText(std::string_view units);

// The lines of the diagram on the page, with every label placed: the isopleths first, in the
// order of the file, then the stretches of the ridge. ridge may be null (no isopleth data file,
// or the species is not in it).
struct DiagramLayout {
  PlotFrame frame;
  LabelScene scene;
  std::size_t isopleths = 0;            // scene.lines[0 .. isopleths - 1]
  std::vector<std::size_t> ridgelines;  // the rest
};

DiagramLayout LayOutDiagram(const PlotFile& plot, const SpeciesPlot& species,
                            const RidgeLine* ridge);

std::string DiagramSvg(const PlotFile& plot, const SpeciesPlot& species, const RidgeLine* ridge);

}  // namespace isodraw
