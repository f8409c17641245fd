#pragma once
// The control estimate on the ozone diagram: the base year's point at the design ozone, the
// line of its VOC/NOx ratio through the origin, the future year's point with the arrow from
// base to future, and the caption with the requirement, the target and its window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/drav_file.h"

namespace isodraw {

struct ControlPath {
  std::string caption;
  std::string levers;      // the second caption line: the NOx and equal-percent requirements
  std::string basetext;    // the base point's label: the design ozone
  std::string futuretext;  // the future point's
  std::string ratiotext;   // the ratio line's
  // On the page; a point outside the axes is not drawn, and then neither is the arrow.
  std::optional<ScreenPoint> base;
  std::optional<ScreenPoint> future;
  // From the origin through the base point to the frame; not drawn when the ratio is beyond the
  // numbers of the page (a base level next to nothing).
  bool ratioline = false;
  ScreenPoint origin;
  ScreenPoint ratioend;
  // What the console is told: the points that lie outside the axes.
  std::vector<std::string> notes;
};

// The path on a diagram of this frame whose levels are in the units (the plot file's units
// record: PPM, PPHM, PPB or PPT, in either case); the design and target ozone are written in
// them, as the levels are, and in ppm on a diagram of other units. filename names the DRAV file
// in the notes.
// The NOx and equal-percent requirements as the caption's second line gives them, "NOx control
// requirement 49.8 %, equal-percent 30.2 %" ("none", or "none needed" where no cut is needed);
// empty when the file has no rows of the other levers.
std::string LeverCaption(const DravSummary& drav);

ControlPath LayOutControlPath(const DravSummary& drav, const PlotFrame& frame,
                              std::string_view units, const std::string& filename);

// Whether an isopleth's level label (as the plot file writes it, in these units) stands for the
// target ozone (ppm): the label read as a number lies within half a unit of its last written
// digit of the target, so that "120" in ppb and ".12" in ppm are both 0.12 ppm. Molecules per
// cm3 (CMS) count 2.45E13 to the ppm, as the tracer converts them.
bool IsTargetLevel(std::string_view label, std::string_view units, double targetppm);

// The target as the levels of a diagram in these units write it ("120" in ppb); on a diagram of
// other units in ppm with its unit ("0.12 ppm").
std::string TargetLevelText(double targetppm, std::string_view units);
// The same with its unit always ("120 ppb").
std::string TargetOzoneText(double targetppm, std::string_view units);

}  // namespace isodraw
