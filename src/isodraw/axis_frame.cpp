/*
 * Sets a diagram's page frame and axis ranges, converts between data values and page positions
 * with a pair of inverse linear maps, and picks axis ticks and the decimals they need.
 */
#include "isodraw/axis_frame.h"

#include <array>
#include <cmath>

namespace isodraw {

PlotFrame FrameOf(const PlotFile& plot, std::optional<DataPoint> gridscales) {
  PlotFrame frame;
  frame.vocmax = plot.options.xmax.value_or(gridscales ? gridscales->voc : plot.vocaxis);
  frame.noxmax = plot.options.ymax.value_or(gridscales ? gridscales->nox : plot.noxaxis);
  return frame;
}

PlotFrame WithCaption(PlotFrame frame) {
  // Both grow together, so the plot area keeps its height and bottom margin; a second caption line
  // takes a second call.
  frame.top += captionline;
  frame.pageheight += captionline;
  return frame;
}

ScreenPoint MapToScreen(const PlotFrame& frame, DataPoint p) {
  return {frame.left + p.voc / frame.vocmax * frame.width,
          frame.top + frame.height - p.nox / frame.noxmax * frame.height};
}

bool WithinReach(const PlotFrame& frame, DataPoint p) {
  // Written so that a NaN is outside too.
  return std::fabs(p.voc) <= axisreach * frame.vocmax &&
         std::fabs(p.nox) <= axisreach * frame.noxmax;
}

DataPoint MapToData(const PlotFrame& frame, ScreenPoint s) {
  return {(s.x - frame.left) / frame.width * frame.vocmax,
          (frame.top + frame.height - s.y) / frame.height * frame.noxmax};
}

std::vector<double> AxisTicks(double max, int count) {
  std::vector<double> ticks;
  if (count > 0) {
    for (int i = 0; i <= count; ++i) ticks.push_back(max * i / count);
    return ticks;
  }
  constexpr int mostintervals = 10;
  double magnitude = std::pow(10.0, std::floor(std::log10(max / mostintervals)));
  double step = 10.0 * magnitude;
  // With max 0.28 the magnitude is 0.01: factors 1 and 2 give 28 and 14 intervals, 5 gives 5.6, so
  // the step is 0.05.
  for (double factor : std::array{1.0, 2.0, 5.0, 10.0}) {
    if (max / (factor * magnitude) <= mostintervals * (1.0 + 1e-9)) {
      step = factor * magnitude;
      break;
    }
  }
  // The slack keeps an end tick that rounds past max: 6 * 0.05 comes out just above 0.3.
  for (int k = 0; k * step <= max * (1.0 + 1e-9); ++k) ticks.push_back(k * step);
  return ticks;
}

int TickDecimals(const std::vector<double>& ticks) {
  constexpr int mostdecimals = 4;
  double largest = ticks.empty() ? 1.0 : std::fabs(ticks.back());
  for (int d = 0; d < mostdecimals; ++d) {
    double unit = std::pow(10.0, d);
    bool exact = true;
    for (double t : ticks) {
      // Steps of 0.05 fail at one decimal, where 0.05 becomes 0.1, and pass at two.
      if (std::fabs(std::round(t * unit) / unit - t) > 1e-9 * largest) exact = false;
    }
    if (exact) return d;
  }
  return mostdecimals;
}

}  // namespace isodraw
