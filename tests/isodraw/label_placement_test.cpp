// Label placement on small scenes where the right place is known: clear of other lines and
// labels, on its own line but not where the line comes back through the label.

#include "isodraw/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace isodraw;

std::vector<ScreenPoint> Straight(ScreenPoint a, ScreenPoint b, int pieces = 40) {
  std::vector<ScreenPoint> line;
  for (int i = 0; i <= pieces; ++i) {
    double f = static_cast<double>(i) / pieces;
    line.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
  }
  return line;
}

bool CrossesLine(const Box& box, const std::vector<ScreenPoint>& line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (SegmentCrossesBox(line[i - 1], line[i], box)) return true;
  }
  return false;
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
    std::size_t own = i < 2 ? 0 : 1;
    EXPECT_LT(DistanceToLine(l.centre, scene.lines[own]), 0.5) << i;
    EXPECT_FALSE(CrossesLine(l.box, scene.lines[1 - own])) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(BoxesOverlap(l.box, scene.labels[j].box));
  }
}

TEST(LabelPlacement, NotWhereItsLineComesBackThroughTheLabel) {
  LabelScene scene;
  scene.area = {0, 0, 400, 300};
  // A hairpin whose legs are closer than a label is high: a label on the long leg where the
  // short one runs beside it would hide a piece of that too. The middle of the line is there.
  // (At the turn the line under the label is one piece, which will do.)
  std::vector<ScreenPoint> hairpin = Straight({20, 100}, {300, 100});
  for (ScreenPoint p : Straight({300, 106}, {200, 106})) hairpin.push_back(p);
  scene.lines.push_back(hairpin);
  ASSERT_TRUE(PlaceLabelOnLine(scene, 0, "80", LabelKind::Level));
  const PlacedLabel& l = scene.labels.at(0);
  EXPECT_FALSE(SegmentCrossesBox({200, 100}, {280, 100}, l.box) &&
               SegmentCrossesBox({200, 106}, {280, 106}, l.box))
      << l.centre.x << "," << l.centre.y << " " << l.box.x0 << ".." << l.box.x1;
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
    const Box& b = scene.labels.at(0).box;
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
  for (ScreenPoint corner : {ScreenPoint{l.box.x0, l.box.y0},
                             {l.box.x1, l.box.y0},
                             {l.box.x0, l.box.y1},
                             {l.box.x1, l.box.y1}}) {
    EXPECT_TRUE(above(corner));
  }
  EXPECT_FALSE(CrossesLine(l.box, scene.lines[0]));
  EXPECT_LT(std::hypot(l.centre.x - 100, l.centre.y - 100), 5.0);
  // A region with no room for the text gets no label.
  auto sliver = [](ScreenPoint p) { return p.x < 10.0; };
  EXPECT_FALSE(PlaceLabelInRegion(scene, "NOx-limited", LabelKind::Region, sliver, {5, 150}));
}

}  // namespace
