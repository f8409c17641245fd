#include "isodraw/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace isodraw {

namespace {

constexpr double padx = 3.0;  // white ground around the text
constexpr double pady = 1.5;
constexpr double labelgap = 4.0;          // between two labels
constexpr double areainset = 2.0;         // between a label and the frame
constexpr double anchorstep = 3.0;        // candidate places along a line, in arc length
constexpr double spreaddistance = 110.0;  // labels nearer than this to another cost more
constexpr double latticestep = 6.0;       // candidate places in a region
constexpr double endpiece = 12.0;         // of a line left beyond its label

double Distance(ScreenPoint a, ScreenPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

Box Grown(const Box& b, double by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

double Diagonal(const Box& b) {
  return std::hypot(b.x1 - b.x0, b.y1 - b.y0);
}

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

// The stretches of a line, as arc lengths from..to in order, that lie inside the box.
std::vector<std::pair<double, double>> ArcsInside(const std::vector<ScreenPoint>& line,
                                                  const std::vector<double>& s, const Box& box) {
  std::vector<std::pair<double, double>> arcs;
  if (line.size() == 1 && SegmentCrossesBox(line[0], line[0], box)) arcs.push_back({0.0, 0.0});
  for (std::size_t i = 1; i < line.size(); ++i) {
    double t0 = 0.0;
    double t1 = 1.0;
    if (!ClipSegment(line[i - 1], line[i], box, t0, t1)) continue;
    double from = s[i - 1] + t0 * (s[i] - s[i - 1]);
    double to = s[i - 1] + t1 * (s[i] - s[i - 1]);
    if (!std::isfinite(from) || !std::isfinite(to)) continue;
    if (!arcs.empty() && from <= arcs.back().second) {
      arcs.back().second = std::max(arcs.back().second, to);
    } else {
      arcs.push_back({from, to});
    }
  }
  return arcs;
}

bool LineCrossesBox(const std::vector<ScreenPoint>& line, const Box& box) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (SegmentCrossesBox(line[i - 1], line[i], box)) return true;
  }
  return false;
}

// The label's own line may pass through its ground only near the label's anchor: a line that
// comes back through the ground elsewhere would lose a second piece under the label.
struct OwnLine {
  std::size_t index = 0;
  double arc = 0.0;    // of the anchor
  double reach = 0.0;  // arc length on either side of the anchor that may lie under the label
};

struct Assessment {
  bool blocked = true;  // outside the area, on another label, or on its own line twice
  int crossings = 0;    // other lines under the label
};

Assessment Assess(const LabelScene& scene, const Box& box, std::optional<OwnLine> own,
                  const std::vector<double>* ownarcs) {
  Assessment a;
  if (!Inside(box, Grown(scene.area, -areainset))) return a;
  for (const PlacedLabel& other : scene.labels) {
    if (BoxesOverlap(box, Grown(other.box, labelgap))) return a;
  }
  for (std::size_t k = 0; k < scene.lines.size(); ++k) {
    const std::vector<ScreenPoint>& line = scene.lines[k];
    if (own && k == own->index) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        if (!SegmentCrossesBox(line[i - 1], line[i], box)) continue;
        double from = (*ownarcs)[i - 1];
        double to = (*ownarcs)[i];
        if (to < own->arc - own->reach || from > own->arc + own->reach) return a;
      }
    } else if (LineCrossesBox(line, box)) {
      ++a.crossings;
    }
  }
  a.blocked = false;
  return a;
}

double SpreadCost(const LabelScene& scene, ScreenPoint c) {
  double cost = 0.0;
  for (const PlacedLabel& other : scene.labels) {
    cost += std::max(0.0, 1.0 - Distance(c, other.centre) / spreaddistance);
  }
  return cost;
}

struct Candidate {
  ScreenPoint centre;
  double cost = std::numeric_limits<double>::infinity();
};

void Keep(Candidate& best, ScreenPoint centre, double cost) {
  if (cost < best.cost) best = {centre, cost};
}

void Add(LabelScene& scene, std::string text, LabelKind kind, ScreenPoint centre) {
  Box box = LabelBox(centre, text, kind);
  scene.labels.push_back({std::move(text), centre, box, kind});
}

// A crossing of another line weighs more than any preference of position.
constexpr double crossingcost = 100.0;

}  // namespace

double FontSizeOf(LabelKind kind) {
  switch (kind) {
    case LabelKind::Level:
      return 12.0;
    case LabelKind::Ridge:
      return 12.0;
    case LabelKind::Region:
      return 13.0;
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

Box LabelBox(ScreenPoint centre, std::string_view text, LabelKind kind) {
  double size = FontSizeOf(kind);
  double halfw = TextWidth(text, size) / 2.0 + padx;
  double halfh = size * 0.55 + pady;
  return {centre.x - halfw, centre.y - halfh, centre.x + halfw, centre.y + halfh};
}

bool BoxesOverlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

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
  return clip(-dx, a.x - box.x0) && clip(dx, box.x1 - a.x) && clip(-dy, a.y - box.y0) &&
         clip(dy, box.y1 - a.y) && t0 <= t1;
}

bool PlaceLabelOnLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind) {
  const std::vector<ScreenPoint>& points = scene.lines.at(line);
  if (points.empty()) return false;
  const std::vector<double> s = ArcLengths(points);
  const double length = s.back();
  const Box shape = LabelBox({0.0, 0.0}, text, kind);
  const double reach = Diagonal(shape) / 2.0 + 1.0;

  // On the line, kept back from its ends so that the whole ground lies along the line and, where
  // the line is long enough, a piece of it shows beyond the label at either end.
  const double keepback = length >= 2.0 * (reach + endpiece) ? reach + endpiece : reach;
  // A label wider or higher than the area has no place anywhere.
  const Box inner = Grown(scene.area, -areainset);
  if (shape.x1 - shape.x0 > inner.x1 - inner.x0 || shape.y1 - shape.y0 > inner.y1 - inner.y0) {
    return false;
  }
  // Only where the line is inside the area can the label's ground be: the search steps over
  // the rest, so that a line running far off the diagram is not walked along its whole length.
  const std::vector<std::pair<double, double>> inside = ArcsInside(points, s, inner);
  std::size_t stretch = 0;
  Candidate best;
  for (double arc = keepback; arc <= length - keepback; arc += anchorstep) {
    while (stretch < inside.size() && arc > inside[stretch].second) ++stretch;
    if (stretch == inside.size()) break;
    if (arc < inside[stretch].first) {
      arc = std::max(
          arc, keepback + std::ceil((inside[stretch].first - keepback) / anchorstep) * anchorstep);
      if (!(arc <= length - keepback)) break;
    }
    if (!(arc + anchorstep > arc)) break;  // steps too small to tell apart so far out
    ScreenPoint c = PointAtArc(points, s, arc);
    Assessment a = Assess(scene, LabelBox(c, text, kind), OwnLine{line, arc, reach}, &s);
    if (a.blocked) continue;
    double middle = std::fabs(arc / length - 0.5);
    Keep(best, c, a.crossings * crossingcost + middle + SpreadCost(scene, c));
  }
  if (best.cost < std::numeric_limits<double>::infinity()) {
    Add(scene, std::move(text), kind, best.centre);
    return true;
  }

  // A line too short or too crowded: beside it, as near to it as there is room.
  const double halfw = (shape.x1 - shape.x0) / 2.0;
  const double halfh = (shape.y1 - shape.y0) / 2.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (double r = halfh + 2.0; r <= halfw + 40.0; r += latticestep) {
      for (int k = 0; k < 8; ++k) {
        double angle = k * std::acos(-1.0) / 4.0;
        ScreenPoint c{points[i].x + r * std::cos(angle), points[i].y + r * std::sin(angle)};
        Box box = LabelBox(c, text, kind);
        Assessment a = Assess(scene, box, std::nullopt, nullptr);
        if (a.blocked) continue;
        Keep(best, c, a.crossings * crossingcost + r);
      }
    }
  }
  if (best.cost == std::numeric_limits<double>::infinity()) return false;
  Add(scene, std::move(text), kind, best.centre);
  return true;
}

bool PlaceLabelInRegion(LabelScene& scene, std::string text, LabelKind kind,
                        const std::function<bool(ScreenPoint)>& inregion, ScreenPoint preferred) {
  Candidate best;
  for (double y = scene.area.y0; y <= scene.area.y1; y += latticestep) {
    for (double x = scene.area.x0; x <= scene.area.x1; x += latticestep) {
      ScreenPoint c{x, y};
      Box box = LabelBox(c, text, kind);
      if (!inregion(c) || !inregion({box.x0, box.y0}) || !inregion({box.x1, box.y0}) ||
          !inregion({box.x0, box.y1}) || !inregion({box.x1, box.y1}))
        continue;
      Assessment a = Assess(scene, box, std::nullopt, nullptr);
      if (a.blocked) continue;
      Keep(best, c, a.crossings * crossingcost * spreaddistance + Distance(c, preferred));
    }
  }
  if (best.cost == std::numeric_limits<double>::infinity()) return false;
  Add(scene, std::move(text), kind, best.centre);
  return true;
}

}  // namespace isodraw
