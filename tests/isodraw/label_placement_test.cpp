// Label placement on small scenes where the right place is known: on its own line and turned
// with it, clear of other lines and labels, not where the line comes back through the label,
// and nowhere when there is no such place.

#include "isodraw/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "isodraw/label_geometry.h"
#include "isodraw/line_arcs.h"

namespace {

using namespace isodraw;
using labelcheck::DistanceToLine;
using labelcheck::GroundsMeet;
using labelcheck::LineEnters;

std::vector<ScreenPoint> Straight(ScreenPoint a, ScreenPoint b, int pieces = 40) {
  std::vector<ScreenPoint> line;
  for (int i = 0; i <= pieces; ++i) {
    double f = static_cast<double>(i) / pieces;
    line.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
  }
  return line;
}

// Every label clear of every line but its own and of every other label.
void ExpectClear(const LabelScene& scene) {
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const PlacedLabel& l = scene.labels[i];
    for (std::size_t k = 0; k < scene.lines.size(); ++k) {
      if (k == l.line) continue;
      EXPECT_FALSE(LineEnters(scene.lines[k], l.ground)) << l.text << " " << k;
    }
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(GroundsMeet(l.ground, scene.labels[j].ground)) << l.text << " " << j;
  }
}

TEST(LabelPlacement, SegmentAgainstBox) {
  const Box box{10, 10, 20, 20};
  struct Case {
    ScreenPoint a, b;
    bool crosses;
  };
  const Case cases[] = {
      {{12, 12}, {18, 18}, true},  // inside
      {{0, 15}, {30, 15}, true},   // through, horizontal
      {{15, 0}, {15, 30}, true},   // through, vertical
      {{0, 0}, {30, 30}, true},    // through the corners
      {{0, 15}, {9, 15}, false},   // stops short
      {{0, 25}, {30, 25}, false},  // passes below
      {{0, 12}, {12, 0}, false},   // cuts past a corner
      {{21, 0}, {21, 30}, false},  // beside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentCrossesBox(c.a, c.b, box), c.crosses) << c.a.x << "," << c.a.y;
    EXPECT_EQ(SegmentCrossesBox(c.b, c.a, box), c.crosses) << c.b.x << "," << c.b.y;
  }
}

// A turned ground against segments and against another ground, as the tests' own point-by-point
// look sees them.
TEST(LabelPlacement, TurnedGroundsAgainstSegmentsAndEachOther) {
  const double c45 = std::sqrt(0.5);
  const Ground turned{{50, 50}, 20, 5, c45, -c45};  // rising to the right at 45 degrees
  struct Case {
    ScreenPoint a, b;
  };
  const Case segments[] = {
      {{30, 30}, {70, 70}}, {{0, 50}, {100, 50}}, {{35, 35}, {40, 30}}, {{60, 30}, {70, 40}},
      {{30, 70}, {30, 80}}, {{62, 38}, {63, 37}}, {{45, 45}, {55, 55}}, {{0, 0}, {100, 0}},
  };
  for (const Case& c : segments) {
    EXPECT_EQ(SegmentCrossesGround(c.a, c.b, turned), LineEnters({c.a, c.b}, turned))
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
  }
  const Ground others[] = {
      {{50, 50}, 3, 3, 1, 0}, {{70, 30}, 5, 5, 1, 0},      {{75, 55}, 5, 5, 1, 0},
      {{35, 65}, 6, 2, 0, 1}, {{50, 65}, 20, 5, c45, c45}, {{66, 66}, 10, 3, c45, -c45},
  };
  for (const Ground& g : others) {
    EXPECT_EQ(GroundsOverlap(turned, g), GroundsMeet(turned, g)) << g.centre.x << "," << g.centre.y;
    EXPECT_EQ(GroundsOverlap(g, turned), GroundsMeet(turned, g)) << g.centre.x << "," << g.centre.y;
  }
}

TEST(LabelPlacement, OnItsLineClearOfCrossingLinesAndOtherLabels) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  scene.lines.push_back(Straight({20, 150}, {380, 150}));
  // A line across the middle of the first, where a label would best sit.
  scene.lines.push_back(Straight({200, 20}, {200, 280}));
  ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level));
  ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level));
  ASSERT_TRUE(PlaceLabelOnLine(scene, 1, "140", LabelKind::Level));
  ASSERT_EQ(scene.labels.size(), 3u);
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const PlacedLabel& l = scene.labels[i];
    EXPECT_EQ(l.line, i < 2 ? 0u : 1u);
    EXPECT_LT(DistanceToLine(l.ground.centre, scene.lines[l.line]), 0.5) << i;
  }
  // The vertical line's label reads upwards.
  EXPECT_NEAR(scene.labels[2].ground.sine, -1.0, 1e-9);
  ExpectClear(scene);
}

// A text along a line is turned by at most a quarter turn either way, whichever way the line
// runs: past the vertical it would read upside down. Page y runs downwards, so a negative
// turn reads upwards.
TEST(LabelPlacement, TextsAlongLinesAreTurnedWithinAQuarterTurn) {
  struct Case {
    double dx, dy;   // the line's direction on the page
    double degrees;  // the text's turn
  };
  const double d = 180.0 / std::acos(-1.0);
  const double steep = std::atan2(1.0, 0.18) * d;  // the example's NO2 "80": 79.8 degrees
  for (const Case& c :
       {Case{1, 0, 0}, Case{-1, 0, 0}, Case{1, 1, 45}, Case{-1, -1, 45}, Case{1, -1, -45},
        Case{-1, 1, -45}, Case{0.18, 1, steep}, Case{-0.18, -1, steep}, Case{0.18, -1, -steep},
        Case{-0.18, 1, -steep}, Case{0, 1, -90}, Case{0, -1, -90}, Case{-1e-12, 1, -90},
        Case{1e-12, 1, 90}, Case{-3, -0.01, std::atan2(0.01, 3.0) * d}, Case{0, 0, 0}}) {
    const TextTurn t = ReadableTurn(c.dx, c.dy);
    const double degrees = std::atan2(t.sine, t.cosine) * d;
    EXPECT_NEAR(degrees, c.degrees, 1e-6) << c.dx << "," << c.dy;
    EXPECT_NEAR(std::hypot(t.cosine, t.sine), 1.0, 1e-12) << c.dx << "," << c.dy;
    EXPECT_GE(degrees, -90.0);
    EXPECT_LE(degrees, 90.0);
  }
}

// Sloping lines closer together than an upright label is wide: each gets its label, turned
// along it, where an upright one would cross the neighbours.
TEST(LabelPlacement, PackedSlopingLinesEachGetALabelAlongThem) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  for (int k = 0; k < 5; ++k) {
    const double x = 100.0 + 16.0 * k;
    scene.lines.push_back(Straight({x, 290}, {x + 200, 10}));
  }
  for (std::size_t k = 0; k < 5; ++k) {
    ASSERT_TRUE(PlaceLabelOnLine(scene, k, "180", LabelKind::Level)) << k;
    const Ground& g = scene.labels.back().ground;
    // Along the line, which rises 280 for 200 across.
    EXPECT_NEAR(std::atan2(g.sine, g.cosine), std::atan2(-280.0, 200.0), 0.01) << k;
  }
  ExpectClear(scene);
  // An upright label anywhere on the middle line would meet a neighbour.
  for (ScreenPoint p : scene.lines[2]) {
    const Ground upright = LabelGround(p, "180", LabelKind::Level);
    EXPECT_TRUE(LineEnters(scene.lines[1], upright) || LineEnters(scene.lines[3], upright) ||
                !Inside(Bounds(upright), scene.area));
  }
}

// Where every place on a line lies across another line, the line gets no label there: the old
// way of taking the place with the fewest crossings cut the other line's gap.
TEST(LabelPlacement, NoLabelWhereEveryPlaceCrossesAnotherLine) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  scene.lines.push_back(Straight({100, 150}, {300, 150}));
  scene.lines.push_back(Straight({100, 154}, {300, 154}));  // 4 pixels under it
  EXPECT_FALSE(PlaceLabelOnLine(scene, 0, "100", LabelKind::Level));
  EXPECT_TRUE(scene.labels.empty());
  // Beside the pair there is room, nearer the first line than the second.
  ASSERT_TRUE(PlaceLabelBesideLine(scene, 0, "100", LabelKind::Level));
  const PlacedLabel& l = scene.labels.at(0);
  EXPECT_EQ(l.line, noline);
  EXPECT_LT(l.ground.centre.y, 150.0);
  ExpectClear(scene);
}

TEST(LabelPlacement, NotWhereItsLineComesBackThroughTheLabel) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  // A hairpin whose legs are closer than a label is high: a label on the long leg where the
  // short one runs beside it would hide a piece of that too. The middle of the line is there.
  std::vector<ScreenPoint> hairpin = Straight({20, 100}, {300, 100});
  for (ScreenPoint p : Straight({300, 106}, {200, 106})) hairpin.push_back(p);
  scene.lines.push_back(hairpin);
  ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "80", LabelKind::Level));
  const Ground& g = scene.labels.at(0).ground;
  EXPECT_FALSE(LineEnters(Straight({200, 100}, {280, 100}), g) &&
               LineEnters(Straight({200, 106}, {280, 106}), g))
      << g.centre.x << "," << g.centre.y;
}

// Within a stretch of its line only, and there in its middle.
TEST(LabelPlacement, WithinTheStretchItIsGiven) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  scene.lines.push_back(Straight({20, 150}, {380, 150}));
  ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level, ArcRange{200.0, 360.0}));
  EXPECT_NEAR(scene.labels.at(0).ground.centre.x, 20.0 + 280.0, 3.0);
  EXPECT_FALSE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level, ArcRange{0.0, 20.0}));
}

// A line may run off the diagram, as far out as its file says: the label still goes on the part
// inside, and a label too wide for the area goes nowhere.
TEST(LabelPlacement, OnlyWhereTheLineIsInsideTheArea) {
  for (double far : {1e4, 1e200}) {
    LabelScene scene;
    scene.area = {0, 0, 400, 300};
    std::vector<ScreenPoint> out_and_back{{20, 150}, {far, 150}, {far, 100}, {380, 100}};
    for (ScreenPoint p : Straight({380, 100}, {200, 100})) out_and_back.push_back(p);
    scene.lines.push_back(out_and_back);
    ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level)) << far;
    const Box b = Bounds(scene.labels.at(0).ground);
    EXPECT_TRUE(b.x0 >= 0 && b.x1 <= 400 && b.y0 >= 0 && b.y1 <= 300) << far;
    EXPECT_FALSE(PlaceLabelOnLine(scene, 0, std::string(100, '8'), LabelKind::Level)) << far;
  }
}

TEST(LabelPlacement, InItsRegionNearestThePreferredPlace) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  scene.lines.push_back(Straight({0, 300}, {400, 0}));  // the divide
  auto above = [](ScreenPoint p) { return p.y < 300.0 - 0.75 * p.x - 3.0; };
  ASSERT_TRUE(PlaceLabelInRegion(scene, "VOC-limited", LabelKind::Region, above, {100, 100}));
  const PlacedLabel& l = scene.labels.at(0);
  for (ScreenPoint corner : labelcheck::CornersOf(l.ground)) EXPECT_TRUE(above(corner));
  EXPECT_FALSE(LineEnters(scene.lines[0], l.ground));
  EXPECT_LT(std::hypot(l.ground.centre.x - 100, l.ground.centre.y - 100), 5.0);
  // A region with no room for the text gets no label.
  auto sliver = [](ScreenPoint p) { return p.x < 10.0; };
  EXPECT_FALSE(PlaceLabelInRegion(scene, "NOx-limited", LabelKind::Region, sliver, {5, 150}));
}

TEST(LabelPlacement, NearAPointInTheNearestFreePlace) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  // Lines above and to the right of the point leave it room below and to the left.
  scene.lines.push_back(Straight({0, 140}, {400, 140}));
  scene.lines.push_back(Straight({210, 0}, {210, 300}));
  ASSERT_TRUE(PlaceLabelNear(scene, {200, 150}, "design 0.25 ppm", LabelKind::Point, 100.0));
  const Ground& g = scene.labels.at(0).ground;
  EXPECT_EQ(g.sine, 0.0);
  EXPECT_LT(std::hypot(g.centre.x - 200, g.centre.y - 150), 60.0);
  ExpectClear(scene);
  // None within reach.
  EXPECT_FALSE(PlaceLabelNear(scene, {205, 145}, "future year", LabelKind::Point, 10.0));
}

// A line that runs far off the page, as one with a number gone wrong in its file does, is
// searched only where it is near the area: the walk beside it once went along its whole length
// in steps of a few pixels, for minutes.
TEST(LabelPlacement, ALineFarOffThePageIsSearchedOnlyNearTheArea) {
  for (double far : {1e4, 1e11}) {
    LabelScene scene;
    scene.area = {0, 0, 400, 300};
    std::vector<ScreenPoint> out_and_back = Straight({20, 150}, {380, 150});
    for (ScreenPoint p : {ScreenPoint{far, 150}, ScreenPoint{far, 100}, ScreenPoint{380, 100}})
      out_and_back.push_back(p);
    scene.lines.push_back(out_and_back);
    // A line just under the first everywhere inside, so that no label fits on it.
    scene.lines.push_back(Straight({20, 154}, {380, 154}));
    EXPECT_FALSE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level)) << far;
    ASSERT_TRUE(PlaceLabelBesideLine(scene, 0, "120", LabelKind::Level)) << far;
    EXPECT_EQ(scene.work.cut, 0u);
    EXPECT_LT(scene.work.spent, labelbudget / 100) << far;
    ExpectClear(scene);
  }
}

// The searches stop where the budget is spent and their labels are left out, counted: a
// search the budget cut short places nothing, and after it nothing more is tried.
TEST(LabelPlacement, ASearchThatSpendsTheBudgetPlacesNothing) {
  auto scene_of = [](std::size_t budget) {
    LabelScene scene;
    scene.area = {0, 0, 400, 300};
    scene.work.budget = budget;
    for (int k = 0; k < 5; ++k)
      scene.lines.push_back(Straight({20, 40.0 + 50 * k}, {380, 60.0 + 50 * k}));
    return scene;
  };
  LabelScene full = scene_of(labelbudget);
  ASSERT_TRUE(PlaceLabelOnLine(full, 0, "120", LabelKind::Level));
  const std::size_t needs = full.work.spent;
  ASSERT_GT(needs, 100u);

  LabelScene scene = scene_of(needs / 2);
  EXPECT_FALSE(PlaceLabelOnLine(scene, 0, "120", LabelKind::Level));
  EXPECT_TRUE(scene.labels.empty());
  EXPECT_EQ(scene.work.cut, 1u);
  // Past the budget by no more than the tests of the place that spent it.
  EXPECT_GE(scene.work.spent, needs / 2);
  EXPECT_LT(scene.work.spent, needs / 2 + 200);
  const std::size_t spent = scene.work.spent;
  std::vector<ScreenPoint> leader;
  EXPECT_FALSE(PlaceLabelBesideLine(scene, 1, "140", LabelKind::Level));
  EXPECT_FALSE(PlaceLabelNear(scene, {200, 150}, "future year", LabelKind::Point, 40.0));
  EXPECT_FALSE(
      PlaceLabelWithLeader(scene, {200, 150}, "design", LabelKind::Point, 200.0, 5.0, leader));
  EXPECT_FALSE(PlaceLabelInRegion(scene, "VOC-limited", LabelKind::Region,
                                  [](ScreenPoint) { return true; }, {200, 150}));
  EXPECT_EQ(scene.work.cut, 5u);
  EXPECT_LT(scene.work.spent - spent, 20u);
}

// Lines every which way, crossing each other and the frame: the places are looked for among
// the pieces of lines near them only, and every label found is clear of every line but its
// own and of every other label, as a look at all of them shows.
TEST(LabelPlacement, ClearOfEverythingOnATangledScene) {
  std::mt19937 random(24);
  std::uniform_real_distribution<double> x(-100.0, 500.0);
  std::uniform_real_distribution<double> y(-100.0, 400.0);
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  for (int k = 0; k < 40; ++k) {
    std::vector<ScreenPoint> line;
    const int points = 1 + k % 7;
    for (int i = 0; i < points; ++i) line.push_back({x(random), y(random)});
    scene.lines.push_back(line);
  }
  std::size_t placed = 0;
  for (std::size_t k = 0; k < scene.lines.size(); ++k) {
    if (PlaceLabelOnLine(scene, k, "80", LabelKind::Level)) ++placed;
    if (PlaceLabelBesideLine(scene, k, "100", LabelKind::Level)) ++placed;
  }
  std::vector<ScreenPoint> leader;
  for (ScreenPoint p : {ScreenPoint{100, 100}, ScreenPoint{300, 200}}) {
    if (PlaceLabelNear(scene, p, "future year", LabelKind::Point, 40.0)) ++placed;
    if (PlaceLabelWithLeader(scene, p, "design 0.2 ppm", LabelKind::Point, 220.0, 5.0, leader))
      ++placed;
  }
  if (PlaceLabelInRegion(scene, "VOC-limited", LabelKind::Region,
                         [](ScreenPoint p) { return p.x < 200; }, {100, 150}))
    ++placed;
  EXPECT_GT(placed, 10u);
  EXPECT_EQ(scene.work.cut, 0u);
  ExpectClear(scene);
}

// The branches of a line: an L turns at its knee into two, a gentle curve and a closed loop
// stay one, and a line that leaves the area and comes back is two pieces.
TEST(LineBranches, KneesAndPiecesDivideALine) {
  const Box area{0, 0, 400, 300};
  std::vector<ScreenPoint> ell = Straight({380, 280}, {60, 280});
  for (ScreenPoint p : Straight({60, 279}, {200, 20})) ell.push_back(p);
  std::vector<ScreenPoint> gentle;
  std::vector<ScreenPoint> loop;
  for (int k = 0; k <= 60; ++k) {
    const double a = k / 60.0;
    gentle.push_back({20 + 360 * a, 200 - 60 * std::sin(a * 3.14159)});
    loop.push_back({200 + 80 * std::cos(a * 6.2831853), 150 + 80 * std::sin(a * 6.2831853)});
  }
  loop.back() = loop.front();
  std::vector<ScreenPoint> outandback = Straight({20, 150}, {600, 150});
  for (ScreenPoint p : Straight({600, 100}, {20, 100})) outandback.push_back(p);

  const std::vector<ArcRange> l = Branches(ell, area);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_NEAR(l[0].to, 320.0, 4.0);  // the knee
  EXPECT_EQ(Branches(gentle, area).size(), 1u);
  EXPECT_EQ(Branches(loop, area).size(), 1u);
  const std::vector<ArcRange> pieces = Branches(outandback, area);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].to, 380.0, 1e-6);
  EXPECT_NEAR(pieces[1].from, 580.0 + 50.0 + 200.0, 1e-6);
}

}  // namespace
