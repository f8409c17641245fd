#pragma once
// The plot-description file that the isopleth tracer writes, as isodraw reads it: header, the
// plotting options, then per species its isopleth lines (a level label and VOC/NOx points each).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/input_lines.h"

namespace isodraw {

// One point of a line in data units.
struct DataPoint {
  double voc = 0.0;  // ppmC
  double nox = 0.0;  // ppm
};

struct IsoplethLine {
  std::string label;  // the level as the file writes it, in the species' units
  std::vector<DataPoint> points;
  std::size_t lineno = 0;  // of its ISOPLETH record
};

struct SpeciesPlot {
  std::string name;   // as in its BEGIN record, without surrounding blanks
  std::string units;  // the units record, without surrounding blanks (PPB, PPM, ...)
  std::vector<IsoplethLine> lines;
};

// The options section: the axis maxima and tick counts the user asked for, when asked.
struct PlotOptions {
  std::optional<double> xmax;
  std::optional<double> ymax;
  std::optional<int> xtic;
  std::optional<int> ytic;
  bool saveprnfile = false;  // a request to keep the file: isodraw never removes it anyway
};

struct PlotFile {
  std::string title;
  double vocaxis = 0.0;  // the axis maxima of the header
  double noxaxis = 0.0;
  PlotOptions options;
  std::vector<SpeciesPlot> species;
  // Hours the peaks of the isopleths are averaged over: the WINDOW record after DONE, which
  // ganto writes for every window but one hour.
  int window = 1;
  std::size_t windowline = 0;      // the line of that record; 0 when there is none
  std::vector<std::string> notes;  // what was read but is not used as written, for the console
};

// The two values that end a line in the file (written in single precision as 9.9 and 9.9).
bool IsLineEndMarker(double voc, double nox);

// Reads the file; a missing or malformed file stops the run with a message naming the file
// and the line.
PlotFile ReadPlotFile(const std::string& filename);
PlotFile ParsePlotFile(const InputLines& input);

}  // namespace isodraw
