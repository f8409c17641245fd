#pragma once
// An isopleth as a smooth SVG path through its points: cubic pieces between consecutive points
// whose tangents follow the neighbouring chords, so the curve passes through every point of the
// file without the corners of a polygon.

#include <span>
#include <string>
#include <vector>

#include "isodraw/axis_frame.h"

namespace isodraw {

// The points with repeats dropped (points closer than a hundredth of a pixel to the one before
// give no direction).
std::vector<ScreenPoint> DistinctPoints(std::span<const ScreenPoint> points);

// The path data ("M x,y C ..."): empty for fewer than two points, a straight piece for two, and
// a closed path when the last point returns onto the first.
std::string SmoothPathData(std::span<const ScreenPoint> points);

}  // namespace isodraw
