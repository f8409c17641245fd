/*
 * Turns the control estimate into texts and page positions for the diagram's layout. Each point is
 * tested against the axes by itself: one inside is mapped to the page, one outside leaves its
 * optional empty and adds a note. The ratio line is computed from the base values even when the
 * base point itself is not drawn.
 */
#include "isodraw/control_path.h"

#include <algorithm>
#include <cmath>

#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

// A NaN coordinate fails these comparisons and so counts as outside. With vocmax 2.0 a VOC up to
// 2.000000002 is still accepted.
bool WithinAxes(const PlotFrame& frame, DataPoint p) {
  // A point written at an axis maximum is on the frame, not beyond it.
  constexpr double rounding = 1e-9;
  return p.voc >= 0.0 && p.nox >= 0.0 && p.voc <= frame.vocmax * (1.0 + rounding) &&
         p.nox <= frame.noxmax * (1.0 + rounding);
}

std::string PointText(DataPoint p) {
  return "VOC " + ShortNumber(p.voc) + " ppmC, NOx " + ShortNumber(p.nox) + " ppm";
}

std::string Hours(double window) {
  return "(" + ShortNumber(window) + "-hour)";
}

}  // namespace

ControlPath LayOutControlPath(const DravSummary& drav, const PlotFrame& frame,
                              const std::string& filename) {
  ControlPath path;
  const std::string target =
      "a target of " + ShortNumber(drav.target) + " ppm " + Hours(drav.window);
  path.caption = drav.requirement ? "VOC control requirement " +
                                        FixedDecimals(*drav.requirement, 1) + " % for " + target
                                  : "No VOC control requirement was found for " + target;
  path.basetext = "design " + ShortNumber(drav.designo3) + " ppm";
  path.futuretext = "future year";
  path.ratiotext = "VOC/NOx " + ShortNumber(drav.baseratio);

  const std::string axes = " lies outside the axes (VOC to " + ShortNumber(frame.vocmax) +
                           " ppmC, NOx to " + ShortNumber(frame.noxmax) + " ppm)";
  const DataPoint base{drav.basevoc, drav.basenox};
  if (WithinAxes(frame, base)) {
    path.base = MapToScreen(frame, base);
  } else {
    path.notes.push_back(filename + ": the base point (" + PointText(base) + ")" + axes +
                         "; it is not drawn, nor the arrow from it");
  }
  if (drav.futurevoc) {
    const DataPoint future{*drav.futurevoc, drav.futurenox};
    if (WithinAxes(frame, future)) {
      path.future = MapToScreen(frame, future);
    } else {
      path.notes.push_back(filename + ": the future point (" + PointText(future) + ")" + axes +
                           "; it is not drawn, nor the arrow to it");
    }
  }

  // The ratio line leaves the axes at their top or at their right, whichever it meets first.
  const double reach = std::min(frame.vocmax / base.voc, frame.noxmax / base.nox);
  path.origin = MapToScreen(frame, {0.0, 0.0});
  // The smaller factor stops the line at the nearer edge. A base of VOC 0.5 and NOx 0.1 on axes to
  // 2.0 and 0.28 gives factors 4 and 2.8, so the line ends at 1.4 and 0.28, on the top edge.
  path.ratioend = MapToScreen(frame, {base.voc * reach, base.nox * reach});
  // A base at 0 on both axes gives an infinite factor and, times 0, a NaN end; the test then turns
  // the line off.
  path.ratioline = std::isfinite(path.ratioend.x) && std::isfinite(path.ratioend.y);
  return path;
}

}  // namespace isodraw
