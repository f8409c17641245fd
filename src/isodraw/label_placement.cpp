#include "isodraw/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace isodraw {

namespace {

constexpr double padx = 3.0;  // ground around the text
constexpr double pady = 0.5;
constexpr double labelgap = 4.0;          // between two labels
constexpr double areainset = 2.0;         // between a label and the frame
constexpr double anchorstep = 3.0;        // candidate places along a line, in arc length
constexpr double spreaddistance = 110.0;  // labels nearer than this to another cost more
constexpr double latticestep = 6.0;       // candidate places in a region
constexpr double ringstep = 4.0;          // candidate distances from a point
constexpr int ringangles = 16;            // candidate directions from a point
constexpr double endpiece = 12.0;         // of a line left beyond its label
constexpr double besidestep = 8.0;        // places along a line to look beside
constexpr double steep = 0.26;            // cosine of the turn beyond which a text reads up

double Distance(ScreenPoint a, ScreenPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

bool LineNearGround(const std::vector<ScreenPoint>& line, const Ground& ground) {
  const Ground near = Grown(ground, lineclearance);
  if (line.size() == 1) return SegmentCrossesGround(line[0], line[0], near);
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (SegmentCrossesGround(line[i - 1], line[i], near)) return true;
  }
  return false;
}

// The label's own line may pass through its ground only near the label's anchor: a line that
// comes back through the ground elsewhere would lose a second piece under the label.
struct OwnLine {
  std::size_t index = 0;
  double arc = 0.0;    // of the anchor
  double reach = 0.0;  // arc length on either side of the anchor that may lie under the label
  const std::vector<double>* arcs = nullptr;
};

// Whether the place is free: inside the area, off every other label and clear of every other
// line, and on its own line only near its anchor.
bool Free(const LabelScene& scene, const Ground& ground, std::optional<OwnLine> own) {
  if (!GroundInside(ground, Grown(scene.area, -areainset))) return false;
  for (const PlacedLabel& other : scene.labels) {
    if (GroundsOverlap(ground, Grown(other.ground, labelgap))) return false;
  }
  if (GroundNearLines(scene, ground, own ? own->index : noline)) return false;
  if (own) {
    const std::vector<ScreenPoint>& line = scene.lines[own->index];
    const Ground near = Grown(ground, lineclearance);
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (!SegmentCrossesGround(line[i - 1], line[i], near)) continue;
      double from = (*own->arcs)[i - 1];
      double to = (*own->arcs)[i];
      if (to < own->arc - own->reach || from > own->arc + own->reach) return false;
    }
  }
  return true;
}

// The line under the label keeps within a part of the label's height from its axis.
bool Straight(const std::vector<ScreenPoint>& points, const std::vector<double>& s, double arc,
              const Ground& shape, double cosine, double sine) {
  constexpr double straightness = 0.5;
  const ScreenPoint c = PointAtArc(points, s, arc);
  const double from = arc - shape.halfwidth;
  const double to = arc + shape.halfwidth;
  auto off = [&](ScreenPoint p) { return std::fabs(-(p.x - c.x) * sine + (p.y - c.y) * cosine); };
  if (off(PointAtArc(points, s, from)) > straightness * shape.halfheight) return false;
  if (off(PointAtArc(points, s, to)) > straightness * shape.halfheight) return false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (s[i] > from && s[i] < to && off(points[i]) > straightness * shape.halfheight) return false;
  }
  return true;
}

double SpreadCost(const LabelScene& scene, ScreenPoint c) {
  double cost = 0.0;
  for (const PlacedLabel& other : scene.labels) {
    cost += std::max(0.0, 1.0 - Distance(c, other.ground.centre) / spreaddistance);
  }
  return cost;
}

struct Candidate {
  ScreenPoint centre;
  double cosine = 1.0;
  double sine = 0.0;
  double cost = std::numeric_limits<double>::infinity();
  bool Found() const { return cost < std::numeric_limits<double>::infinity(); }
};

void Keep(Candidate& best, ScreenPoint centre, double cost, double cosine = 1.0,
          double sine = 0.0) {
  if (cost < best.cost) best = {centre, cosine, sine, cost};
}

bool Add(LabelScene& scene, std::string text, LabelKind kind, const Candidate& best,
         std::size_t line) {
  if (!best.Found()) return false;
  Ground ground = LabelGround(best.centre, text, kind, best.cosine, best.sine);
  scene.labels.push_back({std::move(text), ground, kind, line});
  return true;
}

double DistanceToLine(ScreenPoint p, const std::vector<ScreenPoint>& line) {
  double best = std::numeric_limits<double>::infinity();
  if (line.size() == 1) return Distance(p, line[0]);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const ScreenPoint a = line[i - 1];
    const ScreenPoint b = line[i];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    const double t =
        dd > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / dd, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// A label beside a line names that line only where no other line is nearer to it.
bool NearestIsOwn(const LabelScene& scene, ScreenPoint c, std::size_t owner) {
  const double own = DistanceToLine(c, scene.lines[owner]);
  for (std::size_t k = 0; k < scene.lines.size(); ++k) {
    if (k != owner && DistanceToLine(c, scene.lines[k]) <= own) return false;
  }
  return true;
}

// How many lines of the scene the segment crosses.
int Crossings(const LabelScene& scene, ScreenPoint a, ScreenPoint b) {
  int n = 0;
  for (const std::vector<ScreenPoint>& line : scene.lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const ScreenPoint p = line[i - 1];
      const ScreenPoint q = line[i];
      const double d1 = (q.x - p.x) * (a.y - p.y) - (q.y - p.y) * (a.x - p.x);
      const double d2 = (q.x - p.x) * (b.y - p.y) - (q.y - p.y) * (b.x - p.x);
      const double d3 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      const double d4 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
      if (((d1 < 0.0) != (d2 < 0.0)) && ((d3 < 0.0) != (d4 < 0.0))) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// What a place around a point is looked for with.
struct Around {
  double farthest = 0.0;
  std::size_t owner = noline;  // a line's label: nearer to it than to any other line
  double leadercost = 0.0;     // a leader's: the cost of each line its leader crosses
};

// The best free place around the point within farthest, on rings of candidate places: the
// nearest, and for a leader's label also the one whose leader crosses fewest lines.
void BestAround(const LabelScene& scene, ScreenPoint point, std::string_view text, LabelKind kind,
                const Around& how, Candidate& best) {
  const double nearest = LabelGround({0.0, 0.0}, text, kind).halfheight;
  for (double r = nearest; r <= how.farthest && r < best.cost; r += ringstep) {
    for (int k = 0; k < ringangles; ++k) {
      double angle = k * 2.0 * std::acos(-1.0) / ringangles;
      ScreenPoint c{point.x + r * std::cos(angle), point.y + r * std::sin(angle)};
      const Ground ground = LabelGround(c, text, kind);
      if (!Free(scene, ground, std::nullopt)) continue;
      if (how.owner != noline && !NearestIsOwn(scene, c, how.owner)) continue;
      double cost = r;
      if (how.leadercost > 0.0)
        cost += how.leadercost * Crossings(scene, point, NearestOnGround(ground, point));
      Keep(best, c, cost);
    }
  }
}

}  // namespace

double FontSizeOf(LabelKind kind) {
  switch (kind) {
    case LabelKind::Level:
      return 12.0;
    case LabelKind::Ridge:
      return 12.0;
    case LabelKind::Region:
      return 13.0;
    case LabelKind::Point:
      return 12.0;
  }
  return 12.0;
}

double TextWidth(std::string_view text, double fontsize) {
  double em = 0.0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      em += 0.64;
    } else if (c == '.' || c == ',' || c == ' ' || c == 'i' || c == 'l' || c == 'I') {
      em += 0.32;
    } else if (c == '-') {
      em += 0.37;
    } else if (c >= 'A' && c <= 'Z') {
      em += 0.74;
    } else {
      em += 0.62;
    }
  }
  return em * fontsize;
}

Ground LabelGround(ScreenPoint centre, std::string_view text, LabelKind kind, double cosine,
                   double sine) {
  double size = FontSizeOf(kind);
  return {centre, TextWidth(text, size) / 2.0 + padx, size * 0.5 + pady, cosine, sine};
}

bool GroundNearLines(const LabelScene& scene, const Ground& ground, std::size_t except) {
  for (std::size_t k = 0; k < scene.lines.size(); ++k) {
    if (k != except && LineNearGround(scene.lines[k], ground)) return true;
  }
  return false;
}

bool PlaceLabelOnLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind,
                      std::optional<ArcRange> within) {
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.size() < 2) return false;
  const std::vector<double> s = ArcLengths(points);
  const ArcRange range = within.value_or(ArcRange{0.0, s.back()});
  const double length = range.to - range.from;
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  const double reach = std::hypot(shape.halfwidth, shape.halfheight) + lineclearance + 1.0;

  // A label wider than the area is high, or higher than it is wide, has no place anywhere.
  const Box inner = Grown(scene.area, -areainset);
  if (2.0 * shape.halfheight > std::min(inner.x1 - inner.x0, inner.y1 - inner.y0)) return false;
  // Only where the line is inside the area can the label's ground be: the search steps over
  // the rest, so that a line running far off the diagram is not walked along its whole length.
  const std::vector<ArcRange> inside = ArcsInside(points, s, inner);
  Candidate best;
  // On the line, kept back from the ends of the stretch so that the whole ground lies along
  // it and, where there is room, a piece of the line shows beyond the label at either end.
  for (double keepback : {reach + endpiece, reach}) {
    const double first = range.from + keepback;
    const double last = range.to - keepback;
    std::size_t stretch = 0;
    for (double arc = first; arc <= last; arc += anchorstep) {
      while (stretch < inside.size() && arc > inside[stretch].to) ++stretch;
      if (stretch == inside.size()) break;
      if (arc < inside[stretch].from) {
        arc = std::max(arc,
                       first + std::ceil((inside[stretch].from - first) / anchorstep) * anchorstep);
        if (!(arc <= last)) break;
      }
      if (!(arc + anchorstep > arc)) break;  // steps too small to tell apart so far out
      // Along the chord of the line under the label, turned so that the text reads from the
      // left; the line must keep near that chord, or the text would stand off it.
      const ScreenPoint a = PointAtArc(points, s, arc - shape.halfwidth);
      const ScreenPoint b = PointAtArc(points, s, arc + shape.halfwidth);
      const double chord = Distance(a, b);
      if (!(chord > shape.halfwidth)) continue;
      double cosine = (b.x - a.x) / chord;
      double sine = (b.y - a.y) / chord;
      if (cosine < 0.0) {
        cosine = -cosine;
        sine = -sine;
      }
      // A text near the vertical reads upwards, as the NOx axis's title does.
      if (cosine < steep && sine > 0.0) {
        cosine = -cosine;
        sine = -sine;
      }
      const ScreenPoint c = PointAtArc(points, s, arc);
      if (!Straight(points, s, arc, shape, cosine, sine)) continue;
      if (!Free(scene, LabelGround(c, text, kind, cosine, sine), OwnLine{line, arc, reach, &s}))
        continue;
      double middle = std::fabs((arc - range.from) / length - 0.5);
      Keep(best, c, middle + SpreadCost(scene, c), cosine, sine);
    }
    if (best.Found()) break;
  }
  return Add(scene, std::move(text), kind, best, line);
}

bool PlaceLabelBesideLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind) {
  const double farthest = LabelGround({0.0, 0.0}, text, kind).halfwidth + 40.0;
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.empty()) return false;
  const std::vector<double> s = ArcLengths(points);
  Candidate best;
  // Around places along the line; ending on its last point.
  for (double arc = 0.0;; arc += besidestep) {
    const bool last = !(arc < s.back()) || !(arc + besidestep > arc);
    BestAround(scene, PointAtArc(points, s, last ? s.back() : arc), text, kind,
               {farthest, line, 0.0}, best);
    if (last) break;
  }
  return Add(scene, std::move(text), kind, best, noline);
}

bool PlaceLabelNear(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                    double farthest) {
  Candidate best;
  BestAround(scene, point, text, kind, {farthest, noline, 0.0}, best);
  return Add(scene, std::move(text), kind, best, noline);
}

bool PlaceLabelWithLeader(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                          double farthest, double startgap, std::vector<ScreenPoint>& leader) {
  // A crossed line weighs as much as this much farther away.
  constexpr double leadercrossing = 40.0;
  leader.clear();
  Candidate best;
  BestAround(scene, point, text, kind, {farthest, noline, leadercrossing}, best);
  if (!Add(scene, std::move(text), kind, best, noline)) return false;
  const ScreenPoint end = NearestOnGround(scene.labels.back().ground, point);
  const double d = Distance(point, end);
  const double from = startgap / d;
  const double to = (d - lineclearance) / d;
  if (d > 0.0 && to > from) {
    leader = {{point.x + from * (end.x - point.x), point.y + from * (end.y - point.y)},
              {point.x + to * (end.x - point.x), point.y + to * (end.y - point.y)}};
    scene.lines.push_back(leader);
  }
  return true;
}

bool PlaceLabelInRegion(LabelScene& scene, std::string text, LabelKind kind,
                        const std::function<bool(ScreenPoint)>& inregion, ScreenPoint preferred) {
  Candidate best;
  for (double y = scene.area.y0; y <= scene.area.y1; y += latticestep) {
    for (double x = scene.area.x0; x <= scene.area.x1; x += latticestep) {
      ScreenPoint c{x, y};
      Ground ground = LabelGround(c, text, kind);
      if (!inregion(c)) continue;
      const std::array<ScreenPoint, 4> corners = Corners(ground);
      if (!std::all_of(corners.begin(), corners.end(), inregion)) continue;
      if (Free(scene, ground, std::nullopt)) Keep(best, c, Distance(c, preferred));
    }
  }
  return Add(scene, std::move(text), kind, best, noline);
}

}  // namespace isodraw
