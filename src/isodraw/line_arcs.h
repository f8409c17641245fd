#pragma once
// Lengths along a line on the page: where a length along it lands, which stretches of it lie
// inside a box, and the branches it divides into, each of which can carry a label of its own.

#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/page_box.h"

namespace isodraw {

// A stretch of a line, from..to in length along it from its first point.
struct ArcRange {
  double from = 0.0;
  double to = 0.0;
};

// The length along the line up to each of its points.
std::vector<double> ArcLengths(const std::vector<ScreenPoint>& line);
ScreenPoint PointAtArc(const std::vector<ScreenPoint>& line, const std::vector<double>& s,
                       double arc);

// The stretches of the line that lie inside the box, in order.
std::vector<ArcRange> ArcsInside(const std::vector<ScreenPoint>& line, const std::vector<double>& s,
                                 const Box& box);

// The branches of the line within the area: the pieces of it inside the area, each divided at
// a knee where it turns back on its way (as an ozone isopleth turns near the ridge from its
// steep branch into its flat one). A closed line is one branch.
std::vector<ArcRange> Branches(const std::vector<ScreenPoint>& line, const Box& area);

}  // namespace isodraw
