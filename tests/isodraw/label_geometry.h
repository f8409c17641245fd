/*
 * Works out whether lines and labels touch by turning both into closely spaced points. Lines are
 * sampled as they are and grounds through their closed outlines, and each point is then tested in
 * the turned axes of the other ground. Answers are therefore good only to about the sample
 * spacing, and a contact shorter than that can be missed.
 */
#pragma once
// The tests' own look at where labels stand, independent of the placement's geometry: a label's
// ground is tested point by point along the lines and along the other grounds' sides.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "isodraw/label_placement.h"

namespace labelcheck {

using isodraw::Ground;
using isodraw::ScreenPoint;

// Cosine and sine must be those of one angle, so that along and across are true distances; a point
// on the edge counts as inside.
inline bool PointIn(ScreenPoint p, const Ground& g) {
  const double dx = p.x - g.centre.x;
  const double dy = p.y - g.centre.y;
  const double along = dx * g.cosine + dy * g.sine;
  const double across = -dx * g.sine + dy * g.cosine;
  return std::fabs(along) <= g.halfwidth && std::fabs(across) <= g.halfheight;
}

// The corners go round the rectangle in order, which Outline needs to join them by sides and not
// diagonals.
inline std::array<ScreenPoint, 4> CornersOf(const Ground& g) {
  std::array<ScreenPoint, 4> c{};
  const double ux = g.cosine, uy = g.sine, vx = -g.sine, vy = g.cosine;
  const double w = g.halfwidth, h = g.halfheight;
  c[0] = {g.centre.x - w * ux - h * vx, g.centre.y - w * uy - h * vy};
  c[1] = {g.centre.x + w * ux - h * vx, g.centre.y + w * uy - h * vy};
  c[2] = {g.centre.x + w * ux + h * vx, g.centre.y + w * uy + h * vy};
  c[3] = {g.centre.x - w * ux + h * vx, g.centre.y - w * uy + h * vy};
  return c;
}

// Points every tenth of a pixel or closer along the polyline.
inline std::vector<ScreenPoint> Dense(const std::vector<ScreenPoint>& line) {
  std::vector<ScreenPoint> points;
  if (line.size() == 1) points.push_back(line[0]);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const ScreenPoint a = line[i - 1], b = line[i];
    // A 3 pixel piece gives n = 31 and steps of 0.097; two equal points give n = 1, so the
    // division by n is never by zero.
    const int n = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * 10.0);
    for (int k = 0; k <= n; ++k) {
      const double f = static_cast<double>(k) / n;
      points.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
    }
  }
  return points;
}

inline bool LineEnters(const std::vector<ScreenPoint>& line, const Ground& g) {
  for (ScreenPoint p : Dense(line)) {
    if (PointIn(p, g)) return true;
  }
  return false;
}

inline std::vector<ScreenPoint> Outline(const Ground& g) {
  const std::array<ScreenPoint, 4> c = CornersOf(g);
  return {c[0], c[1], c[2], c[3], c[0]};
}

inline bool GroundsMeet(const Ground& a, const Ground& b) {
  return LineEnters(Outline(a), b) || LineEnters(Outline(b), a) || PointIn(a.centre, b);
}

inline double DistanceToLine(ScreenPoint p, const std::vector<ScreenPoint>& line) {
  double best = 1e300;
  for (ScreenPoint q : Dense(line)) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

}  // namespace labelcheck
