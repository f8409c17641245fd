/*
 * Geometry tests for upright boxes and turned grounds. The turned cases are reduced to upright
 * ones: a segment or point is rotated into the ground's own axes, while two grounds, or a ground
 * and a box, are compared by their shadows on an axis. Cosine and sine must belong to one angle,
 * or lengths change in the rotation.
 */
#include "isodraw/page_box.h"

#include <algorithm>
#include <cmath>

namespace isodraw {

Box Grown(const Box& b, double by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

bool BoxesOverlap(const Box& a, const Box& b) {
  // Strict comparisons: boxes that only share an edge or corner do not overlap.
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A segment lying wholly inside counts as crossing, and so does one that only touches an edge,
// since ClipSegment accepts t0 equal to t1.
bool SegmentCrossesBox(ScreenPoint a, ScreenPoint b, const Box& box) {
  double t0 = 0.0;
  double t1 = 1.0;
  return ClipSegment(a, b, box, t0, t1);
}

bool ClipSegment(ScreenPoint a, ScreenPoint b, const Box& box, double& t0, double& t1) {
  // Clips the segment a + t (b - a), t in [0, 1], against the four sides.
  t0 = 0.0;
  t1 = 1.0;
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  // Each side demands p * t <= q. A negative p means the segment is entering, which raises t0; a
  // positive one means leaving, which lowers t1. For x from 0 to 10 and a box from 2 to 6, the
  // left side gives -2 / -10 = 0.2 and the right side 6 / 10 = 0.6. With p zero the segment runs
  // parallel to the side and q alone decides.
  auto clip = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    double r = q / p;
    if (p < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  // A false return can leave t0 and t1 partly narrowed, so they mean something only after true.
  return clip(-dx, a.x - box.x0) && clip(dx, box.x1 - a.x) && clip(-dy, a.y - box.y0) &&
         clip(dy, box.y1 - a.y) && t0 <= t1;
}

namespace {

// The point in the ground's own axes, its centre at 0 and its width along x.
ScreenPoint Local(const Ground& g, ScreenPoint p) {
  const double dx = p.x - g.centre.x;
  const double dy = p.y - g.centre.y;
  return {dx * g.cosine + dy * g.sine, -dx * g.sine + dy * g.cosine};
}

// The half-length of the ground's shadow on a unit axis.
double HalfShadow(const Ground& g, double ax, double ay) {
  return g.halfwidth * std::fabs(g.cosine * ax + g.sine * ay) +
         g.halfheight * std::fabs(-g.sine * ax + g.cosine * ay);
}

}  // namespace

std::array<ScreenPoint, 4> Corners(const Ground& g) {
  std::array<ScreenPoint, 4> corners{};
  const double wx = g.halfwidth * g.cosine;
  const double wy = g.halfwidth * g.sine;
  const double hx = -g.halfheight * g.sine;
  const double hy = g.halfheight * g.cosine;
  const ScreenPoint c = g.centre;
  corners[0] = {c.x - wx - hx, c.y - wy - hy};
  corners[1] = {c.x + wx - hx, c.y + wy - hy};
  corners[2] = {c.x + wx + hx, c.y + wy + hy};
  corners[3] = {c.x - wx + hx, c.y - wy + hy};
  return corners;
}

Box Bounds(const Ground& g) {
  const double hx = HalfShadow(g, 1.0, 0.0);
  const double hy = HalfShadow(g, 0.0, 1.0);
  return {g.centre.x - hx, g.centre.y - hy, g.centre.x + hx, g.centre.y + hy};
}

Ground Grown(const Ground& g, double by) {
  Ground grown = g;
  grown.halfwidth += by;
  grown.halfheight += by;
  return grown;
}

bool SegmentCrossesGround(ScreenPoint a, ScreenPoint b, const Ground& g) {
  return SegmentCrossesBox(Local(g, a), Local(g, b),
                           {-g.halfwidth, -g.halfheight, g.halfwidth, g.halfheight});
}

bool GroundsOverlap(const Ground& a, const Ground& b) {
  // Two rectangles are apart when the shadows on one of their four side directions are.
  const double dx = b.centre.x - a.centre.x;
  const double dy = b.centre.y - a.centre.y;
  const std::array<ScreenPoint, 4> axes{
      ScreenPoint{a.cosine, a.sine}, ScreenPoint{-a.sine, a.cosine}, ScreenPoint{b.cosine, b.sine},
      ScreenPoint{-b.sine, b.cosine}};
  for (ScreenPoint axis : axes) {
    const double apart = std::fabs(dx * axis.x + dy * axis.y);
    // Touching shadows count as apart. Two unturned grounds of halfwidth 10 with centres 20 apart
    // along x do not overlap.
    if (apart >= HalfShadow(a, axis.x, axis.y) + HalfShadow(b, axis.x, axis.y)) return false;
  }
  return true;
}

bool GroundInside(const Ground& g, const Box& box) {
  return Inside(Bounds(g), box);
}

ScreenPoint NearestOnGround(const Ground& g, ScreenPoint p) {
  const ScreenPoint local = Local(g, p);
  // std::clamp needs its lower bound not above the upper, so the half sizes must not be negative.
  const double along = std::clamp(local.x, -g.halfwidth, g.halfwidth);
  const double across = std::clamp(local.y, -g.halfheight, g.halfheight);
  return {g.centre.x + along * g.cosine - across * g.sine,
          g.centre.y + along * g.sine + across * g.cosine};
}

}  // namespace isodraw
