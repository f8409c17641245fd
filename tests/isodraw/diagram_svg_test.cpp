// The diagram: every point of a line drawn where the axes put it, the labels of the realistic
// fixture on the branches of their lines and clear of every other line and label, each gap cut
// in its own line alone, the ridge's regimes on their sides, the control path where the
// estimate puts it, and a well-formed document whatever the title holds.

#include "isodraw/diagram_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "isodraw/drav_file.h"
#include "isodraw/grid_file.h"
#include "isodraw/label_geometry.h"
#include "isodraw/line_arcs.h"
#include "isodraw/number_fields.h"
#include "isodraw/svg_text.h"
#include "isodraw/xml_check.h"
#include "support/temp_dir.h"

namespace {

using namespace isodraw;

const std::string data = std::string(KESTO_SOURCE_DIR) + "/tests/isodraw/data/";

PlotFile SmallPlot() {
  PlotFile plot;
  plot.title = "Basin day";
  plot.vocaxis = 3.0;
  plot.noxaxis = 0.2;
  plot.options.xmax = 2.0;  // the options' maximum, not the header's, sets the axis
  SpeciesPlot o3{"O3", "PPB", {}};
  o3.lines.push_back({"120", {{2.0, 0.03}, {1.5, 0.04}, {1.0, 0.07}, {0.8, 0.14}}, 11});
  plot.species.push_back(o3);
  return plot;
}

std::string Pair(ScreenPoint p) {
  return SvgNumber(p.x) + "," + SvgNumber(p.y);
}

// The d attribute of the first path after the marker.
std::string PathAfter(const std::string& svg, const std::string& marker) {
  std::size_t at = svg.find("<path d=\"", svg.find(marker));
  if (at == std::string::npos) return "";
  at += 9;
  return svg.substr(at, svg.find('"', at) - at);
}

// The x of the tick label showing this text.
std::string TickX(const std::string& svg, const std::string& label) {
  std::size_t end = svg.find(">" + label + "</text>", svg.find("id=\"tick-labels\""));
  std::size_t x = svg.rfind("x=\"", end) + 3;
  return svg.substr(x, svg.find('"', x) - x);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The control estimate of the design day: its base point lies among the isopleths.
DravSummary DesignDayEstimate() {
  DravSummary d;
  d.designo3 = 0.2;
  d.target = 0.12;
  d.window = 1.0;
  d.basevoc = 1.2;
  d.basenox = 0.1;
  d.baseratio = 12.0;
  d.futurenox = 0.08;
  d.futurevoc = 0.7;
  d.requirement = 41.7;
  return d;
}

struct DesignDay {
  PlotFile plot = ReadPlotFile(data + "design_day.prn");
  IsoGrid grid = ReadGridFile(data + "design_day.iso");
  PeakSurface surface = FitPeakSurface(grid, 1);
  RegimeLines regime = FindRegimeLines(surface);
  DravSummary drav = DesignDayEstimate();
  DiagramParts Parts(bool control) const {
    DiagramParts parts;
    parts.gridscales = DataPoint{2.0, 0.14};
    parts.regime = &regime;
    parts.surface = &surface;
    if (control) parts.drav = &drav;
    parts.dravname = "DAY-drav.csv";
    return parts;
  }
};

TEST(DiagramSvg, EveryPointIsDrawnAtItsAxisPosition) {
  PlotFile plot = SmallPlot();
  std::string svg = DiagramSvg(plot, plot.species[0], {});
  PlotFrame frame = FrameOf(plot);
  std::string d = PathAfter(svg, "id=\"isopleths\"");
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.rfind("M" + Pair(MapToScreen(frame, {2.0, 0.03})) + " C", 0), 0u) << d;
  for (DataPoint p : plot.species[0].lines[0].points)
    EXPECT_NE(d.find(Pair(MapToScreen(frame, p))), std::string::npos) << p.voc << " " << p.nox;
  // The ticks stand at the same positions: VOC 2.0 at the right end, 1.0 half way.
  EXPECT_EQ(TickX(svg, "2.0"), SvgNumber(frame.left + frame.width));
  EXPECT_EQ(TickX(svg, "1.0"), SvgNumber(MapToScreen(frame, {1.0, 0.14}).x));
  EXPECT_NE(d.find(TickX(svg, "1.0") + ","), std::string::npos);
}

TEST(DiagramSvg, WellFormedWhateverTheTitleHolds) {
  PlotFile plot = SmallPlot();
  plot.title = "NOx & VOC <\"ratio\"> 'day' in K\xf6ln";
  plot.species[0].name = "N&O";
  plot.species[0].lines[0].label = "<1>";
  std::string svg = DiagramSvg(plot, plot.species[0], {});
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_NE(svg.find("NOx &amp; VOC &lt;&quot;ratio&quot;&gt; &apos;day&apos; in K\xc3\xb6ln"),
            std::string::npos);
  EXPECT_EQ(svg.find("id=\"ridge-line\""), std::string::npos);
  EXPECT_EQ(svg.find("VOC-limited"), std::string::npos);
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  TempDir dir;
  TempDir::Write("title.svg", svg);
  EXPECT_TRUE(XmllintAccepts("title.svg"));
}

// The design day with its regime lines and its control path: every label off every line but its own
// and off every other label, each level label on its own line, and a label on every branch of
// an isopleth that is long enough to hold one: the steep VOC-limited branches too.
TEST(DiagramSvg, LabelsOfTheDesignDayAreOnTheirBranchesAndClearOfEverythingElse) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
  const LabelScene& scene = layout.scene;
  ASSERT_EQ(layout.isopleths, 10u);
  ASSERT_FALSE(layout.ridgelines.empty());
  ASSERT_FALSE(layout.equalcutlines.empty());
  ASSERT_TRUE(layout.control.has_value());

  std::vector<std::string> texts;
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const PlacedLabel& l = scene.labels[i];
    texts.push_back(l.text);
    const Box b = Bounds(l.ground);
    EXPECT_GE(b.x0, scene.area.x0);
    EXPECT_LE(b.x1, scene.area.x1);
    EXPECT_GE(b.y0, scene.area.y0);
    EXPECT_LE(b.y1, scene.area.y1);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(labelcheck::GroundsMeet(l.ground, scene.labels[j].ground))
          << l.text << " meets " << scene.labels[j].text;
    for (std::size_t k = 0; k < scene.lines.size(); ++k) {
      if (k == l.line) continue;
      EXPECT_FALSE(labelcheck::LineEnters(scene.lines[k], l.ground))
          << l.text << " lies on line " << k;
    }
    if (l.kind == LabelKind::Level) {
      ASSERT_LT(l.line, layout.isopleths) << l.text;
      EXPECT_EQ(l.text, LevelText(o3.lines[l.line].label));
      EXPECT_LT(labelcheck::DistanceToLine(l.ground.centre, scene.lines[l.line]), 1.0) << l.text;
    }
  }
  for (const char* text : {"ridge line", "equal-cut line", "NOx-saturated", "VOC-limited",
                           "NOx-limited", "future year", "VOC/NOx 12"}) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << text;
  }
  for (std::size_t k = 0; k < layout.isopleths; ++k) {
    for (ArcRange branch : Branches(scene.lines[k], scene.area)) {
      if (branch.to - branch.from < 150.0) continue;
      bool labelled = false;
      const std::vector<double> s = ArcLengths(scene.lines[k]);
      for (const PlacedLabel& l : scene.labels) {
        if (l.line != k) continue;
        for (std::size_t i = 0; i < s.size(); ++i) {
          if (s[i] >= branch.from && s[i] <= branch.to &&
              labelcheck::PointIn(scene.lines[k][i], l.ground))
            labelled = true;
        }
      }
      EXPECT_TRUE(labelled) << o3.lines[k].label << " from " << branch.from << " to " << branch.to;
    }
  }
}

// The labels' search spends a small part of its budget on a diagram of a real grid, with the
// The spread's base points under the control path, and its range in the caption; without a spread
// the diagram has neither.
TEST(DiagramSvg, TheSpreadIsACloudUnderThePath) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  SpreadCloud cloud;
  cloud.members = 3;
  cloud.bases = {{1.1, 0.09}, {1.3, 0.11}, {5.0, 0.1}};  // the last is off the axes
  cloud.requirements = {35.0, 41.0, 48.0};
  DiagramParts parts = day.Parts(true);
  parts.cloud = &cloud;
  const std::string svg = DiagramSvg(day.plot, o3, parts);
  EXPECT_EQ(XmlProblem(svg), "");
  const std::size_t group = svg.find("<g id=\"spread-cloud\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_LT(group, svg.find("<g id=\"control-path\""));
  EXPECT_EQ(Count(svg, "<circle cx="),
            Count(DiagramSvg(day.plot, o3, day.Parts(true)), "<circle cx=") + 2);
  EXPECT_NE(svg.find("VOC control requirement 41.7 %, 90 % of members 36-47 %, for a target"),
            std::string::npos);
  EXPECT_EQ(DiagramSvg(day.plot, o3, day.Parts(true)).find("spread-cloud"), std::string::npos);
}

// control path; given less, it leaves labels out and says how many, and what it placed is clear.
TEST(DiagramSvg, TheLabelSearchKeepsToItsBudget) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  const DiagramLayout whole = LayOutDiagram(day.plot, o3, day.Parts(true));
  EXPECT_EQ(whole.scene.work.cut, 0u);
  EXPECT_LT(whole.scene.work.spent, labelbudget / 20);

  DiagramParts parts = day.Parts(true);
  parts.labelbudget = whole.scene.work.spent / 2;
  const DiagramLayout half = LayOutDiagram(day.plot, o3, parts);
  EXPECT_GT(half.scene.work.cut, 0u);
  EXPECT_LT(half.scene.labels.size(), whole.scene.labels.size());
  EXPECT_LT(half.scene.work.spent, parts.labelbudget + parts.labelbudget / 100);
  for (const PlacedLabel& l : half.scene.labels) {
    for (std::size_t k = 0; k < half.scene.lines.size(); ++k) {
      if (k == l.line) continue;
      EXPECT_FALSE(labelcheck::LineEnters(half.scene.lines[k], l.ground));
    }
  }
}

// The lines of the plot files that kept the label search busy for minutes, laid out as they
// stand, points far off the page included (the reader refuses the farthest of them): the search
// looks only where the lines are near the frame.
TEST(DiagramSvg, TheLinesThatOnceCrawledAreLaidOutInAFractionOfTheBudget) {
  for (int n = 1; n <= 6; ++n) {
    const std::string name = "slow" + std::to_string(n) + ".prn";
    const std::string text = TempDir::Read(data + "label-search/" + name);
    // The points and labels as a lenient reader takes them, whatever their reach.
    PlotFile plot;
    plot.vocaxis = 3.0;
    plot.noxaxis = 0.3;
    plot.options.xmax = 2.0;
    plot.options.ymax = 0.28;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = std::min(text.find('\n', from), text.size());
      const std::string_view line = Trimmed(std::string_view(text).substr(from, end - from));
      from = end + 1;
      const std::vector<std::string_view> fields = FreeFields(line);
      if (line.starts_with("BEGIN")) {
        plot.species.push_back({std::string(line.substr(5)), "PPB", {}});
      } else if (line.starts_with("ISOPLETH") && !plot.species.empty()) {
        plot.species.back().lines.push_back({std::string(Trimmed(line.substr(8))), {}, 0});
      } else if (fields.size() == 2 && !plot.species.empty() &&
                 !plot.species.back().lines.empty()) {
        const std::optional<double> voc = ParseReal(fields[0]);
        const std::optional<double> nox = ParseReal(fields[1]);
        if (voc && nox && !IsLineEndMarker(*voc, *nox))
          plot.species.back().lines.back().points.push_back({*voc, *nox});
      }
    }
    ASSERT_EQ(plot.species.size(), 2u) << name;
    for (const SpeciesPlot& species : plot.species) {
      const DiagramLayout layout = LayOutDiagram(plot, species, {});
      EXPECT_EQ(layout.scene.work.cut, 0u) << name;
      EXPECT_LT(layout.scene.work.spent, labelbudget / 100) << name << " " << species.name;
      EXPECT_EQ(XmlProblem(DiagramSvg(layout, plot, species)), "") << name;
    }
  }
}

// Each zone's name stands where the grid reads that zone, clear of both lines, and each line
// has its own name.
TEST(DiagramSvg, TheZonesNamesLieInTheirZones) {
  DesignDay day;
  DiagramLayout layout = LayOutDiagram(day.plot, day.plot.species.at(0), day.Parts(false));
  ASSERT_FALSE(layout.ridgelines.empty());
  ASSERT_FALSE(layout.equalcutlines.empty());
  int found = 0;
  for (const PlacedLabel& l : layout.scene.labels) {
    if (l.kind != LabelKind::Region) continue;
    ++found;
    for (ScreenPoint c : labelcheck::CornersOf(l.ground)) {
      const DataPoint d = MapToData(layout.frame, c);
      const std::optional<ZoneReading> z = ZoneAt(day.regime.map, d.voc, d.nox);
      ASSERT_TRUE(z) << l.text;
      EXPECT_EQ(ZoneName(z->zone), l.text) << d.voc << " " << d.nox;
    }
  }
  EXPECT_EQ(found, 3);
  for (const char* name : {"ridge line", "equal-cut line"}) {
    EXPECT_TRUE(std::any_of(layout.scene.labels.begin(), layout.scene.labels.end(),
                            [&](const PlacedLabel& l) { return l.text == name; }))
        << name;
  }
}

// The white ground of a label goes under every line, and only its own line has the label's gap:
// a line's clip is the plot area less the grounds of its own labels.
TEST(DiagramSvg, EachGapIsCutInItsOwnLineAlone) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
  std::string svg = DiagramSvg(layout, day.plot, o3);
  const std::size_t grounds = svg.find("<g id=\"label-grounds\"");
  ASSERT_NE(grounds, std::string::npos);
  EXPECT_LT(svg.find("<g id=\"grid-lines\""), grounds);
  EXPECT_LT(grounds, svg.find("<g id=\"isopleths\""));
  for (std::size_t k = 0; k < layout.scene.lines.size(); ++k) {
    std::size_t own = 0;
    for (const PlacedLabel& l : layout.scene.labels) own += l.line == k;
    const std::string id = "gaps-" + std::to_string(k);
    const std::size_t def = svg.find("<clipPath id=\"" + id + "\">");
    if (own == 0) {
      EXPECT_EQ(def, std::string::npos) << k;
      continue;
    }
    ASSERT_NE(def, std::string::npos) << k;
    const std::string clip = svg.substr(def, svg.find("</clipPath>", def) - def);
    EXPECT_EQ(Count(clip, " Z"), own + 1) << k;  // the area and one hole for each own label
    EXPECT_EQ(Count(svg, "url(#" + id + ")"), 1u) << k;
  }
}

// Black on white, the grid lines light grey under everything; a grid line at every tick
// between the ends of the axes.
TEST(DiagramSvg, BlackOnWhiteWithLightGridLinesAtTheTicks) {
  DesignDay day;
  std::string svg = DiagramSvg(day.plot, day.plot.species.at(0), day.Parts(true));
  EXPECT_EQ(XmlProblem(svg), "");
  std::size_t group = svg.find("<g id=\"ridge-line\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_NE(svg.substr(group, svg.find('>', group) - group).find("stroke-dasharray"),
            std::string::npos);
  const std::size_t gridfrom = svg.find("<g id=\"grid-lines\"");
  const std::size_t gridto = svg.find("</g>", gridfrom);
  for (std::string attribute : {" fill=\"", " stroke=\""}) {
    for (std::size_t at = svg.find(attribute); at != std::string::npos;
         at = svg.find(attribute, at + 1)) {
      std::size_t value = at + attribute.size();
      std::string colour = svg.substr(value, svg.find('"', value) - value);
      if (at > gridfrom && at < gridto && attribute == " stroke=\"") {
        EXPECT_EQ(colour, "#d4d4d4");
      } else {
        EXPECT_TRUE(colour == "#000" || colour == "#fff" || colour == "none") << colour;
      }
    }
  }
  // XTIC=4 and YTIC=7 of the fixture: 3 and 6 ticks between the ends.
  EXPECT_EQ(Count(svg.substr(gridfrom, gridto - gridfrom), "<line"), 3u + 6u);
  EXPECT_NE(svg.find("O3 peak isopleths (ppb)"), std::string::npos);
  EXPECT_NE(svg.find(">VOC (ppmC)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">NOx (ppm)</text>"), std::string::npos);
}

// The control path: the base point, the ratio line from the origin through it to the frame,
// the arrow from base to future, and the caption of the requirement.
TEST(DiagramSvg, ControlPathWhereTheEstimatePutsIt) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
  const PlotFrame& f = layout.frame;
  const LabelScene& scene = layout.scene;
  const ScreenPoint base = MapToScreen(f, {1.2, 0.1});
  const ScreenPoint future = MapToScreen(f, {0.7, 0.08});
  const std::vector<ScreenPoint>& ratio = scene.lines.at(layout.ratioline);
  ASSERT_EQ(ratio.size(), 2u);
  EXPECT_NEAR(ratio[0].x, f.left, 1e-9);
  EXPECT_NEAR(ratio[0].y, f.top + f.height, 1e-9);
  // The design day's axes are 2.0 and 0.14: a ratio of 12 leaves them at the top, VOC 1.68.
  EXPECT_NEAR(ratio[1].y, f.top, 1e-9);
  EXPECT_NEAR(ratio[1].x, MapToScreen(f, {1.68, 0.14}).x, 1e-6);
  EXPECT_LT(labelcheck::DistanceToLine(base, ratio), 0.2);
  const std::vector<ScreenPoint>& arrow = scene.lines.at(layout.arrow);
  const double length = std::hypot(future.x - base.x, future.y - base.y);
  EXPECT_NEAR(std::hypot(arrow[0].x - base.x, arrow[0].y - base.y), 6.5, 1e-9);
  EXPECT_NEAR(std::hypot(arrow[1].x - base.x, arrow[1].y - base.y), length - 6.5, 1e-9);
  // The tip on the way to the future point.
  EXPECT_NEAR((arrow[1].x - base.x) * (future.y - base.y),
              (arrow[1].y - base.y) * (future.x - base.x), 1e-6);

  std::string svg = DiagramSvg(layout, day.plot, o3);
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_NE(svg.find(">VOC control requirement 41.7 % for a target of 120 ppb (1-hour)</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"" + SvgNumber(base.x) + "\" cy=\"" + SvgNumber(base.y)),
            std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"" + SvgNumber(future.x) + "\" cy=\"" + SvgNumber(future.y)),
            std::string::npos);
  // The caption takes a line above the frame; the page grows by it.
  EXPECT_EQ(f.top, FrameOf(day.plot).top + captionline);
  EXPECT_NE(svg.find("height=\"" + SvgNumber(pageheight + captionline) + "\""), std::string::npos);
}

TEST(ControlPath, CaptionsAndPointsOutsideTheAxes) {
  PlotFrame frame;
  frame.vocmax = 2.0;
  frame.noxmax = 0.14;
  DravSummary d = DesignDayEstimate();
  ControlPath path = LayOutControlPath(d, frame, "PPM", "D-drav.csv");
  EXPECT_EQ(path.caption, "VOC control requirement 41.7 % for a target of 0.12 ppm (1-hour)");
  EXPECT_EQ(path.basetext, "design 0.2 ppm");
  EXPECT_EQ(path.ratiotext, "VOC/NOx 12");
  EXPECT_TRUE(path.base && path.future);
  EXPECT_TRUE(path.notes.empty());

  d.futurevoc.reset();
  d.requirement.reset();
  d.window = 8.0;
  d.basenox = 0.2;  // above the NOx axis
  d.basevoc = 2.0;  // on the VOC axis's end: inside
  path = LayOutControlPath(d, frame, "PPM", "D-drav.csv");
  EXPECT_EQ(path.caption, "No VOC control requirement was found for a target of 0.12 ppm (8-hour)");
  EXPECT_FALSE(path.base);
  EXPECT_FALSE(path.future);
  ASSERT_EQ(path.notes.size(), 1u);
  EXPECT_EQ(path.notes[0],
            "D-drav.csv: the base point (VOC 2 ppmC, NOx 0.2 ppm) lies outside the axes (VOC to 2 "
            "ppmC, NOx to 0.14 ppm); it is not drawn, nor the arrow from it");
  // The ratio line still runs from the origin to the frame, here its top.
  EXPECT_NEAR(path.ratioend.y, frame.top, 1e-9);

  d = DesignDayEstimate();
  d.futurevoc = 2.5;
  path = LayOutControlPath(d, frame, "PPM", "D-drav.csv");
  EXPECT_TRUE(path.base);
  EXPECT_FALSE(path.future);
  ASSERT_EQ(path.notes.size(), 1u);
  EXPECT_NE(path.notes[0].find("the future point (VOC 2.5 ppmC, NOx 0.08 ppm) lies outside"),
            std::string::npos);
}

// Without a requirement the caption says why, as the estimate's CSV file gives the reason.
TEST(ControlPath, TheCaptionSaysWhyThereIsNoRequirement) {
  const PlotFrame frame = FrameOf(SmallPlot(), DataPoint{2.0, 0.14});
  const std::string start = "No VOC control requirement for a target of 120 ppb (1-hour): ";
  struct Case {
    const char* code;
    std::optional<double> cut;
    std::string caption;
  } cases[] = {
      {"above_90_percent", 93.44, start + "the calculated cut of 93.4 % is above 90 %"},
      {"no_voc_above_target", {}, start + "even with no VOC the peak stays above it"},
      {"search_not_met", {}, start + "the search did not reach it (EXT/TRYS)"},
      {"falling_branch", {}, start + "reached only where more VOC gives less ozone"},
      {"increase_of_100_percent", {}, start + "reached only at a VOC increase of 100 % or more"},
      {"tables_only", {}, start + "tables of changes were asked for instead"},
      {"vocl_simulation", {}, start + "one VOCL simulation was asked for instead"},
      {"", {}, "No VOC control requirement was found for a target of 120 ppb (1-hour)"},
      {"a reason of a later tavro",
       {},
       "No VOC control requirement was found for a target of 120 ppb (1-hour)"},
  };
  for (const Case& c : cases) {
    DravSummary d = DesignDayEstimate();
    d.futurevoc.reset();
    d.requirement.reset();
    d.norequirement = c.code;
    d.calculatedcut = c.cut;
    EXPECT_EQ(LayOutControlPath(d, frame, "PPB", "D-drav.csv").caption, c.caption) << c.code;
  }
}

// The other levers go on a caption line of their own under the VOC requirement, whatever that
// says; a file without them has no such line.
TEST(ControlPath, TheCaptionGivesTheOtherLeversOnALineOfTheirOwn) {
  const PlotFrame frame = FrameOf(SmallPlot(), DataPoint{2.0, 0.14});
  const std::string target = " for a target of 120 ppb (1-hour)";
  struct Case {
    std::optional<double> nox, equal;
    const char *noxcode, *equalcode;
    std::string levers;
  } cases[] = {
      {49.75, 30.2, "", "", "NOx control requirement 49.8 %, equal-percent 30.2 %"},
      {{},
       30.2,
       "rises_first_not_reached",
       "",
       "NOx control requirement none, equal-percent 30.2 %"},
      {{},
       {},
       "already_met",
       "simulation_failed",
       "NOx control requirement none needed, equal-percent none"},
      {{}, {}, "", "", ""},
  };
  for (const Case& c : cases) {
    DravSummary d = DesignDayEstimate();
    d.noxrequirement = c.nox;
    d.equalrequirement = c.equal;
    d.noxnorequirement = c.noxcode;
    d.equalnorequirement = c.equalcode;
    ControlPath path = LayOutControlPath(d, frame, "PPB", "D-drav.csv");
    EXPECT_EQ(path.caption, "VOC control requirement 41.7 %" + target);
    EXPECT_EQ(path.levers, c.levers);
    d.futurevoc.reset();
    d.requirement.reset();
    d.norequirement = "no_voc_above_target";
    path = LayOutControlPath(d, frame, "PPB", "D-drav.csv");
    EXPECT_EQ(path.caption,
              "No VOC control requirement" + target + ": even with no VOC the peak stays above it");
    EXPECT_EQ(path.levers, c.levers);
  }
  // On the page the second line moves the frame down by a line.
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  const double without = LayOutDiagram(day.plot, o3, day.Parts(true)).frame.top;
  day.drav.noxrequirement = 49.75;
  const DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
  EXPECT_GT(layout.frame.top, without);
  EXPECT_NE(DiagramSvg(layout, day.plot, o3).find("id=\"caption-levers\""), std::string::npos);
}

// The base point's label names the boundary the estimate's simulations found it near; where
// the grid reads another zone than they do, it names the boundary between the two and the
// screen is told both.
TEST(DiagramSvg, TheBaseLabelSaysWhenThePointIsNearABoundary) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  const ZoneReading grid = ReadZone(CutChangesAt(day.surface, day.drav.basevoc, day.drav.basenox));
  ASSERT_FALSE(grid.near);
  const std::string gridzone(ZoneName(grid.zone));
  const std::string other = grid.zone == RegimeZone::NoxLimited ? "VOC-limited" : "NOx-limited";
  struct Case {
    std::string regime;
    std::string label;
    bool noted;
  } cases[] = {
      {gridzone, "design 200 ppb", false},
      {"", "design 200 ppb", false},  // an older file: the grid alone, which is clear here
      {"near the ridge line", "design 200 ppb, near the ridge line", false},
      {"near the equal-cut line", "design 200 ppb, near the equal-cut line", false},
      {other, "design 200 ppb, near the equal-cut line", true},
  };
  for (const Case& c : cases) {
    day.drav.regime = c.regime;
    const DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
    ASSERT_TRUE(layout.control);
    EXPECT_EQ(layout.control->basetext, c.label) << c.regime;
    EXPECT_EQ(layout.control->notes.size(), c.noted ? 1u : 0u) << c.regime;
    if (c.noted) {
      EXPECT_NE(layout.control->notes.at(0).find("found the base point " + other +
                                                 ", the grid reads it " + gridzone),
                std::string::npos)
          << layout.control->notes.at(0);
    }
  }
}

// The design and target ozone are written in the units of the diagram's levels; a diagram in
// units that are no mixing ratio keeps the estimate's ppm.
TEST(ControlPath, DesignAndTargetInTheDiagramsUnits) {
  const DravSummary d = DesignDayEstimate();  // design 0.2 ppm, target 0.12 ppm
  struct Case {
    const char* units;
    const char* design;
    const char* target;
  };
  for (const Case& c :
       {Case{"PPB", "design 200 ppb", "120 ppb"}, Case{"ppb", "design 200 ppb", "120 ppb"},
        Case{"PPM", "design 0.2 ppm", "0.12 ppm"}, Case{"PPHM", "design 20 pphm", "12 pphm"},
        Case{"PPT", "design 200000 ppt", "120000 ppt"}, Case{"CMS", "design 0.2 ppm", "0.12 ppm"},
        Case{"ug/m3", "design 0.2 ppm", "0.12 ppm"}}) {
    const ControlPath path = LayOutControlPath(d, PlotFrame{}, c.units, "D-drav.csv");
    EXPECT_EQ(path.basetext, c.design) << c.units;
    EXPECT_EQ(path.caption, std::string("VOC control requirement 41.7 % for a target of ") +
                                c.target + " (1-hour)")
        << c.units;
  }
}

// Levels at the ends of what a number holds draw no infinity or NaN into the picture.
TEST(ControlPath, ExtremeLevelsStayWithinTheNumbersOfThePage) {
  DesignDay day;
  for (double level : {1e-320, 1e-300, 1e300}) {
    day.drav.basevoc = level;
    day.drav.basenox = level;
    day.drav.futurevoc = level;
    day.drav.futurenox = level;
    std::string svg = DiagramSvg(day.plot, day.plot.species.at(0), day.Parts(true));
    EXPECT_EQ(XmlProblem(svg), "") << level;
    EXPECT_EQ(svg.find("inf"), std::string::npos) << level;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << level;
    // Page numbers are plain decimals, never in exponent form.
    for (std::size_t e = svg.find('e'); e != std::string::npos; e = svg.find('e', e + 1)) {
      const bool exponent = e > 0 && std::isdigit(static_cast<unsigned char>(svg[e - 1])) &&
                            e + 1 < svg.size() && (svg[e + 1] == '+' || svg[e + 1] == '-');
      EXPECT_FALSE(exponent) << level << ": " << svg.substr(e - 10, 20);
    }
  }
}

// A level label stands for the target when it rounds to it as the file writes it.
TEST(ControlPath, TargetLevelsInEachUnit) {
  struct Case {
    const char* label;
    const char* units;
    double target;
    bool is;
  } cases[] = {
      {" 120", "PPB", 0.12, true},      {"120", "ppb", 0.12, true},
      {".12", "PPM", 0.12, true},       {"12", "PPHM", 0.12, true},
      {".1", "PPM", 0.12, true},  // ONE's shortened label: it may be 0.12
      {"120000", "PPT", 0.12, true},    {"2.9E+12", "CMS", 0.12, true},
      {" 125", "PPB", 0.12, false},     {"100", "PPB", 0.12, false},
      {".20", "PPM", 0.12, false},      {"120", "ug/m3", 0.12, false},
      {"12O", "PPB", 0.12, false},      {"", "PPB", 0.12, false},
      {" 8.0E-03", "PPM", 0.008, true}, {" 8.0E-03", "PPM", 0.0082, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTargetLevel(c.label, c.units, c.target), c.is)
        << '"' << c.label << "\" " << c.units << " " << c.target;
  EXPECT_EQ(TargetLevelText(0.12, "PPB"), "120");
  EXPECT_EQ(TargetLevelText(0.12, "CMS"), "0.12 ppm");
}

// With the control path the base year's isopleth at the target is drawn heavier, and only it.
TEST(DiagramSvg, TheTargetIsoplethIsDrawnHeavier) {
  DesignDay day;
  const SpeciesPlot& o3 = day.plot.species.at(0);
  const DiagramLayout layout = LayOutDiagram(day.plot, o3, day.Parts(true));
  std::size_t at120 = 0;
  auto is120 = [](const IsoplethLine& line) {
    return line.label.substr(line.label.find_first_not_of(' ')) == "120";
  };
  for (const IsoplethLine& line : o3.lines) at120 += is120(line) ? 1 : 0;
  ASSERT_GT(at120, 0u);
  ASSERT_EQ(layout.targetlines.size(), at120);
  for (std::size_t k : layout.targetlines) EXPECT_TRUE(is120(o3.lines.at(k))) << k;
  const std::string svg = DiagramSvg(layout, day.plot, o3);
  const std::size_t group = svg.find("<g id=\"isopleths\"");
  const std::string isopleths = svg.substr(group, svg.find("</g>", group) - group);
  EXPECT_EQ(Count(isopleths, "stroke-width=\"2.8\""), at120);
  EXPECT_EQ(Count(DiagramSvg(day.plot, o3, day.Parts(false)), "stroke-width=\"2.8\""), 0u);
}

// Lines packed so close that no label has a free place anywhere: the points of the control path
// keep their labels all the same, inside the plot, off each other and off the arrow, and every
// line under them is cut open there; so too when the label search has no budget left at all.
TEST(DiagramSvg, APointLabelStandsOnACrowdedDiagram) {
  PlotFile plot;
  plot.vocaxis = 3.0;
  plot.noxaxis = 0.2;
  plot.options.xmax = 2.0;
  plot.options.ymax = 0.14;
  SpeciesPlot o3{"O3", "PPB", {}};
  constexpr int lines = 130;
  for (int k = 0; k <= lines; ++k) {
    const double nox = 0.14 * k / lines;
    o3.lines.push_back({"", {{0.0, nox}, {1.0, nox + 0.0002}, {2.0, nox}}, 0});
  }
  plot.species.push_back(o3);
  const DravSummary drav = DesignDayEstimate();
  for (std::size_t budget : {labelbudget, std::size_t{0}}) {
    SCOPED_TRACE(budget);
    DiagramParts parts;
    parts.drav = &drav;
    parts.dravname = "D-drav.csv";
    parts.labelbudget = budget;
    const DiagramLayout layout = LayOutDiagram(plot, plot.species[0], parts);
    const LabelScene& scene = layout.scene;
    const PlacedLabel* design = nullptr;
    const PlacedLabel* future = nullptr;
    for (const PlacedLabel& label : scene.labels) {
      if (label.text == "design 200 ppb") design = &label;
      if (label.text == "future year") future = &label;
    }
    ASSERT_NE(design, nullptr);
    ASSERT_NE(future, nullptr);
    EXPECT_FALSE(layout.knockouts.empty());
    // Only the ratio line's label is left out for the budget: the points' stand.
    EXPECT_EQ(scene.work.cut, budget == 0 ? 1u : 0u);
    EXPECT_FALSE(labelcheck::GroundsMeet(design->ground, future->ground));
    const std::string svg = DiagramSvg(layout, plot, plot.species[0]);
    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_NE(svg.find(">future year</text>"), std::string::npos);
    for (const PlacedLabel* label : {design, future}) {
      EXPECT_TRUE(GroundInside(label->ground, scene.area));
      EXPECT_FALSE(labelcheck::LineEnters(scene.lines.at(layout.arrow), label->ground));
      for (std::size_t k = 0; k < layout.isopleths; ++k) {
        if (!labelcheck::LineEnters(scene.lines[k], label->ground)) continue;
        EXPECT_NE(svg.find("clip-path=\"url(#gaps-" + std::to_string(k) + ")\""), std::string::npos)
            << k;
      }
    }
  }
}

TEST(DiagramSvg, LevelAndUnitsTexts) {
  EXPECT_EQ(LevelText(".12"), "0.12");
  EXPECT_EQ(LevelText("-.5"), "-0.5");
  EXPECT_EQ(LevelText("120"), "120");
  EXPECT_EQ(LevelText("1.0E-03"), "1.0E-03");
  EXPECT_EQ(UnitsText("PPB"), "ppb");
  EXPECT_EQ(UnitsText("CMS"), "molecules/cm\u00b3");
  EXPECT_EQ(UnitsText("ug/m3"), "ug/m3");
}

}  // namespace
