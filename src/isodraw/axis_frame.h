#pragma once
// Where the diagram goes on the page: the plot area, the axis ranges and the mapping of VOC and
// NOx values to page positions, and the ticks along the axes.

#include <optional>
#include <vector>

#include "isodraw/plot_file.h"

namespace isodraw {

// The page, in SVG user units (pixels at 100 percent); a caption under the headings makes it
// taller by its line.
constexpr double pagewidth = 800.0;
constexpr double pageheight = 640.0;
constexpr double captionline = 22.0;

// A position on the page; y grows downwards.
struct ScreenPoint {
  double x = 0.0;
  double y = 0.0;
};

struct PlotFrame {
  double left = 96.0;  // room for the NOx tick labels and axis title
  double top = 88.0;   // room for the run title and the species line
  double width = 664.0;
  double height = 472.0;
  double vocmax = 1.0;  // the x axis runs from 0 to vocmax ppmC
  double noxmax = 1.0;  // the y axis from 0 to noxmax ppm
  double pageheight = isodraw::pageheight;
};

// The frame of a diagram of this file: axis maxima of the options section when given, else the
// scales of the grid the file was traced from (where its isopleths end) when it is known, else
// the axis maxima of the header (the scales rounded up).
PlotFrame FrameOf(const PlotFile& plot, std::optional<DataPoint> gridscales = std::nullopt);

// The frame moved down by a line for a caption under the headings.
PlotFrame WithCaption(PlotFrame frame);

ScreenPoint MapToScreen(const PlotFrame& frame, DataPoint p);
DataPoint MapToData(const PlotFrame& frame, ScreenPoint s);

// How far outside the axes a point may lie, in axis maxima from the origin. A line's point off
// the page is drawn where it is and clipped, as the points of a grid beyond axes that zoom in
// on a part of it are; a point a thousand times farther out than an axis reaches is a number
// gone wrong in the file, and refusing it names the line.
constexpr double axisreach = 1000.0;
// True when the point lies within that reach.
bool WithinReach(const PlotFrame& frame, DataPoint p);

// Tick values from 0 to max: count equal intervals when count > 0, otherwise steps of 1, 2 or 5
// times a power of ten, at most ten intervals, the last tick at or below max.
std::vector<double> AxisTicks(double max, int count);
// The decimals that show every tick value (at most 4).
int TickDecimals(const std::vector<double>& ticks);

}  // namespace isodraw
