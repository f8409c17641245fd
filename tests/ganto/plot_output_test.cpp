#include "ganto/plot_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ganto/tension_curve.h"

namespace {

TEST(TensionCurve, InterpolatesAndLeavesWithTheGivenSlopes) {
  // A quarter circle of radius 1 sampled unevenly, and a straight line.
  struct Case {
    std::vector<float> t;  // angles (circle) or positions (line)
    bool circle;
  } cases[] = {{{0.0f, 0.2f, 0.5f, 0.6f, 1.0f, 1.5707964f}, true},
               {{0.0f, 0.3f, 0.35f, 1.0f, 2.5f}, false},
               {{0.0f, 1.0f}, false}};
  for (const Case& k : cases) {
    const int n = static_cast<int>(k.t.size());
    std::vector<float> x(n), y(n), s(n), xp(n), yp(n), temp(n);
    for (int i = 0; i < n; ++i) {
      x[i] = k.circle ? std::cos(k.t[i]) : 0.6f * k.t[i];
      y[i] = k.circle ? std::sin(k.t[i]) : 0.8f * k.t[i];
      s[i] = i == 0 ? 0.0f : s[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    }
    float a1 = k.circle ? std::numbers::pi_v<float> / 2 : std::atan2(0.8f, 0.6f);
    float an = k.circle ? std::numbers::pi_v<float> : a1;
    FitCurveCoordinate(n, s, x, std::cos(a1), std::cos(an), 2.0f, xp, temp);
    FitCurveCoordinate(n, s, y, std::sin(a1), std::sin(an), 2.0f, yp, temp);
    std::int32_t ix = 2, iy = 2;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(EvalCurveCoordinate(s[i], n, s, x, xp, 2.0f, ix), x[i], 1e-5f);
      EXPECT_NEAR(EvalCurveCoordinate(s[i], n, s, y, yp, 2.0f, iy), y[i], 1e-5f);
    }
    const float h = 1e-3f;
    ix = iy = 2;
    float dx = (EvalCurveCoordinate(h, n, s, x, xp, 2.0f, ix) - x[0]) / h;
    float dy = (EvalCurveCoordinate(h, n, s, y, yp, 2.0f, iy) - y[0]) / h;
    EXPECT_NEAR(std::atan2(dy, dx), a1, 0.02f);
    // Between the points the curve keeps to its shape.
    for (float t = 0.0f; t <= s[n - 1]; t += 0.01f) {
      float px = EvalCurveCoordinate(t, n, s, x, xp, 2.0f, ix);
      float py = EvalCurveCoordinate(t, n, s, y, yp, 2.0f, iy);
      if (k.circle) {
        EXPECT_NEAR(std::hypot(px, py), 1.0f, 0.01f) << t;
      } else {
        EXPECT_NEAR(0.8f * px - 0.6f * py, 0.0f, 1e-5f) << t;
      }
    }
  }
}

TEST(TensionCurve, TinyLastChordStaysBetweenItsPoints) {
  const float s[] = {0.0f, 0.3f, 0.6f, 0.6f + 1e-6f};
  const float v[] = {0.0f, 0.3f, 0.6f, 0.6f + 1e-6f};
  float vp[4], temp[4];
  FitCurveCoordinate(4, s, v, 1.0f, 0.0f, 2.0f, vp, temp);
  std::int32_t interval = 2;
  for (float t = 0.0f; t <= s[3]; t += 0.005f) {
    float value = EvalCurveCoordinate(t, 4, s, v, vp, 2.0f, interval);
    EXPECT_GT(value, -0.05f) << t;
    EXPECT_LT(value, 0.65f) << t;
  }
}

// A plot output writing into a string, with the scales of the default ISOP grid.
struct OutputOn {
  std::string text;
  TextOut file{&text};
  PlotOutput out;
  explicit OutputOn(const char* units = "PPB", float factor = 1000.0f, bool one = false) {
    out.plot = &file;
    out.vocscale = 2.0f;
    out.noxscale = 0.14f;
    out.oneplot = one;
    BeginRequest(out, "O3", units, factor);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // The written points (VOC, NOx), lines separated by the 9.9 9.9 record.
  std::vector<std::vector<std::pair<float, float>>> Points() const {
    std::vector<std::vector<std::pair<float, float>>> lines;
    for (const std::string& l : Lines()) {
      if (l.rfind("ISOPLETH", 0) == 0) lines.emplace_back();
      std::istringstream in(l);
      float a = 0.0f, b = 0.0f;
      if (l.rfind(" ", 0) != 0 || !(in >> a >> b) || a == 9.9f) continue;
      lines.back().push_back({a, b});
    }
    return lines;
  }
};

TEST(AddPoint, StraightLineIsOpenedLabelledAndResampled) {
  OutputOn o;
  AddPoint(o.out, 3.0f, 1.0f, penstart, 0.12f);
  for (int j = 2; j <= 11; ++j) AddPoint(o.out, 3.0f, static_cast<float>(j), pennext, 0.12f);
  AddPoint(o.out, 3.0f, 11.0f, penend, 0.12f);
  std::vector<std::string> lines = o.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "BEGIN    O3  ");
  EXPECT_EQ(lines[1], "PPB ");
  EXPECT_EQ(lines[2], "ISOPLETH  120");
  EXPECT_EQ(lines[3], " 0.4 0.0");
  auto points = o.Points();
  ASSERT_EQ(points.size(), 1u);
  // 2.5 plot units: the start, 61 samples 0.04 apart and the end point.
  ASSERT_EQ(points[0].size(), 63u);
  for (std::size_t k = 1; k < points[0].size(); ++k) {
    EXPECT_NEAR(points[0][k].first, 0.4f, 1e-6f);
    float step = (points[0][k].second - points[0][k - 1].second) / (0.14f * 0.4f);
    EXPECT_NEAR(step, k + 1 < points[0].size() ? 0.04f : 0.06f, 1e-4f) << k;
  }
  EXPECT_EQ(points[0].back().second, 0.14f);  // NOx at its full scale is written
}

TEST(AddPoint, DropsPointsCloserThanTheSpacingInBothDirections) {
  struct Case {
    float dx, dy;
    std::int32_t n;
  } cases[] = {{0.19f, 0.19f, 1}, {0.21f, 0.0f, 2}, {0.0f, -0.21f, 2}, {-0.19f, 0.1f, 1}};
  for (const Case& k : cases) {
    OutputOn o;
    AddPoint(o.out, 5.0f, 5.0f, penstart, 0.1f);
    AddPoint(o.out, 5.0f + k.dx, 5.0f + k.dy, pennext, 0.1f);
    EXPECT_EQ(o.out.n, k.n) << k.dx << " " << k.dy;
  }
}

// Points on a circle around (6, 6) of the given radius in grid steps, count of them, closing
// on the first one when closed.
void Circle(PlotOutput& out, int count, float radius, bool closed, float turn = 1.0f) {
  for (int k = 0; k <= count; ++k) {
    if (k == count && !closed) break;
    float a = turn * 2.0f * std::numbers::pi_v<float> * static_cast<float>(k % count) /
              static_cast<float>(count);
    AddPoint(out, 6.0f + radius * std::cos(a), 6.0f + radius * std::sin(a),
             k == 0 ? penstart : pennext, 0.1f);
  }
}

TEST(AddPoint, FullBufferStartsAContinuationWithTheSlopeItEnded) {
  OutputOn o;
  Circle(o.out, 40, 4.0f, false, 0.6f);
  EXPECT_EQ(o.out.stretches, 2);
  EXPECT_EQ(o.out.type, Stretch::Open);
  float ended = o.out.endangle;
  AddPoint(o.out, 0.0f, 0.0f, penbreak, 0.1f);
  EXPECT_EQ(o.out.type, Stretch::OpenContinued);
  EXPECT_EQ(o.out.startangle, ended);
  // The two stretches join without a corner: the written curve is one smooth arc.
  auto points = o.Points();
  ASSERT_EQ(points.size(), 1u);
  for (const auto& [voc, nox] : points[0]) {
    float gx = voc / (2.0f * 0.4f) / 0.25f + 1.0f, gy = nox / (0.14f * 0.4f) / 0.25f + 1.0f;
    EXPECT_NEAR(std::hypot(gx - 6.0f, gy - 6.0f), 4.0f, 0.02f) << gx << " " << gy;
  }
}

TEST(AddPoint, ClosedLinesCloseSmoothlyOnTheirFirstPoint) {
  struct Case {
    int count;
    Stretch type;
  } cases[] = {{20, Stretch::Closed}, {50, Stretch::ClosedContinued}};
  for (const Case& k : cases) {
    OutputOn o;
    Circle(o.out, k.count, 3.0f, true);
    AddPoint(o.out, 6.0f + 3.0f, 6.0f, penend, 0.1f);
    EXPECT_EQ(o.out.type, k.type);
    // The tangent of the circle, turning anticlockwise, where it starts and closes.
    EXPECT_NEAR(o.out.firstangle, std::numbers::pi_v<float> / 2, 0.01f);
    EXPECT_EQ(o.out.endangle, o.out.firstangle);
    if (k.type == Stretch::Closed) {
      EXPECT_EQ(o.out.startangle, o.out.endangle);
    }
    auto points = o.Points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].front(), points[0].back());
    for (const auto& [voc, nox] : points[0]) {
      float gx = voc / 0.2f + 1.0f, gy = nox / 0.014f + 1.0f;
      EXPECT_NEAR(std::hypot(gx - 6.0f, gy - 6.0f), 3.0f, 0.02f) << gx << " " << gy;
    }
  }
}

TEST(AddPoint, LabelsFollowTheLevelInTheRequestsUnits) {
  struct Case {
    float v;
    const char* without_one;
    const char* with_one;
  } cases[] = {
      {0.005f, "ISOPLETH  5.0E-03", "ISOPLETH  5.E-03"},
      {0.05f, "ISOPLETH .050", "ISOPLETH .05"},
      {0.12f, "ISOPLETH .12", "ISOPLETH .1"},
      {5.0f, "ISOPLETH 5.0", "ISOPLETH    5"},
      {9.9f, "ISOPLETH   10", "ISOPLETH   10"},
      {120.0f, "ISOPLETH  120", "ISOPLETH  120"},
      {12000.0f, "ISOPLETH  1.2E+04", "ISOPLETH   1.E+04"},
  };
  for (const Case& k : cases) {
    for (bool one : {false, true}) {
      OutputOn o("PPM", 1.0f, one);
      AddPoint(o.out, 2.0f, 2.0f, penstart, k.v);
      auto lines = o.Lines();
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[2], one ? k.with_one : k.without_one) << k.v;
    }
  }
  // The level is in ppm; the label shows it in the request's units.
  OutputOn ppb;
  AddPoint(ppb.out, 2.0f, 2.0f, penstart, 120.0f / 1000.0f);
  EXPECT_EQ(ppb.Lines()[2], "ISOPLETH  120");
}

TEST(AddPoint, LinesOfARequestAreSeparatedAndOpenedInsideTheDiagram) {
  OutputOn o;
  // The first point lies on the left edge beyond the grid (VOC below 0): not written, so the
  // line's opening records wait for the next point inside. A line of two points is written as
  // they are, its first point once more.
  AddPoint(o.out, 0.5f, 4.0f, penstart, 0.1f);
  AddPoint(o.out, 2.0f, 4.0f, pennext, 0.1f);
  AddPoint(o.out, 2.0f, 4.0f, penend, 0.1f);
  AddPoint(o.out, 2.0f, 2.0f, penstart, 0.2f);
  AddPoint(o.out, 2.0f, 3.0f, pennext, 0.2f);
  AddPoint(o.out, 2.0f, 3.0f, penend, 0.2f);
  std::vector<std::string> expected = {"BEGIN    O3  ",    "PPB ",       "ISOPLETH  100",
                                       " 0.2 0.042000003", " 9.9 9.9",   "ISOPLETH  200",
                                       " 0.2 0.014",       " 0.2 0.014", " 0.2 0.028"};
  EXPECT_EQ(o.Lines(), expected);
}

// A point on the right or the top edge of the grid is written on that edge, whatever the
// rounding of the scale does to it (NOx 0.062 and 0.11 come out one step above their scale);
// a point beyond an edge is not written.
TEST(AddPoint, PointsOnTheRightAndTopEdgesAreWrittenOnThem) {
  struct Case {
    float vocscale, noxscale;
    float x, y;
    bool written;
  } cases[] = {
      {2.0f, 0.14f, 11.0f, 4.0f, true},   {2.0f, 0.062f, 4.0f, 11.0f, true},
      {2.0f, 0.11f, 11.0f, 11.0f, true},  {1.7f, 0.28f, 11.0f, 1.0f, true},
      {2.0f, 0.14f, 11.01f, 4.0f, false}, {2.0f, 0.062f, 4.0f, 11.01f, false},
      {2.0f, 0.14f, 1.0f, 0.99f, false},
  };
  for (const Case& k : cases) {
    OutputOn o;
    o.out.vocscale = k.vocscale;
    o.out.noxscale = k.noxscale;
    AddPoint(o.out, k.x, k.y, penstart, 0.1f);
    auto points = o.Points();
    ASSERT_EQ(points.size(), k.written ? 1u : 0u) << k.x << " " << k.y;
    if (!k.written) continue;
    ASSERT_EQ(points[0].size(), 1u);
    const auto [voc, nox] = points[0][0];
    if (k.x == 11.0f) {
      EXPECT_EQ(voc, k.vocscale);
    }
    if (k.y == 11.0f) {
      EXPECT_EQ(nox, k.noxscale);
    }
  }
}

TEST(AddPoint, BreakEndsTheStretchButNotTheLine) {
  OutputOn o;
  AddPoint(o.out, 2.0f, 1.0f, penstart, 0.1f);
  for (int j = 2; j <= 5; ++j) AddPoint(o.out, 2.0f, static_cast<float>(j), pennext, 0.1f);
  AddPoint(o.out, 0.0f, 0.0f, penbreak, 0.1f);
  EXPECT_EQ(o.out.n, 0);
  for (int j = 7; j <= 9; ++j) AddPoint(o.out, 3.0f, static_cast<float>(j), pennext, 0.1f);
  AddPoint(o.out, 3.0f, 9.0f, penend, 0.1f);
  auto points = o.Points();
  ASSERT_EQ(points.size(), 1u);  // one label, no separator
  EXPECT_EQ(o.text.find("9.9"), std::string::npos);
  EXPECT_EQ(points[0].back(), std::make_pair(0.4f, 0.112f));
  // A break with at most one point buffered drops that point.
  OutputOn single;
  AddPoint(single.out, 2.0f, 1.0f, penstart, 0.1f);
  AddPoint(single.out, 0.0f, 0.0f, penbreak, 0.1f);
  EXPECT_EQ(single.out.n, 0);
  EXPECT_EQ(single.Points()[0].size(), 1u);
}

}  // namespace
