#include "isodraw/line_arcs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace isodraw {

namespace {

// A branch turns at a knee by more than this from the way it came (60 degrees).
constexpr double kneecosine = 0.5;
// Knees within knees: an S-shaped line has two.
constexpr int kneedepth = 2;
// A line whose ends are this close on the page is closed.
constexpr double closing = 1.0;

double Distance(ScreenPoint a, ScreenPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The points of the stretch from..to of the line, its ends included.
std::vector<ScreenPoint> Stretch(const std::vector<ScreenPoint>& line, const std::vector<double>& s,
                                 ArcRange r) {
  std::vector<ScreenPoint> points{PointAtArc(line, s, r.from)};
  for (auto i = static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), r.from) - s.begin());
       i < line.size() && s[i] < r.to; ++i)
    points.push_back(line[i]);
  points.push_back(PointAtArc(line, s, r.to));
  return points;
}

// Divides the stretch at its knee, the point farthest from the chord between its ends, when
// the line turns there by more than the knee angle; each part again, to the depth.
void AddBranches(const std::vector<ScreenPoint>& line, const std::vector<double>& s, ArcRange r,
                 int depth, std::vector<ArcRange>& branches) {
  const std::vector<ScreenPoint> points = Stretch(line, s, r);
  const ScreenPoint a = points.front();
  const ScreenPoint b = points.back();
  const double chord = Distance(a, b);
  std::size_t knee = 0;
  double farthest = 0.0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const ScreenPoint p = points[i];
    // Off the chord, or from its first end when the ends (nearly) meet.
    double off = chord > closing
                     ? std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / chord
                     : Distance(a, p);
    if (off > farthest) {
      farthest = off;
      knee = i;
    }
  }
  if (depth == 0 || knee == 0) {
    branches.push_back(r);
    return;
  }
  const ScreenPoint k = points[knee];
  const double ak = Distance(a, k);
  const double kb = Distance(k, b);
  const double turn = ak > 0.0 && kb > 0.0
                          ? ((k.x - a.x) * (b.x - k.x) + (k.y - a.y) * (b.y - k.y)) / (ak * kb)
                          : 1.0;
  if (turn >= kneecosine) {
    branches.push_back(r);
    return;
  }
  // The knee's length along the line: the stretch's points are the line's own between its ends.
  double at = r.from;
  for (std::size_t i = 1; i <= knee; ++i) at += Distance(points[i - 1], points[i]);
  at = std::clamp(at, r.from, r.to);
  AddBranches(line, s, {r.from, at}, depth - 1, branches);
  AddBranches(line, s, {at, r.to}, depth - 1, branches);
}

}  // namespace

std::vector<double> ArcLengths(const std::vector<ScreenPoint>& line) {
  std::vector<double> s(line.size(), 0.0);
  for (std::size_t i = 1; i < line.size(); ++i) s[i] = s[i - 1] + Distance(line[i - 1], line[i]);
  return s;
}

ScreenPoint PointAtArc(const std::vector<ScreenPoint>& line, const std::vector<double>& s,
                       double arc) {
  auto after = std::upper_bound(s.begin(), s.end(), arc);
  if (after == s.begin()) return line.front();
  if (after == s.end()) return line.back();
  std::size_t i = static_cast<std::size_t>(after - s.begin());
  double f = (arc - s[i - 1]) / (s[i] - s[i - 1]);
  return {line[i - 1].x + f * (line[i].x - line[i - 1].x),
          line[i - 1].y + f * (line[i].y - line[i - 1].y)};
}

std::vector<ArcRange> ArcsInside(const std::vector<ScreenPoint>& line, const std::vector<double>& s,
                                 const Box& box) {
  std::vector<ArcRange> arcs;
  if (line.size() == 1 && SegmentCrossesBox(line[0], line[0], box)) arcs.push_back({0.0, 0.0});
  for (std::size_t i = 1; i < line.size(); ++i) {
    double t0 = 0.0;
    double t1 = 1.0;
    if (!ClipSegment(line[i - 1], line[i], box, t0, t1)) continue;
    double from = s[i - 1] + t0 * (s[i] - s[i - 1]);
    double to = s[i - 1] + t1 * (s[i] - s[i - 1]);
    if (!std::isfinite(from) || !std::isfinite(to)) continue;
    if (!arcs.empty() && from <= arcs.back().to) {
      arcs.back().to = std::max(arcs.back().to, to);
    } else {
      arcs.push_back({from, to});
    }
  }
  return arcs;
}

std::vector<ArcRange> Branches(const std::vector<ScreenPoint>& line, const Box& area) {
  std::vector<ArcRange> branches;
  if (line.size() < 2) return branches;
  const std::vector<double> s = ArcLengths(line);
  const std::vector<ArcRange> pieces = ArcsInside(line, s, area);
  const bool closed = pieces.size() == 1 && Distance(line.front(), line.back()) < closing;
  for (ArcRange piece : pieces) {
    if (piece.to <= piece.from) continue;
    if (closed) {
      branches.push_back(piece);
    } else {
      AddBranches(line, s, piece, kneedepth, branches);
    }
  }
  return branches;
}

}  // namespace isodraw
