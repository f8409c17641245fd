// The diagram: every point of a line drawn where the axes put it, the labels of the realistic
// fixture each on its own line and clear of the others, the ridge's regions on their sides,
// and a well-formed document whatever the title holds.

#include "isodraw/diagram_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "isodraw/grid_file.h"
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

double DistanceToLine(ScreenPoint p, const std::vector<ScreenPoint>& line) {
  double best = 1e9;
  for (std::size_t i = 1; i < line.size(); ++i) {
    ScreenPoint a = line[i - 1];
    ScreenPoint b = line[i];
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

bool Crosses(const Box& box, const std::vector<ScreenPoint>& line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (SegmentCrossesBox(line[i - 1], line[i], box)) return true;
  }
  return false;
}

TEST(DiagramSvg, EveryPointIsDrawnAtItsAxisPosition) {
  PlotFile plot = SmallPlot();
  std::string svg = DiagramSvg(plot, plot.species[0], nullptr);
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
  std::string svg = DiagramSvg(plot, plot.species[0], nullptr);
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

TEST(DiagramSvg, LabelsOfTheDesignDayAreOnTheirLinesAndClearOfEverythingElse) {
  PlotFile plot = ReadPlotFile(data + "design_day.prn");
  IsoGrid grid = ReadGridFile(data + "design_day.iso");
  const SpeciesPlot& o3 = plot.species.at(0);
  RidgeLine ridge = FindRidgeLine(grid, FindGridSpecies(grid, o3.name));
  DiagramLayout layout = LayOutDiagram(plot, o3, &ridge);
  const LabelScene& scene = layout.scene;
  ASSERT_EQ(layout.isopleths, 10u);
  ASSERT_EQ(layout.ridgelines.size(), 1u);
  const std::vector<ScreenPoint>& ridgeline = scene.lines.at(layout.ridgelines[0]);

  // Ten level labels in the order of the lines, the ridge's label, the two region names.
  ASSERT_EQ(scene.labels.size(), 13u);
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const PlacedLabel& l = scene.labels[i];
    EXPECT_GE(l.box.x0, scene.area.x0);
    EXPECT_LE(l.box.x1, scene.area.x1);
    EXPECT_GE(l.box.y0, scene.area.y0);
    EXPECT_LE(l.box.y1, scene.area.y1);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(BoxesOverlap(l.box, scene.labels[j].box)) << l.text << " " << j;
    std::size_t own = i < layout.isopleths ? i : layout.ridgelines[0];
    if (i < layout.isopleths) {
      EXPECT_EQ(l.text, LevelText(o3.lines[i].label));
    }
    if (l.kind != LabelKind::Region) {
      EXPECT_LT(DistanceToLine(l.centre, scene.lines[own]), 1.0) << l.text;
    }
    for (std::size_t k = 0; k < scene.lines.size(); ++k) {
      if (k == own && l.kind != LabelKind::Region) continue;
      EXPECT_FALSE(Crosses(l.box, scene.lines[k])) << l.text << " crosses line " << k;
    }
  }
  EXPECT_EQ(scene.labels[10].text, "ridge line");
  // VOC-limited air has more NOx than the ridge at the same VOC: it is above the ridge.
  auto ridge_y = [&](double x) {
    for (std::size_t k = 1; k < ridgeline.size(); ++k) {
      if (x <= ridgeline[k].x)
        return ridgeline[k - 1].y + (x - ridgeline[k - 1].x) /
                                        (ridgeline[k].x - ridgeline[k - 1].x) *
                                        (ridgeline[k].y - ridgeline[k - 1].y);
    }
    return ridgeline.back().y;
  };
  const PlacedLabel& voc = scene.labels[11];
  const PlacedLabel& nox = scene.labels[12];
  EXPECT_EQ(voc.text, "VOC-limited");
  EXPECT_EQ(nox.text, "NOx-limited");
  EXPECT_LT(voc.box.y1, ridge_y(voc.box.x0));
  EXPECT_GT(nox.box.y0, ridge_y(nox.box.x1));
}

TEST(DiagramSvg, RidgeIsDashedAndBlackAsEveryLine) {
  PlotFile plot = ReadPlotFile(data + "design_day.prn");
  IsoGrid grid = ReadGridFile(data + "design_day.iso");
  RidgeLine ridge = FindRidgeLine(grid, 1);
  std::string svg = DiagramSvg(plot, plot.species.at(0), &ridge);
  EXPECT_EQ(XmlProblem(svg), "");
  std::size_t group = svg.find("<g id=\"ridge-line\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_NE(svg.substr(group, svg.find('>', group) - group).find("stroke-dasharray"),
            std::string::npos);
  // Nothing but black and white: the lines are told apart by their labels and dashes.
  for (std::string attribute : {" fill=\"", " stroke=\""}) {
    for (std::size_t at = svg.find(attribute); at != std::string::npos;
         at = svg.find(attribute, at + 1)) {
      std::size_t value = at + attribute.size();
      std::string colour = svg.substr(value, svg.find('"', value) - value);
      EXPECT_TRUE(colour == "#000" || colour == "#fff" || colour == "none") << colour;
    }
  }
  EXPECT_NE(svg.find("O3 peak isopleths (ppb)"), std::string::npos);
  EXPECT_NE(svg.find(">VOC (ppmC)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">NOx (ppm)</text>"), std::string::npos);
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
