#include "isodraw/diagram_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/label_placement.h"
#include "isodraw/line_arcs.h"
#include "isodraw/smooth_path.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

constexpr double ticklength = 6.0;
constexpr double regionoffset = 70.0;  // where a regime's name would best sit, off the ridge
constexpr double markradius = 4.5;     // of the base and future points
constexpr double arrowhead = 10.0;     // length of the arrow's head
constexpr double arrowhalfwidth = 4.0;
constexpr double pointlabelbeside = 40.0;  // how far from its point a label stands beside it
constexpr double pointlabelreach = 220.0;  // and how far it may go with a leader line
constexpr double keyline = 26.0;           // the line of the key under the axis title
constexpr double targetwidth = 2.8;        // the stroke of the base-year isopleth at the target
constexpr double futurewidth = 4.6;        // and of the future year's, about its white core
constexpr double futurecore = 1.6;

// The result can be shorter than the input, down to one point or none, so callers check its size
// before they treat it as a line.
std::vector<ScreenPoint> OnPage(const PlotFrame& frame, const std::vector<DataPoint>& points) {
  std::vector<ScreenPoint> page;
  page.reserve(points.size());
  for (DataPoint p : points) page.push_back(MapToScreen(frame, p));
  return DistinctPoints(page);
}

double PageLength(const std::vector<ScreenPoint>& line) {
  const std::vector<double> s = ArcLengths(line);
  return s.empty() ? 0.0 : s.back();
}

// A point of the middle of the line and the unit normal there that points up the page.
struct MiddleAndNormal {
  ScreenPoint middle;
  ScreenPoint upnormal;
};

MiddleAndNormal MiddleOf(const std::vector<ScreenPoint>& line) {
  // Walks the segments until half the length is reached. For (0, 0), (30, 40), (30, 100) the
  // length is 110; the first segment covers 50 of the 55 wanted, so the middle lies 5 units into
  // the second, at (30, 45).
  double half = PageLength(line) / 2.0;
  double walked = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    double dx = line[i].x - line[i - 1].x;
    double dy = line[i].y - line[i - 1].y;
    double d = std::hypot(dx, dy);
    if (walked + d >= half || i + 1 == line.size()) {
      double f = d > 0.0 ? std::clamp((half - walked) / d, 0.0, 1.0) : 0.0;
      ScreenPoint normal{dy / d, -dx / d};
      // Page y grows downwards, so up means a negative y. A segment of (30, 40) gives the normal
      // (0.8, -0.6); walked the other way it gives (-0.8, 0.6), which is turned here to the same
      // result.
      if (normal.y > 0.0) normal = {-normal.x, -normal.y};
      return {{line[i - 1].x + f * dx, line[i - 1].y + f * dy}, normal};
    }
    walked += d;
  }
  return {line.front(), {0.0, -1.0}};
}

// A label on the line where it has room, or else beside it.
void LabelLine(LabelScene& scene, std::size_t line, const std::string& text, LabelKind kind) {
  if (!PlaceLabelOnLine(scene, line, text, kind) && !scene.work.Spent())
    PlaceLabelBesideLine(scene, line, text, kind);
}

// The stretch of a boundary longest on the page; noline when it has none.
std::size_t Longest(const LabelScene& scene, const std::vector<std::size_t>& lines) {
  std::size_t longest = noline;
  for (std::size_t k : lines)
    if (longest == noline || PageLength(scene.lines[k]) > PageLength(scene.lines[longest]))
      longest = k;
  return longest;
}

ScreenPoint Offset(const MiddleAndNormal& m, double by) {
  return {m.middle.x + by * m.upnormal.x, m.middle.y + by * m.upnormal.y};
}

// The names of the lines on them, and each zone's name where the grid reads that zone, clear of
// both lines: NOx-saturated above the ridge, VOC-limited between the lines, NOx-limited below.
// The line halfway between the ridge and the equal-cut line, at the VOC levels where both are
// crossed, on the page: the band of VOC-limited air runs along it.
std::vector<ScreenPoint> MiddleOfBand(const RegimeLines& lines, const PlotFrame& frame) {
  std::vector<DataPoint> middle;
  for (const std::vector<DataPoint>& r : lines.ridge.stretches)
    for (const std::vector<DataPoint>& e : lines.equalcut.stretches)
      for (const DataPoint& p : r)
        for (const DataPoint& q : e)
          if (p.voc == q.voc) middle.push_back({p.voc, 0.5 * (p.nox + q.nox)});
  std::sort(middle.begin(), middle.end(),
            [](const DataPoint& a, const DataPoint& b) { return a.voc < b.voc; });
  return OnPage(frame, middle);
}

void PlaceRegimeTexts(DiagramLayout& layout, const RegimeLines& lines) {
  LabelScene& scene = layout.scene;
  const std::size_t ridge = Longest(scene, layout.ridgelines);
  const std::size_t equalcut = Longest(scene, layout.equalcutlines);
  if (ridge != noline) LabelLine(scene, ridge, "ridge line", LabelKind::Ridge);
  if (equalcut != noline) LabelLine(scene, equalcut, "equal-cut line", LabelKind::Ridge);
  if (ridge == noline && equalcut == noline) return;

  const MiddleAndNormal r = MiddleOf(scene.lines[ridge != noline ? ridge : equalcut]);
  const MiddleAndNormal e = MiddleOf(scene.lines[equalcut != noline ? equalcut : ridge]);
  const PlotFrame& frame = layout.frame;
  auto inzone = [&](RegimeZone zone) {
    return [&, zone](ScreenPoint p) {
      const DataPoint d = MapToData(frame, p);
      const std::optional<ZoneReading> z = ZoneAt(lines.map, d.voc, d.nox);
      return z && z->zone == zone && !z->near;
    };
  };
  const ScreenPoint between{(r.middle.x + e.middle.x) / 2.0, (r.middle.y + e.middle.y) / 2.0};
  PlaceLabelInRegion(scene, std::string(ZoneName(RegimeZone::NoxSaturated)), LabelKind::Region,
                     inzone(RegimeZone::NoxSaturated), Offset(r, regionoffset));
  // The band between the lines is narrow: its name runs along it, on a line halfway that is
  // only laid out for it and taken away again, so it neither keeps other labels off nor is cut.
  const std::string voclimited(ZoneName(RegimeZone::VocLimited));
  std::vector<ScreenPoint> band = MiddleOfBand(lines, frame);
  bool placed = false;
  if (band.size() >= 2) {
    scene.lines.push_back(std::move(band));
    placed = PlaceLabelOnLine(scene, scene.lines.size() - 1, voclimited, LabelKind::Region);
    if (placed) scene.labels.back().line = noline;
    scene.lines.pop_back();
  }
  if (!placed)
    PlaceLabelInRegion(scene, voclimited, LabelKind::Region, inzone(RegimeZone::VocLimited),
                       between);
  PlaceLabelInRegion(scene, std::string(ZoneName(RegimeZone::NoxLimited)), LabelKind::Region,
                     inzone(RegimeZone::NoxLimited), Offset(e, -regionoffset));
}

// The regime of the base point on its label where the diagram cannot show its side: near a
// boundary, as the estimate's simulations found it, or where the grid reads another zone than
// they did (then the screen is told both).
void MarkBaseRegime(ControlPath& path, const DravSummary& drav, const PeakSurface& surface,
                    const std::string& dravname) {
  if (!path.base) return;
  const ZoneReading grid = ReadZone(CutChangesAt(surface, drav.basevoc, drav.basenox));
  std::optional<RegimeBoundary> near;
  for (RegimeBoundary b : {RegimeBoundary::Ridge, RegimeBoundary::EqualCut})
    if (drav.regime == "near " + std::string(BoundaryName(b))) near = b;
  const std::optional<RegimeZone> said = ZoneNamed(drav.regime);
  if (drav.regime.empty()) near = grid.near;
  if (said && *said != grid.zone) {
    const bool saturated =
        *said == RegimeZone::NoxSaturated || grid.zone == RegimeZone::NoxSaturated;
    near = saturated ? RegimeBoundary::Ridge : RegimeBoundary::EqualCut;
    path.notes.push_back(dravname + ": the control estimate's simulations found the base point " +
                         std::string(ZoneName(*said)) + ", the grid reads it " +
                         std::string(ZoneName(grid.zone)) + ": it lies nearer to " +
                         std::string(BoundaryName(*near)) +
                         " than the grid resolves, and its label says so");
  }
  if (near) path.basetext += ", near " + std::string(BoundaryName(*near));
}

// The outline a point's mark keeps other texts off.
std::vector<ScreenPoint> MarkOutline(ScreenPoint c) {
  // A closed square 11 units wide, the first corner repeated at the end. It is there for the
  // placing of labels and is never drawn; ControlPathSvg draws the circle from the point itself.
  const double r = markradius + 1.0;
  return {{c.x - r, c.y - r},
          {c.x + r, c.y - r},
          {c.x + r, c.y + r},
          {c.x - r, c.y + r},
          {c.x - r, c.y - r}};
}

// The arrow from one mark to the other: its shaft, then around its head back to the tip.
std::vector<ScreenPoint> ArrowLine(ScreenPoint from, ScreenPoint to) {
  const double d = std::hypot(to.x - from.x, to.y - from.y);
  const double gap = markradius + 2.0;
  // The gaps are 6.5 units each and the head is 10, so marks less than 23 apart get no arrow. This
  // also keeps the division by d below away from zero.
  if (d < 2.0 * gap + arrowhead) return {};  // the marks all but touch: no room for an arrow
  const ScreenPoint u{(to.x - from.x) / d, (to.y - from.y) / d};
  const ScreenPoint start{from.x + gap * u.x, from.y + gap * u.y};
  const ScreenPoint tip{to.x - gap * u.x, to.y - gap * u.y};
  const ScreenPoint back{tip.x - arrowhead * u.x, tip.y - arrowhead * u.y};
  const ScreenPoint left{back.x - arrowhalfwidth * u.y, back.y + arrowhalfwidth * u.x};
  const ScreenPoint right{back.x + arrowhalfwidth * u.y, back.y - arrowhalfwidth * u.x};
  // ControlPathSvg relies on this order: points 0 and 1 are the shaft, 1 to 3 the head. From (100,
  // 100) to (200, 100) they are (106.5, 100), (193.5, 100), (183.5, 104) and (183.5, 96).
  return {start, tip, left, right, tip};
}

// Runs before any text is placed, so that the lines and marks of the control path are already in
// the scene when labels look for room. Each index is taken just before its line is appended.
// layout.control must be set.
void AddControlPath(DiagramLayout& layout) {
  LabelScene& scene = layout.scene;
  const ControlPath& path = *layout.control;
  if (path.ratioline) {
    layout.ratioline = scene.lines.size();
    scene.lines.push_back({path.origin, path.ratioend});
  }
  if (path.base && path.future) {
    std::vector<ScreenPoint> arrow = ArrowLine(*path.base, *path.future);
    if (!arrow.empty()) {
      layout.arrow = scene.lines.size();
      scene.lines.push_back(std::move(arrow));
    }
  }
  if (path.base) {
    layout.basemark = scene.lines.size();
    scene.lines.push_back(MarkOutline(*path.base));
  }
  if (path.future) {
    layout.futuremark = scene.lines.size();
    scene.lines.push_back(MarkOutline(*path.future));
  }
}

// Whether the ground keeps off the other labels and off the lines that are never cut open: the
// arrow, the marks and the leaders.
bool ClearOfPathMarks(const DiagramLayout& layout, const Ground& ground) {
  const LabelScene& scene = layout.scene;
  const Ground grown = Grown(ground, lineclearance);
  for (const PlacedLabel& label : scene.labels)
    if (GroundsOverlap(grown, label.ground)) return false;
  std::vector<std::size_t> marks = layout.leaders;
  for (std::size_t k : {layout.arrow, layout.basemark, layout.futuremark})
    if (k != noline) marks.push_back(k);
  for (std::size_t k : marks) {
    const std::vector<ScreenPoint>& line = scene.lines[k];
    for (std::size_t i = 1; i < line.size(); ++i)
      if (SegmentCrossesGround(line[i - 1], line[i], grown)) return false;
  }
  return true;
}

// A point's label that found no free place still stands: in the nearest place around the point,
// inside the plot area and clear of the other labels and of the marks, arrow and leaders, with
// a leader line when it is not beside the point. The lines it lies on are cut open under it.
// The places are a fixed few, so the label needs none of the search's budget.
void ForcePointLabel(DiagramLayout& layout, ScreenPoint point, const std::string& text) {
  LabelScene& scene = layout.scene;
  const Ground upright = LabelGround(point, text, LabelKind::Point);
  constexpr std::array<ScreenPoint, 8> directions{
      {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}};
  constexpr int rings = 8;
  constexpr double ringstep = 24.0;
  std::optional<Ground> chosen;
  std::optional<Ground> inside;  // the nearest place in the area, should none be clear
  int ring = 0;
  for (int r = 0; r < rings && !chosen; ++r) {
    for (ScreenPoint u : directions) {
      Ground g = upright;
      const double off = markradius + 4.0 + r * ringstep;
      g.centre = {point.x + u.x * (g.halfwidth + off), point.y + u.y * (g.halfheight + off)};
      if (!GroundInside(g, scene.area)) continue;
      if (!inside) inside = g;
      if (ClearOfPathMarks(layout, g)) {
        chosen = g;
        ring = r;
        break;
      }
    }
  }
  if (!chosen) chosen = inside;
  if (!chosen) return;  // an area smaller than the label: nowhere to stand at all
  layout.knockouts.push_back(scene.labels.size());
  scene.labels.push_back({text, *chosen, LabelKind::Point, noline});
  if (ring == 0) return;
  const ScreenPoint end = NearestOnGround(Grown(*chosen, lineclearance), point);
  const double d = std::hypot(end.x - point.x, end.y - point.y);
  const double gap = markradius + 1.5;
  if (d <= gap) return;
  const ScreenPoint start{point.x + (end.x - point.x) * gap / d,
                          point.y + (end.y - point.y) * gap / d};
  layout.leaders.push_back(scene.lines.size());
  scene.lines.push_back({start, end});
}

// A point's label beside it, or where there is no room farther off with a leader line to it, or
// else over the lines: a point of the control path never goes without its label.
void LabelPoint(DiagramLayout& layout, ScreenPoint point, const std::string& text) {
  LabelScene& scene = layout.scene;
  // A search the budget stopped counts its label as left out; this one stands all the same.
  const std::size_t cut = scene.work.cut;
  if (PlaceLabelNear(scene, point, text, LabelKind::Point, pointlabelbeside)) return;
  std::vector<ScreenPoint> leader;
  if (PlaceLabelWithLeader(scene, point, text, LabelKind::Point, pointlabelreach, markradius + 1.5,
                           leader)) {
    if (!leader.empty()) layout.leaders.push_back(scene.lines.size() - 1);
    return;
  }
  ForcePointLabel(layout, point, text);
  scene.work.cut = cut;
}

// The texts of the control path come before the levels': a planner looks for them first.
void PlaceControlTexts(DiagramLayout& layout) {
  const ControlPath& path = *layout.control;
  if (path.base) LabelPoint(layout, *path.base, path.basetext);
  if (path.future) LabelPoint(layout, *path.future, path.futuretext);
  // The ratio's text uses the ridge's kind, which LabelTexts sets in italics.
  if (layout.ratioline != noline)
    LabelLine(layout.scene, layout.ratioline, path.ratiotext, LabelKind::Ridge);
}

// The base-year isopleths at the estimate's target, which the diagram draws heavier.
void MarkTargetLines(DiagramLayout& layout, const SpeciesPlot& species, const DravSummary& drav) {
  for (std::size_t k = 0; k < layout.isopleths; ++k)
    if (IsTargetLevel(species.lines[k].label, species.units, drav.target))
      layout.targetlines.push_back(k);
}

void AddFutureLines(DiagramLayout& layout, const FutureLine& future) {
  for (const std::vector<DataPoint>& piece : future.pieces) {
    std::vector<ScreenPoint> page = OnPage(layout.frame, piece);
    if (page.size() < 2) continue;
    layout.futurelines.push_back(layout.scene.lines.size());
    layout.scene.lines.push_back(std::move(page));
  }
  layout.key = true;
}

// The future line's name goes on its longest piece, before the levels take their places.
void PlaceFutureText(DiagramLayout& layout, const std::string& text) {
  if (layout.futurelines.empty()) return;
  std::size_t longest = layout.futurelines.front();
  for (std::size_t k : layout.futurelines)
    if (PageLength(layout.scene.lines[k]) > PageLength(layout.scene.lines[longest])) longest = k;
  LabelLine(layout.scene, longest, text, LabelKind::Ridge);
}

std::string Attr(std::string_view name, double v) {
  // The leading space lets attributes be chained straight after a tag name or one another. Values
  // are numbers, so nothing needs escaping here.
  std::string attr(1, ' ');
  attr += name;
  attr += "=\"";
  attr += SvgNumber(v);
  attr += '"';
  return attr;
}

std::string Pair(ScreenPoint p) {
  return SvgNumber(p.x) + "," + SvgNumber(p.y);
}

std::string Polyline(const std::vector<ScreenPoint>& points) {
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i) d += (i == 0 ? "M" : " L") + Pair(points[i]);
  return d;
}

std::string RectPath(const Box& b) {
  // Three sides are written out and Z closes the fourth, back up the left edge.
  return "M" + Pair({b.x0, b.y0}) + " H" + SvgNumber(b.x1) + " V" + SvgNumber(b.y1) + " H" +
         SvgNumber(b.x0) + " Z";
}

std::string GroundPath(const Ground& g) {
  const std::array<ScreenPoint, 4> c = Corners(g);
  return "M" + Pair(c[0]) + " L" + Pair(c[1]) + " L" + Pair(c[2]) + " L" + Pair(c[3]) + " Z";
}

// The turn of a label's text in degrees, for its transform; 0 when upright.
double Degrees(const Ground& g) {
  return std::atan2(g.sine, g.cosine) * 180.0 / std::acos(-1.0);
}

// ClipDefinitions and ClipOf both take the name from here, so a definition and its references
// cannot drift apart.
std::string GapsId(std::size_t line) {
  std::string id = "gaps-";
  id += std::to_string(line);
  return id;
}

// The grounds of the labels that stand on each line, as path data, by line.
using Gaps = std::map<std::size_t, std::string>;

Gaps GapsOf(const LabelScene& scene) {
  Gaps gaps;
  for (const PlacedLabel& label : scene.labels) {
    if (label.line == noline) continue;
    std::string& holes = gaps[label.line];
    holes += ' ';
    holes += GroundPath(label.ground);
  }
  return gaps;
}

// A label that stands over lines opens each line it lies on, beside the gaps of its own labels.
void AddKnockouts(Gaps& gaps, const DiagramLayout& layout) {
  if (layout.knockouts.empty()) return;
  const LabelScene& scene = layout.scene;
  std::vector<std::size_t> cut;
  for (std::size_t k = 0; k < layout.isopleths; ++k) cut.push_back(k);
  cut.insert(cut.end(), layout.ridgelines.begin(), layout.ridgelines.end());
  cut.insert(cut.end(), layout.futurelines.begin(), layout.futurelines.end());
  if (layout.ratioline != noline) cut.push_back(layout.ratioline);
  for (std::size_t at : layout.knockouts) {
    const Ground& ground = scene.labels[at].ground;
    for (std::size_t k : cut) {
      const std::vector<ScreenPoint>& line = scene.lines[k];
      bool crosses = false;
      // A smooth curve strays a little from the straight pieces between its points.
      const Ground reach = Grown(ground, lineclearance);
      for (std::size_t i = 1; i < line.size() && !crosses; ++i)
        crosses = SegmentCrossesGround(line[i - 1], line[i], reach);
      if (!crosses) continue;
      std::string& holes = gaps[k];
      holes += ' ';
      holes += GroundPath(ground);
    }
  }
}

// The clip of a line: the plot area, less the grounds of the labels that stand on the line.
// Other lines pass under no label, so each gap is cut in its own line alone.
std::string ClipOf(const Gaps& gaps, std::size_t line) {
  return gaps.contains(line) ? "url(#" + GapsId(line) + ")" : "url(#plot-area)";
}

std::string ClipDefinitions(const LabelScene& scene, const Gaps& gaps) {
  std::string defs =
      "<defs>\n<clipPath id=\"plot-area\"><path d=\"" + RectPath(scene.area) + "\"/></clipPath>\n";
  for (const auto& [k, holes] : gaps) {
    defs += "<clipPath id=\"";
    defs += GapsId(k);
    defs += "\"><path clip-rule=\"evenodd\" d=\"";
    defs += RectPath(scene.area);
    defs += holes;
    defs += "\"/></clipPath>\n";
  }
  return defs + "</defs>\n";
}

struct Ticks {
  std::vector<double> x;
  std::vector<double> y;
};

// An option that is not given becomes 0, which makes AxisTicks choose its own steps. The grid and
// the axes share one result, so grid lines and tick marks meet.
Ticks TicksOf(const PlotFrame& frame, const PlotOptions& options) {
  return {AxisTicks(frame.vocmax, options.xtic.value_or(0)),
          AxisTicks(frame.noxmax, options.ytic.value_or(0))};
}

// Thin light lines across the plot area at the ticks between the axes' ends, under everything.
void GridLines(std::string& svg, const PlotFrame& frame, const Ticks& ticks) {
  const double right = frame.left + frame.width;
  const double bottom = frame.top + frame.height;
  constexpr double nearend = 0.5;  // a tick this close to the frame is the frame's own
  svg += "<g id=\"grid-lines\" fill=\"none\" stroke=\"#d4d4d4\" stroke-width=\"0.7\">\n";
  for (double v : ticks.x) {
    double x = MapToScreen(frame, {v, 0.0}).x;
    // On the default frame, which runs from 96 to 760, only lines from 96.5 to 759.5 are drawn;
    // the ticks at 0 and at the maximum would double the border.
    if (x < frame.left + nearend || x > right - nearend) continue;
    svg += "<line" + Attr("x1", x) + Attr("y1", frame.top) + Attr("x2", x) + Attr("y2", bottom) +
           "/>\n";
  }
  for (double v : ticks.y) {
    double y = MapToScreen(frame, {0.0, v}).y;
    if (y < frame.top + nearend || y > bottom - nearend) continue;
    svg += "<line" + Attr("x1", frame.left) + Attr("y1", y) + Attr("x2", right) + Attr("y2", y) +
           "/>\n";
  }
  svg += "</g>\n";
}

void Axes(std::string& svg, const PlotFrame& frame, const Ticks& ticks) {
  const double bottom = frame.top + frame.height;
  svg += "<g id=\"axes\" fill=\"none\" stroke=\"#000\" stroke-width=\"1\">\n";
  svg += "<rect" + Attr("x", frame.left) + Attr("y", frame.top) + Attr("width", frame.width) +
         Attr("height", frame.height) + "/>\n";
  // The labels are gathered while the tick marks are written, because they go into groups of their
  // own after this one, with a fill and an anchor and no stroke.
  std::string xlabels;
  std::string ylabels;
  // One count of decimals serves a whole axis, so a tick of 0.1 beside one of 0.05 is written
  // 0.10.
  int xdecimals = TickDecimals(ticks.x);
  int ydecimals = TickDecimals(ticks.y);
  for (double v : ticks.x) {
    double x = MapToScreen(frame, {v, 0.0}).x;
    svg += "<line" + Attr("x1", x) + Attr("y1", bottom) + Attr("x2", x) +
           Attr("y2", bottom + ticklength) + "/>\n";
    xlabels += "<text" + Attr("x", x) + Attr("y", bottom + ticklength + 15.0) + ">" +
               FixedDecimals(v, xdecimals) + "</text>\n";
  }
  for (double v : ticks.y) {
    double y = MapToScreen(frame, {0.0, v}).y;
    svg += "<line" + Attr("x1", frame.left - ticklength) + Attr("y1", y) + Attr("x2", frame.left) +
           Attr("y2", y) + "/>\n";
    ylabels += "<text" + Attr("x", frame.left - ticklength - 4.0) + Attr("y", y + 4.5) + ">" +
               FixedDecimals(v, ydecimals) + "</text>\n";
  }
  svg += "</g>\n";
  svg += "<g id=\"tick-labels\" font-size=\"13\" fill=\"#000\">\n";
  svg += "<g text-anchor=\"middle\">\n" + xlabels + "</g>\n";
  svg += "<g text-anchor=\"end\">\n" + ylabels + "</g>\n";
  svg += "</g>\n";
  double xtitle = frame.left + frame.width / 2.0;
  double ytitle = frame.top + frame.height / 2.0;
  svg += "<g id=\"axis-titles\" font-size=\"15\" fill=\"#000\" text-anchor=\"middle\">\n";
  svg += "<text" + Attr("x", xtitle) + Attr("y", bottom + 50.0) + ">VOC (ppmC)</text>\n";
  // The rotation repeats the text's own position as its centre, so the title turns in place;
  // without it the text would swing round the page's origin.
  svg += "<text" + Attr("x", frame.left - 66.0) + Attr("y", ytitle) + " transform=\"rotate(-90 " +
         SvgNumber(frame.left - 66.0) + " " + SvgNumber(ytitle) + ")\">NOx (ppm)</text>\n";
  svg += "</g>\n";
}

// The white grounds of the labels go under every line: they hide the grid lines behind a text,
// and only the gap of its own line (its clip) opens a line under a label.
void LabelGrounds(std::string& svg, const LabelScene& scene) {
  svg += "<g id=\"label-grounds\" fill=\"#fff\">\n";
  for (const PlacedLabel& label : scene.labels)
    svg += "<path d=\"" + GroundPath(label.ground) + "\"/>\n";
  svg += "</g>\n";
}

void LabelTexts(std::string& svg, const LabelScene& scene) {
  svg += "<g id=\"labels\" fill=\"#000\" text-anchor=\"middle\">\n";
  for (const PlacedLabel& label : scene.labels) {
    const double size = FontSizeOf(label.kind);
    const ScreenPoint c = label.ground.centre;
    std::string style = label.kind == LabelKind::Ridge || label.kind == LabelKind::Region
                            ? " font-style=\"italic\""
                            : "";
    const double degrees = Degrees(label.ground);
    // The angle is compared as it would be written: one that rounds to 0 gets no transform.
    if (SvgNumber(degrees) != "0")
      style += " transform=\"rotate(" + SvgNumber(degrees) + " " + Pair(c) + ")\"";
    // SVG sets text on its baseline, so the baseline goes below the ground's centre, 5.4 units at
    // size 15. The rotation is about the centre itself, which keeps text and ground together.
    svg += "<text" + Attr("x", c.x) + Attr("y", c.y + 0.36 * size) + Attr("font-size", size) +
           style + ">" + XmlEscaped(label.text) + "</text>\n";
  }
  svg += "</g>\n";
}

void ControlPathSvg(std::string& svg, const DiagramLayout& layout, const Gaps& gaps) {
  const LabelScene& scene = layout.scene;
  const ControlPath& path = *layout.control;
  svg += "<g id=\"control-path\" stroke=\"#000\">\n";
  if (layout.ratioline != noline)
    svg += "<path d=\"" + Polyline(scene.lines[layout.ratioline]) + "\" clip-path=\"" +
           ClipOf(gaps, layout.ratioline) +
           "\" fill=\"none\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"/>\n";
  if (layout.arrow != noline) {
    const std::vector<ScreenPoint>& a = scene.lines[layout.arrow];
    svg += "<path d=\"M" + Pair(a[0]) + " L" + Pair(a[1]) +
           "\" fill=\"none\" stroke-width=\"1.6\"/>\n";
    svg += "<path d=\"M" + Pair(a[1]) + " L" + Pair(a[2]) + " L" + Pair(a[3]) +
           " Z\" fill=\"#000\" stroke-width=\"1\" stroke-linejoin=\"round\"/>\n";
  }
  for (std::size_t k : layout.leaders)
    svg += "<path d=\"" + Polyline(scene.lines[k]) + "\" fill=\"none\" stroke-width=\"0.8\"/>\n";
  if (path.base)
    svg += "<circle" + Attr("cx", path.base->x) + Attr("cy", path.base->y) + Attr("r", markradius) +
           " fill=\"#000\" stroke-width=\"1\"/>\n";
  if (path.future)
    svg += "<circle" + Attr("cx", path.future->x) + Attr("cy", path.future->y) +
           Attr("r", markradius) + " fill=\"#fff\" stroke-width=\"1.6\"/>\n";
  svg += "</g>\n";
}

// Drawn as a double line, black edges about a white core: where it runs over the base year's
// target isopleth, as it does wherever the future year's air changes the peak little, it still
// shows, and a dash would not.
std::string FutureStrokes(const std::string& d, const std::string& clip) {
  return "<path d=\"" + d + "\"" + clip + Attr("stroke-width", futurewidth) + "/>\n<path d=\"" + d +
         "\"" + clip + " stroke=\"#fff\"" + Attr("stroke-width", futurecore) + "/>\n";
}

void FutureLineSvg(std::string& svg, const DiagramLayout& layout, const Gaps& gaps) {
  svg += "<g id=\"future-line\" fill=\"none\" stroke=\"#000\" stroke-linejoin=\"round\">\n";
  for (std::size_t k : layout.futurelines)
    svg += FutureStrokes(SmoothPathData(layout.scene.lines[k]),
                         " clip-path=\"" + ClipOf(gaps, k) + "\"");
  svg += "</g>\n";
}

// Under the axis title, a sample of each kind of isopleth and the year it belongs to.
void KeySvg(std::string& svg, const DiagramLayout& layout, const std::string& target) {
  struct Entry {
    double stroke;  // 0 for the future year's double line
    std::string text;
  };
  std::vector<Entry> entries{{1.4, "base-year isopleths"}};
  if (!layout.targetlines.empty()) entries.push_back({targetwidth, "base-year target " + target});
  entries.push_back({0.0, "future-year target " + target});
  constexpr double fontsize = 13.0;
  constexpr double sample = 34.0;
  constexpr double sampletext = 6.0;
  constexpr double between = 26.0;
  double total = 0.0;
  for (const Entry& e : entries)
    total += sample + sampletext + TextWidth(e.text, fontsize) + (total > 0.0 ? between : 0.0);
  double x = (pagewidth - total) / 2.0;
  const double y = layout.frame.top + layout.frame.height + 50.0 + keyline;
  svg += "<g id=\"key\" font-size=\"13\" fill=\"#000\">\n";
  for (const Entry& e : entries) {
    std::string d = "M";
    d += Pair({x, y - 4.5});
    d += " H";
    d += SvgNumber(x + sample);
    if (e.stroke > 0.0) {
      svg += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#000\"" +
             Attr("stroke-width", e.stroke) + "/>\n";
    } else {
      svg += "<g fill=\"none\" stroke=\"#000\">\n" + FutureStrokes(d, "") + "</g>\n";
    }
    svg += "<text" + Attr("x", x + sample + sampletext) + Attr("y", y) + ">" + XmlEscaped(e.text) +
           "</text>\n";
    x += sample + sampletext + TextWidth(e.text, fontsize) + between;
  }
  svg += "</g>\n";
}

}  // namespace

std::string LevelText(std::string_view label) {
  std::string text;
  // .08 becomes 0.08 and -.5 becomes -0.5; other labels stay as they are. An empty label stays
  // empty, and LayOutDiagram then places no text.
  if (label.starts_with('.')) {
    text = "0";
  } else if (label.starts_with("-.")) {
    text = "-0";
    label.remove_prefix(1);
  }
  text += label;
  return text;
}

std::string UnitsText(std::string_view units) {
  // Only the all-capital and all-small spellings are known; a mixed one such as Ppm is passed
  // through unchanged.
  if (units == "PPM" || units == "ppm") return "ppm";
  if (units == "PPHM" || units == "pphm") return "pphm";
  if (units == "PPB" || units == "ppb") return "ppb";
  if (units == "PPT" || units == "ppt") return "ppt";
  if (units == "CMS" || units == "cms") return "molecules/cm\u00b3";
  return std::string(units);
}

DiagramLayout LayOutDiagram(const PlotFile& plot, const SpeciesPlot& species,
                            const DiagramParts& parts) {
  DiagramLayout layout;
  layout.frame = FrameOf(plot, parts.gridscales);
  if (parts.drav != nullptr) {
    layout.frame = WithCaption(layout.frame);
    if (!LeverCaption(*parts.drav).empty()) layout.frame = WithCaption(layout.frame);
  }
  const FutureLine* future = parts.drav != nullptr ? parts.future : nullptr;
  if (future != nullptr) layout.frame.pageheight += keyline;
  const PlotFrame& frame = layout.frame;
  LabelScene& scene = layout.scene;
  scene.area = {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  scene.work.budget = parts.labelbudget;
  for (const IsoplethLine& line : species.lines) scene.lines.push_back(OnPage(frame, line.points));
  layout.isopleths = scene.lines.size();
  if (parts.regime != nullptr) {
    auto add = [&](const ZoneBoundary& boundary, std::vector<std::size_t>& lines) {
      for (const std::vector<DataPoint>& stretch : boundary.stretches) {
        std::vector<ScreenPoint> page = OnPage(frame, stretch);
        if (page.size() < 2) continue;
        lines.push_back(scene.lines.size());
        scene.lines.push_back(std::move(page));
      }
    };
    add(parts.regime->ridge, layout.ridgelines);
    add(parts.regime->equalcut, layout.equalcutlines);
  }
  if (future != nullptr) AddFutureLines(layout, *future);
  if (parts.drav != nullptr) {
    MarkTargetLines(layout, species, *parts.drav);
    layout.control = LayOutControlPath(*parts.drav, frame, species.units, parts.dravname);
    if (parts.cloud != nullptr) {
      layout.control->caption = WithSpreadRange(layout.control->caption, *parts.drav, *parts.cloud);
      layout.cloud = CloudOnPage(*parts.cloud, frame);
    }
    if (parts.surface != nullptr)
      MarkBaseRegime(*layout.control, *parts.drav, *parts.surface, parts.dravname);
    AddControlPath(layout);
    PlaceControlTexts(layout);
  }
  if (future != nullptr) {
    layout.keytarget = TargetOzoneText(parts.drav->target, species.units);
    PlaceFutureText(layout, "future year " + TargetLevelText(parts.drav->target, species.units));
  }
  for (std::size_t k = 0; k < layout.isopleths; ++k) {
    std::string text = LevelText(species.lines[k].label);
    if (text.empty() || scene.lines[k].size() < 2) continue;
    const std::vector<ArcRange> branches = Branches(scene.lines[k], scene.area);
    if (PlaceLabelsOnLine(scene, k, text, LabelKind::Level, branches) == 0 && !scene.work.Spent())
      PlaceLabelBesideLine(scene, k, text, LabelKind::Level);
  }
  if (parts.regime != nullptr) PlaceRegimeTexts(layout, *parts.regime);
  return layout;
}

std::string DiagramSvg(const DiagramLayout& layout, const PlotFile& plot,
                       const SpeciesPlot& species) {
  const PlotFrame& frame = layout.frame;
  const LabelScene& scene = layout.scene;

  const std::string title = XmlEscaped(plot.title);
  // A 1-hour diagram reads as it always has; any other window is named.
  const std::string average =
      plot.window == 1 ? "" : std::to_string(plot.window) + "-hour average ";
  const std::string heading = XmlEscaped(species.name) + " peak " + average + "isopleths (" +
                              XmlEscaped(UnitsText(species.units)) + ")";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", pagewidth) +
         Attr("height", frame.pageheight) + " viewBox=\"0 0 " + SvgNumber(pagewidth) + " " +
         SvgNumber(frame.pageheight) +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<title>" + (title.empty() ? heading : title + ": " + heading) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\"" + Attr("width", pagewidth) + Attr("height", frame.pageheight) +
         " fill=\"#fff\"/>\n";
  svg += "<g fill=\"#000\" text-anchor=\"middle\">\n";
  if (!title.empty())
    svg += "<text" + Attr("x", pagewidth / 2.0) + " y=\"34\" font-size=\"18\"" +
           " font-weight=\"bold\">" + title + "</text>\n";
  svg +=
      "<text" + Attr("x", pagewidth / 2.0) + " y=\"62\" font-size=\"15\">" + heading + "</text>\n";
  if (layout.control)
    svg += "<text id=\"caption\"" + Attr("x", pagewidth / 2.0) + Attr("y", 62.0 + captionline) +
           " font-size=\"14\">" + XmlEscaped(layout.control->caption) + "</text>\n";
  if (layout.control && !layout.control->levers.empty())
    svg += "<text id=\"caption-levers\"" + Attr("x", pagewidth / 2.0) +
           Attr("y", 62.0 + 2.0 * captionline) + " font-size=\"14\">" +
           XmlEscaped(layout.control->levers) + "</text>\n";
  svg += "</g>\n";
  Gaps gaps = GapsOf(scene);
  AddKnockouts(gaps, layout);
  svg += ClipDefinitions(scene, gaps);
  const Ticks ticks = TicksOf(frame, plot.options);
  GridLines(svg, frame, ticks);
  LabelGrounds(svg, scene);
  svg +=
      "<g id=\"isopleths\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.4\""
      " stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  for (std::size_t k = 0; k < layout.isopleths; ++k) {
    std::string d = SmoothPathData(scene.lines[k]);
    const bool target = std::ranges::find(layout.targetlines, k) != layout.targetlines.end();
    if (!d.empty())
      svg += "<path d=\"" + d + "\" clip-path=\"" + ClipOf(gaps, k) + "\"" +
             (target ? Attr("stroke-width", targetwidth) : std::string()) + "/>\n";
  }
  svg += "</g>\n";
  auto boundary = [&](const std::vector<std::size_t>& lines, std::string_view id,
                      std::string_view dashes) {
    if (lines.empty()) return;
    svg += "<g id=\"" + std::string(id) +
           "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.6\" stroke-dasharray=\"" +
           std::string(dashes) + "\">\n";
    for (std::size_t k : lines)
      svg += "<path d=\"" + SmoothPathData(scene.lines[k]) + "\" clip-path=\"" + ClipOf(gaps, k) +
             "\"/>\n";
    svg += "</g>\n";
  };
  boundary(layout.ridgelines, "ridge-line", "9 5");
  boundary(layout.equalcutlines, "equal-cut-line", "12 4 2 4");
  if (!layout.futurelines.empty()) FutureLineSvg(svg, layout, gaps);
  CloudSvg(svg, layout.cloud);
  if (layout.control) ControlPathSvg(svg, layout, gaps);
  Axes(svg, frame, ticks);
  if (layout.key && layout.control) KeySvg(svg, layout, layout.keytarget);
  LabelTexts(svg, scene);
  svg += "</svg>\n";
  return svg;
}

std::string DiagramSvg(const PlotFile& plot, const SpeciesPlot& species,
                       const DiagramParts& parts) {
  // Both passes get the same plot and species, as they must: the layout holds the positions, while
  // the titles, units and tick options are read again from these two.
  return DiagramSvg(LayOutDiagram(plot, species, parts), plot, species);
}

}  // namespace isodraw
