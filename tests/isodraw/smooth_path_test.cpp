// The smooth path: through every point, straight for two, closed where the line returns onto
// its start, and without the repeats that would give it no direction.

#include "isodraw/smooth_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "isodraw/svg_text.h"

namespace {

using namespace isodraw;

std::string Pair(ScreenPoint p) {
  return SvgNumber(p.x) + "," + SvgNumber(p.y);
}

TEST(SmoothPath, PassesThroughEveryPointInOrder) {
  std::vector<ScreenPoint> pts = {{100, 400}, {150, 300}, {230, 250}, {400, 240}, {500, 100}};
  std::string d = SmoothPathData(pts);
  EXPECT_EQ(d.rfind("M100,400 C", 0), 0u) << d;
  std::size_t at = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    // Each cubic piece ends on the next point.
    at = d.find(" " + Pair(pts[i]), at);
    ASSERT_NE(at, std::string::npos) << i << ": " << d;
  }
  EXPECT_EQ(d.substr(d.size() - Pair(pts.back()).size()), Pair(pts.back()));
  EXPECT_EQ(std::count(d.begin(), d.end(), 'C'), 4);
}

TEST(SmoothPath, ShortRepeatedAndClosedLines) {
  EXPECT_EQ(SmoothPathData(std::vector<ScreenPoint>{{1, 2}}), "");
  EXPECT_EQ(SmoothPathData(std::vector<ScreenPoint>{{1, 2}, {1, 2}, {5, 6}}), "M1,2 L5,6");
  std::vector<ScreenPoint> circle;
  for (int k = 0; k <= 12; ++k) {
    double a = k * std::acos(-1.0) / 6.0;
    circle.push_back({300 + 100 * std::cos(a), 300 + 100 * std::sin(a)});
  }
  std::string d = SmoothPathData(circle);
  EXPECT_EQ(d.substr(d.size() - 2), " Z");
  // Around a circle the closing piece leaves its start along the tangent, straight down the
  // page: its first control point has the start's x.
  std::size_t first = d.find(" C") + 2;
  EXPECT_EQ(d.substr(first, d.find(',', first) - first), "400");
}

}  // namespace
