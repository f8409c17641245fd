#include "isodraw/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// At most this many places are tried along a stretch of a line, and this many places to look
// beside it from: a longer one is walked in longer steps, so that one long line cannot spend
// the budget of all the others. Every line of the examples is walked in the steps above.
constexpr double mostanchors = 2000.0;
constexpr double mostbeside = 500.0;
// Around the area, the grid of the lines reaches this far: a label's ground with its clearance
// stays within it, and so does the mark of a point on the frame.
constexpr double gridmargin = 8.0;
// The steps of the budget a place along a line and a place of the lattice of a region count
// for, besides the tests of the place itself: the points of the line it looks up, the
// region's test of its corners.
constexpr std::size_t anchorwork = 10;
constexpr std::size_t latticework = 2;

double Distance(ScreenPoint a, ScreenPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

ScreenPoint SegmentStart(const std::vector<ScreenPoint>& line, SegmentRef r) {
  return line[r.segment == 0 ? 0 : r.segment - 1];
}

ScreenPoint SegmentEnd(const std::vector<ScreenPoint>& line, SegmentRef r) {
  return line[r.segment];
}

// The box of a label's ground that another label keeps out of.
Box Keepout(const Ground& g) {
  return Bounds(Grown(g, labelgap));
}

// Whether the segment keeps clear of the box by more than any rounding: the quick test that
// spares most segments near a place the exact one.
bool Apart(ScreenPoint a, ScreenPoint b, const Box& box) {
  constexpr double margin = 1e-6;
  return std::max(a.x, b.x) < box.x0 - margin || std::min(a.x, b.x) > box.x1 + margin ||
         std::max(a.y, b.y) < box.y0 - margin || std::min(a.y, b.y) > box.y1 + margin;
}

// Brings the scene's grids up to date with its area, its lines and its labels.
void Prepare(LabelScene& scene) {
  SceneGrids& grids = scene.grids;
  const Box covered = Grown(scene.area, gridmargin);
  if (!grids.lines.Covers(covered) || grids.linecount > scene.lines.size() ||
      grids.labelcount > scene.labels.size())
    grids = {PageGrid<SegmentRef>(covered), PageGrid<std::uint32_t>(covered), 0, 0};
  for (; grids.linecount < scene.lines.size(); ++grids.linecount) {
    const std::vector<ScreenPoint>& line = scene.lines[grids.linecount];
    const auto k = static_cast<std::uint32_t>(grids.linecount);
    if (line.size() == 1) grids.lines.AddSegment(line[0], line[0], {k, 0});
    for (std::size_t i = 1; i < line.size(); ++i)
      grids.lines.AddSegment(line[i - 1], line[i], {k, static_cast<std::uint32_t>(i)});
  }
  for (; grids.labelcount < scene.labels.size(); ++grids.labelcount) {
    grids.labels.AddBox(Keepout(scene.labels[grids.labelcount].ground),
                        static_cast<std::uint32_t>(grids.labelcount));
  }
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
bool Free(LabelScene& scene, const Ground& ground, std::optional<OwnLine> own) {
  ++scene.work.spent;
  if (!GroundInside(ground, Grown(scene.area, -areainset))) return false;
  // Inside the area, the ground with its clearance lies within the grids: every segment that
  // comes near it and every label it could meet is in the cells it meets.
  const Ground near = Grown(ground, lineclearance);
  const Box bounds = Bounds(near);
  const bool onaline = scene.grids.lines.AnyNear(bounds, scene.work.spent, [&](SegmentRef r) {
    const std::vector<ScreenPoint>& line = scene.lines[r.line];
    const ScreenPoint a = SegmentStart(line, r);
    const ScreenPoint b = SegmentEnd(line, r);
    if (Apart(a, b, bounds) || !SegmentCrossesGround(a, b, near)) return false;
    if (!own || r.line != own->index) return true;
    const double from = (*own->arcs)[r.segment - 1];
    const double to = (*own->arcs)[r.segment];
    return to < own->arc - own->reach || from > own->arc + own->reach;
  });
  if (onaline) return false;
  return !scene.grids.labels.AnyNear(Bounds(ground), scene.work.spent, [&](std::uint32_t k) {
    return GroundsOverlap(ground, Grown(scene.labels[k].ground, labelgap));
  });
}

// The line under the label keeps within a part of the label's height from its axis.
bool Straight(const std::vector<ScreenPoint>& points, const std::vector<double>& s, double arc,
              const Ground& shape, double cosine, double sine, LabelWork& work) {
  constexpr double straightness = 0.5;
  const ScreenPoint c = PointAtArc(points, s, arc);
  const double from = arc - shape.halfwidth;
  const double to = arc + shape.halfwidth;
  auto off = [&](ScreenPoint p) { return std::fabs(-(p.x - c.x) * sine + (p.y - c.y) * cosine); };
  if (off(PointAtArc(points, s, from)) > straightness * shape.halfheight) return false;
  if (off(PointAtArc(points, s, to)) > straightness * shape.halfheight) return false;
  for (auto i = static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), from) - s.begin());
       i < points.size() && s[i] < to; ++i) {
    ++work.spent;
    if (off(points[i]) > straightness * shape.halfheight) return false;
  }
  return true;
}

double SpreadCost(LabelScene& scene, ScreenPoint c) {
  auto cost = [&](std::size_t k) {
    return std::max(0.0, 1.0 - Distance(c, scene.labels[k].ground.centre) / spreaddistance);
  };
  // Farther labels cost nothing: only the nearer ones need be summed, in the order placed, and
  // they are found among all labels or in the cells around, whichever are fewer to look at.
  constexpr double cellsaround = 2.0 * spreaddistance / PageGrid<std::uint32_t>::cellside + 1.0;
  double sum = 0.0;
  if (static_cast<double>(scene.labels.size()) <= cellsaround * cellsaround) {
    scene.work.spent += scene.labels.size();
    for (std::size_t k = 0; k < scene.labels.size(); ++k) sum += cost(k);
    return sum;
  }
  std::vector<std::uint32_t> nearer;
  const Box around{c.x - spreaddistance, c.y - spreaddistance, c.x + spreaddistance,
                   c.y + spreaddistance};
  scene.grids.labels.AnyNear(around, scene.work.spent, [&](std::uint32_t k) {
    nearer.push_back(k);
    return false;
  });
  std::sort(nearer.begin(), nearer.end());
  nearer.erase(std::unique(nearer.begin(), nearer.end()), nearer.end());
  for (std::uint32_t k : nearer) sum += cost(k);
  return sum;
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

double SegmentDistance(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double dd = dx * dx + dy * dy;
  const double t =
      dd > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / dd, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A label beside a line names that line only where no other line is nearer to it. The place
// lies at most within from a point of its own line, so only lines as near as that can be
// nearer, and only the cells around it are looked at.
bool NearestIsOwn(LabelScene& scene, ScreenPoint c, std::size_t owner, double within) {
  const double bound = within + 1.0;
  const Box around{c.x - bound, c.y - bound, c.x + bound, c.y + bound};
  double own = std::numeric_limits<double>::infinity();
  auto distance = [&](SegmentRef r) {
    const std::vector<ScreenPoint>& line = scene.lines[r.line];
    return SegmentDistance(c, SegmentStart(line, r), SegmentEnd(line, r));
  };
  scene.grids.lines.AnyNear(around, scene.work.spent, [&](SegmentRef r) {
    if (r.line == owner) own = std::min(own, distance(r));
    return false;
  });
  return !scene.grids.lines.AnyNear(around, scene.work.spent, [&](SegmentRef r) {
    return r.line != owner && distance(r) <= own;
  });
}

// How many lines of the scene the segment crosses.
int Crossings(LabelScene& scene, ScreenPoint a, ScreenPoint b) {
  std::vector<std::uint32_t> crossed;
  const Box span{std::min(a.x, b.x) - 1.0, std::min(a.y, b.y) - 1.0, std::max(a.x, b.x) + 1.0,
                 std::max(a.y, b.y) + 1.0};
  scene.grids.lines.AnyNear(span, scene.work.spent, [&](SegmentRef r) {
    if (r.segment == 0) return false;
    const std::vector<ScreenPoint>& line = scene.lines[r.line];
    const ScreenPoint p = line[r.segment - 1];
    const ScreenPoint q = line[r.segment];
    const double d1 = (q.x - p.x) * (a.y - p.y) - (q.y - p.y) * (a.x - p.x);
    const double d2 = (q.x - p.x) * (b.y - p.y) - (q.y - p.y) * (b.x - p.x);
    const double d3 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double d4 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    if (((d1 < 0.0) != (d2 < 0.0)) && ((d3 < 0.0) != (d4 < 0.0))) crossed.push_back(r.line);
    return false;
  });
  std::sort(crossed.begin(), crossed.end());
  return static_cast<int>(std::unique(crossed.begin(), crossed.end()) - crossed.begin());
}

// Whether an upright label can lie inside the area at all.
bool FitsUpright(const LabelScene& scene, const Ground& shape) {
  const Box inner = Grown(scene.area, -areainset);
  return 2.0 * shape.halfwidth <= inner.x1 - inner.x0 &&
         2.0 * shape.halfheight <= inner.y1 - inner.y0;
}

// What a place around a point is looked for with.
struct Around {
  double farthest = 0.0;
  std::size_t owner = noline;  // a line's label: nearer to it than to any other line
  double leadercost = 0.0;     // a leader's: the cost of each line its leader crosses
};

// The best free place around the point within farthest, on rings of candidate places: the
// nearest, and for a leader's label also the one whose leader crosses fewest lines.
void BestAround(LabelScene& scene, ScreenPoint point, std::string_view text, LabelKind kind,
                const Around& how, Candidate& best) {
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  const double nearest = shape.halfheight;
  std::array<ScreenPoint, ringangles> directions{};
  for (int k = 0; k < ringangles; ++k) {
    const double angle = k * 2.0 * std::acos(-1.0) / ringangles;
    directions[static_cast<std::size_t>(k)] = {std::cos(angle), std::sin(angle)};
  }
  for (double r = nearest; r <= how.farthest && r < best.cost; r += ringstep) {
    for (ScreenPoint d : directions) {
      if (scene.work.Spent()) return;
      ScreenPoint c{point.x + r * d.x, point.y + r * d.y};
      Ground ground = shape;
      ground.centre = c;
      if (!Free(scene, ground, std::nullopt)) continue;
      if (how.owner != noline && !NearestIsOwn(scene, c, how.owner, r)) continue;
      double cost = r;
      if (how.leadercost > 0.0)
        cost += how.leadercost * Crossings(scene, point, NearestOnGround(ground, point));
      Keep(best, c, cost);
    }
  }
}

// The label of a search, or none: a search the budget stopped places nothing, so that what a
// diagram shows does not hang on where in a search the budget ran out.
bool Add(LabelScene& scene, std::string text, LabelKind kind, const Candidate& best,
         std::size_t line) {
  if (scene.work.Spent()) {
    ++scene.work.cut;
    return false;
  }
  if (!best.Found()) return false;
  Ground ground = LabelGround(best.centre, text, kind, best.cosine, best.sine);
  scene.labels.push_back({std::move(text), ground, kind, line});
  return true;
}

// The step that walks the length at most a number of times.
double StepFor(double length, double step, double most) {
  return length / step > most ? length / most : step;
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

TextTurn ReadableTurn(double dx, double dy) {
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return {1.0, 0.0};
  TextTurn turn{dx / length, dy / length};
  // A text turned past the vertical would read upside down; turned back by half a turn it runs
  // along the same line. Straight up and down, it reads upwards, as the NOx axis's title does.
  if (turn.cosine < 0.0 || (turn.cosine == 0.0 && turn.sine > 0.0)) {
    turn.cosine = -turn.cosine;
    turn.sine = -turn.sine;
  }
  return turn;
}

Ground LabelGround(ScreenPoint centre, std::string_view text, LabelKind kind, double cosine,
                   double sine) {
  double size = FontSizeOf(kind);
  return {centre, TextWidth(text, size) / 2.0 + padx, size * 0.5 + pady, cosine, sine};
}

namespace {

// The line's label within one stretch of it (see PlaceLabelOnLine).
bool OnStretch(LabelScene& scene, std::size_t line, const std::string& text, LabelKind kind,
               const std::vector<double>& s, const std::vector<ArcRange>& inside, ArcRange range) {
  const std::vector<ScreenPoint>& points = scene.lines[line];
  const double length = range.to - range.from;
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  const double reach = std::hypot(shape.halfwidth, shape.halfheight) + lineclearance + 1.0;
  Candidate best;
  // On the line, kept back from the ends of the stretch so that the whole ground lies along
  // it and, where there is room, a piece of the line shows beyond the label at either end.
  for (double keepback : {reach + endpiece, reach}) {
    const double first = range.from + keepback;
    const double last = range.to - keepback;
    // The pieces inside the area from the first that reaches the first place on.
    const auto from = static_cast<std::size_t>(
        std::lower_bound(inside.begin(), inside.end(), first,
                         [](ArcRange piece, double arc) { return piece.to < arc; }) -
        inside.begin());
    double walked = 0.0;
    for (std::size_t k = from; k < inside.size() && inside[k].from <= last; ++k)
      walked += std::min(inside[k].to, last) - std::max(inside[k].from, first);
    const double step = StepFor(walked, anchorstep, mostanchors);
    std::size_t stretch = from;
    for (double arc = first; arc <= last; arc += step) {
      while (stretch < inside.size() && arc > inside[stretch].to) ++stretch;
      if (stretch == inside.size()) break;
      if (arc < inside[stretch].from) {
        arc = std::max(arc, first + std::ceil((inside[stretch].from - first) / step) * step);
        if (!(arc <= last)) break;
      }
      if (!(arc + step > arc)) break;  // steps too small to tell apart so far out
      scene.work.spent += anchorwork;
      if (scene.work.Spent()) break;
      // Along the chord of the line under the label, turned so that the text reads from the
      // left; the line must keep near that chord, or the text would stand off it.
      const ScreenPoint a = PointAtArc(points, s, arc - shape.halfwidth);
      const ScreenPoint b = PointAtArc(points, s, arc + shape.halfwidth);
      const double chord = Distance(a, b);
      if (!(chord > shape.halfwidth)) continue;
      const TextTurn turn = ReadableTurn(b.x - a.x, b.y - a.y);
      const double cosine = turn.cosine;
      const double sine = turn.sine;
      const ScreenPoint c = PointAtArc(points, s, arc);
      if (!Straight(points, s, arc, shape, cosine, sine, scene.work)) continue;
      Ground ground = shape;
      ground.centre = c;
      ground.cosine = cosine;
      ground.sine = sine;
      if (!Free(scene, ground, OwnLine{line, arc, reach, &s})) continue;
      double middle = std::fabs((arc - range.from) / length - 0.5);
      Keep(best, c, middle + SpreadCost(scene, c), cosine, sine);
    }
    if (best.Found() || scene.work.Spent()) break;
  }
  return Add(scene, text, kind, best, line);
}

}  // namespace

bool PlaceLabelOnLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind,
                      std::optional<ArcRange> within) {
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.size() < 2) return false;
  const ArcRange range = within.value_or(ArcRange{0.0, ArcLengths(points).back()});
  return PlaceLabelsOnLine(scene, line, text, kind, std::span(&range, 1)) == 1;
}

std::size_t PlaceLabelsOnLine(LabelScene& scene, std::size_t line, const std::string& text,
                              LabelKind kind, std::span<const ArcRange> stretches) {
  Prepare(scene);
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.size() < 2 || stretches.empty()) return 0;
  // A label wider than the area is high, or higher than it is wide, has no place anywhere.
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  const Box inner = Grown(scene.area, -areainset);
  if (2.0 * shape.halfheight > std::min(inner.x1 - inner.x0, inner.y1 - inner.y0)) return 0;
  const std::vector<double> s = ArcLengths(points);
  // Only where the line is inside the area can the label's ground be: the search steps over
  // the rest, so that a line running far off the diagram is not walked along its whole length.
  const std::vector<ArcRange> inside = ArcsInside(points, s, inner);
  std::size_t placed = 0;
  for (ArcRange range : stretches) {
    Prepare(scene);  // with the label of the stretch before
    if (OnStretch(scene, line, text, kind, s, inside, range)) ++placed;
  }
  return placed;
}

bool PlaceLabelBesideLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind) {
  Prepare(scene);
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  const double farthest = shape.halfwidth + 40.0;
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.empty()) return false;
  Candidate best;
  if (FitsUpright(scene, shape)) {
    const std::vector<double> s = ArcLengths(points);
    // Around places along the line where it runs near the area, ending on its last point; a
    // label beside a part of it far off the diagram would name a line that is not drawn there.
    const Box& covered = scene.grids.lines.Covered();
    const std::vector<ArcRange> near = ArcsInside(points, s, covered);
    double walked = 0.0;
    for (ArcRange piece : near) walked += piece.to - piece.from;
    const double step = StepFor(walked, besidestep, mostbeside);
    const Around how{farthest, line, 0.0};
    for (std::size_t p = 0; p < near.size() && !scene.work.Spent(); ++p) {
      for (double k = std::ceil(near[p].from / step); !scene.work.Spent(); ++k) {
        const double arc = k * step;
        if (!(arc <= near[p].to && arc < s.back()) || !(arc + step > arc)) break;
        BestAround(scene, PointAtArc(points, s, arc), text, kind, how, best);
      }
    }
    if (SegmentCrossesBox(points.back(), points.back(), covered) && !scene.work.Spent())
      BestAround(scene, PointAtArc(points, s, s.back()), text, kind, how, best);
  }
  return Add(scene, std::move(text), kind, best, noline);
}

bool PlaceLabelNear(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                    double farthest) {
  Prepare(scene);
  Candidate best;
  if (FitsUpright(scene, LabelGround({0.0, 0.0}, text, kind)))
    BestAround(scene, point, text, kind, {farthest, noline, 0.0}, best);
  return Add(scene, std::move(text), kind, best, noline);
}

bool PlaceLabelWithLeader(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                          double farthest, double startgap, std::vector<ScreenPoint>& leader) {
  // A crossed line weighs as much as this much farther away.
  constexpr double leadercrossing = 40.0;
  Prepare(scene);
  leader.clear();
  Candidate best;
  if (FitsUpright(scene, LabelGround({0.0, 0.0}, text, kind)))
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
  Prepare(scene);
  Candidate best;
  const Ground shape = LabelGround({0.0, 0.0}, text, kind);
  if (FitsUpright(scene, shape)) {
    for (double y = scene.area.y0; y <= scene.area.y1 && !scene.work.Spent(); y += latticestep) {
      for (double x = scene.area.x0; x <= scene.area.x1 && !scene.work.Spent(); x += latticestep) {
        scene.work.spent += latticework;
        ScreenPoint c{x, y};
        Ground ground = shape;
        ground.centre = c;
        if (!inregion(c)) continue;
        const std::array<ScreenPoint, 4> corners = Corners(ground);
        if (!std::all_of(corners.begin(), corners.end(), inregion)) continue;
        if (Free(scene, ground, std::nullopt)) Keep(best, c, Distance(c, preferred));
      }
    }
  }
  return Add(scene, std::move(text), kind, best, noline);
}

}  // namespace isodraw
