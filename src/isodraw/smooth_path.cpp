#include "isodraw/smooth_path.h"

#include <cmath>
#include <cstddef>

#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

double Distance(ScreenPoint a, ScreenPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The unit vector from a towards b.
ScreenPoint Direction(ScreenPoint a, ScreenPoint b) {
  double d = Distance(a, b);
  return {(b.x - a.x) / d, (b.y - a.y) / d};
}

// The tangent at a point from its two chords, each weighted by the other's length: the
// derivative of the parabola through the three points, by arc length.
ScreenPoint Tangent(ScreenPoint before, ScreenPoint at, ScreenPoint after) {
  double d0 = Distance(before, at);
  double d1 = Distance(at, after);
  ScreenPoint s0 = Direction(before, at);
  ScreenPoint s1 = Direction(at, after);
  return {(s0.x * d1 + s1.x * d0) / (d0 + d1), (s0.y * d1 + s1.y * d0) / (d0 + d1)};
}

std::string Pair(ScreenPoint p) {
  return SvgNumber(p.x) + "," + SvgNumber(p.y);
}

}  // namespace

std::vector<ScreenPoint> DistinctPoints(std::span<const ScreenPoint> points) {
  constexpr double closest = 0.01;
  std::vector<ScreenPoint> kept;
  for (ScreenPoint p : points) {
    if (kept.empty() || Distance(kept.back(), p) >= closest) kept.push_back(p);
  }
  return kept;
}

std::string SmoothPathData(std::span<const ScreenPoint> input) {
  std::vector<ScreenPoint> p = DistinctPoints(input);
  const std::size_t n = p.size();
  if (n < 2) return {};
  std::string path(1, 'M');
  path += Pair(p.front());
  if (n == 2) return path + " L" + Pair(p.back());

  // A line that ends where it began is a closed curve: its tangents wrap around.
  constexpr double closing = 0.5;
  const bool closed = n >= 4 && Distance(p.front(), p.back()) < closing;
  if (closed) p.back() = p.front();
  std::vector<ScreenPoint> tangent(n);
  for (std::size_t i = 1; i + 1 < n; ++i) tangent[i] = Tangent(p[i - 1], p[i], p[i + 1]);
  if (closed) {
    tangent.front() = Tangent(p[n - 2], p.front(), p[1]);
    tangent.back() = tangent.front();
  } else {
    // The ends take the parabola through their first three points: twice the end chord's
    // direction less the neighbour's tangent.
    ScreenPoint s0 = Direction(p[0], p[1]);
    ScreenPoint sn = Direction(p[n - 2], p[n - 1]);
    tangent.front() = {2.0 * s0.x - tangent[1].x, 2.0 * s0.y - tangent[1].y};
    tangent.back() = {2.0 * sn.x - tangent[n - 2].x, 2.0 * sn.y - tangent[n - 2].y};
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    double third = Distance(p[i], p[i + 1]) / 3.0;
    ScreenPoint c1{p[i].x + tangent[i].x * third, p[i].y + tangent[i].y * third};
    ScreenPoint c2{p[i + 1].x - tangent[i + 1].x * third, p[i + 1].y - tangent[i + 1].y * third};
    path += " C" + Pair(c1) + " " + Pair(c2) + " " + Pair(p[i + 1]);
  }
  if (closed) path += " Z";
  return path;
}

}  // namespace isodraw
