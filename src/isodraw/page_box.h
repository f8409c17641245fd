#pragma once
// Rectangles on the page, upright or turned with the text of a label, and the segments of
// lines that pass through them: what the placing of a label must keep clear of.

#include <array>

#include "isodraw/axis_frame.h"

namespace isodraw {

// A rectangle on the page, x0 <= x1 and y0 <= y1.
struct Box {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

Box Grown(const Box& b, double by);
bool Inside(const Box& inner, const Box& outer);
bool BoxesOverlap(const Box& a, const Box& b);
bool SegmentCrossesBox(ScreenPoint a, ScreenPoint b, const Box& box);
// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a + t (b - a) inside the box; false when
// none is.
bool ClipSegment(ScreenPoint a, ScreenPoint b, const Box& box, double& t0, double& t1);

// The ground of a label: a rectangle about its centre, turned with its text by the angle whose
// cosine and sine are given (on the page, y down: a negative sine turns it up to the right).
struct Ground {
  ScreenPoint centre;
  double halfwidth = 0.0;
  double halfheight = 0.0;
  double cosine = 1.0;
  double sine = 0.0;
};

// In turn around the rectangle.
std::array<ScreenPoint, 4> Corners(const Ground& g);
// The upright box around it.
Box Bounds(const Ground& g);
Ground Grown(const Ground& g, double by);
bool SegmentCrossesGround(ScreenPoint a, ScreenPoint b, const Ground& g);
bool GroundsOverlap(const Ground& a, const Ground& b);
bool GroundInside(const Ground& g, const Box& box);
// The point of the ground nearest to p (p itself when it lies inside).
ScreenPoint NearestOnGround(const Ground& g, ScreenPoint p);

}  // namespace isodraw
