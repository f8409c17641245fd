#include "spline/tension_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A fitted spline on tables of exactly n entries, so that the sanitizer build catches a read or
// write past the last point.
struct Spline {
  std::vector<float> x, y, yp, temp;
  float sigma;
  SplineCursor cursor;

  Spline(std::vector<float> xs, std::vector<float> ys, float s, float slp1 = 0.0f,
         float slpn = 0.0f, SplineSlopeEcho* echo = nullptr)
      : x(std::move(xs)), y(std::move(ys)), yp(x.size(), 7.0f), temp(x.size()), sigma(s) {
    FitTensionSpline(N(), x, y, slp1, slpn, yp, temp, sigma, echo);
  }
  std::int32_t N() const { return static_cast<std::int32_t>(x.size()); }

  // The value at t with a search from the first interval; flag receives the returned flag.
  float At(float t, std::int32_t& flag) {
    flag = 1;
    return EvalTensionSpline(t, N(), x, y, yp, sigma, flag, cursor);
  }
  float At(float t) {
    std::int32_t flag = 1;
    return At(t, flag);
  }
};

float Line(float t, float x1, float y1, float x2, float y2) {
  return y1 + (y2 - y1) * (t - x1) / (x2 - x1);
}

TEST(TensionSpline, PassesThroughEveryDataPoint) {
  const struct {
    std::vector<float> x, y;
    float sigma, slp1, slpn;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6}, {0.05f, 0.09f, 0.12f, 0.135f, 0.14f, 0.138f}, -5.0f, 0, 0},
      {{0.2f, 0.5f, 0.9f, 1.4f, 2.0f}, {3, 1, 4, 1, 5}, -1.0f, 0, 0},
      {{0.2f, 0.5f, 0.9f, 1.4f, 2.0f}, {3, 1, 4, 1, 5}, -40.0f, 0, 0},
      {{1, 2, 4, 7}, {1, 3, 2, 5}, 2.0f, 0.5f, -1.0f},
      {{1, 2, 4}, {1, 3, 2}, -3.0f, 0, 0},
      {{10, 20}, {5, -5}, -2.0f, 0, 0},
  };
  for (const auto& c : cases) {
    Spline s(c.x, c.y, c.sigma, c.slp1, c.slpn);
    ASSERT_EQ(s.sigma, c.sigma);
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      std::int32_t flag = 0;
      EXPECT_NEAR(s.At(c.x[i], flag), c.y[i], 1e-5f) << "sigma " << c.sigma << " point " << i;
      EXPECT_EQ(flag, 1);
    }
  }
}

// Values and flags of a double-precision model of the fit and the evaluation written apart from
// this code (it solves the tridiagonal system by plain elimination). They cover the estimated
// end slopes, the tuning of the first slope with its circle targets (in the second case the
// points 2 to 4 have their ends at one level), given end slopes, three points that are not
// tuned, and extrapolation below the first and above the last point. The last three: rising
// ends whose three-point derivatives fall, a tuning still unbracketed late that goes back to
// the estimated slope, and one that takes its late steps.
TEST(TensionSpline, MatchesAnIndependentModel) {
  const struct {
    std::vector<float> x, y;
    float sigma, slp1, slpn;
    std::vector<std::pair<float, float>> values;
    std::vector<std::int32_t> flags;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6},
       {0.05f, 0.09f, 0.12f, 0.135f, 0.14f, 0.138f},
       -5.0f,
       0,
       0,
       {{0.5f, -0.0130892f},
        {1.5f, 0.0719230f},
        {2.5f, 0.1059538f},
        {3.7f, 0.1314185f},
        {5.5f, 0.1392688f},
        {6.4f, 0.1377440f}},
       {-1, 1, 1, 1, 1, -1}},
      {{0.2f, 0.5f, 0.9f, 1.4f, 2.0f},
       {3, 1, 4, 1, 5},
       -1.0f,
       0,
       0,
       {{0.1f, 4.3159154f},
        {0.35f, 1.4569523f},
        {0.7f, 2.4999701f},
        {1.1f, 3.2171999f},
        {1.7f, 2.2021534f},
        {2.2f, 6.1502933f}},
       {-1, 1, 1, 1, 1, -1}},
      {{1, 2, 4, 7},
       {1, 3, 2, 5},
       2.0f,
       0.5f,
       -1.0f,
       {{0.5f, 1.9510509f},
        {1.5f, 1.8761085f},
        {3, 2.8579589f},
        {5.5f, 3.8056597f},
        {8, 1.073379f}},
       {1, 1, 1, 1, -1}},
      {{1, 2, 4},
       {1, 3, 2},
       -3.0f,
       0,
       0,
       {{0.5f, 0.0021840f}, {1.5f, 2.1552659f}, {3, 2.8072231f}, {4.5f, 1.8171189f}},
       {-1, 1, 1, -1}},
      {{1, 2, 3, 4, 5, 6},
       {0, 1, 5, -5, 0, 1},
       -2.0f,
       0,
       0,
       {{1.5f, 0.1645908f}, {2.5f, 3.988129f}, {4.5f, -3.478874f}, {5.5f, 0.9586803f}},
       {1, 1, 1, 1}},
      {{4, 7, 13, 21, 26},
       {2, -5, 9, 8, 1},
       -5.0f,
       0,
       0,
       {{5.5f, -2.347802f}, {10, 1.176061f}, {17, 9.761323f}, {24, 3.974988f}},
       {1, 1, -1, 1}},
      {{9, 10, 12, 29},
       {4, 3, 9, -4},
       -5.0f,
       0,
       0,
       {{9.5f, 2.104499f}, {11, 6.213811f}, {20, 4.950554f}},
       {-1, 1, 1}},
  };
  for (const auto& c : cases) {
    Spline s(c.x, c.y, c.sigma, c.slp1, c.slpn);
    ASSERT_EQ(s.sigma, c.sigma);
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      const auto [t, expected] = c.values[k];
      std::int32_t flag = 0;
      const float value = s.At(t, flag);
      const float scale = *std::max_element(
          c.y.begin(), c.y.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
      EXPECT_NEAR(value, expected, 2e-5f * std::fabs(scale)) << "sigma " << c.sigma << " t " << t;
      EXPECT_EQ(flag, c.flags[k]) << "sigma " << c.sigma << " t " << t;
    }
  }
}

TEST(TensionSpline, GivenEndSlopesAreTheCurvesEndSlopes) {
  Spline s({1, 2, 4, 7}, {1, 3, 2, 5}, 2.0f, 0.5f, -1.0f);
  // Central differences across the ends: the end intervals' formulas carry on beyond them.
  const float h = 1e-2f;
  EXPECT_NEAR((s.At(1 + h) - s.At(1 - h)) / (2 * h), 0.5f, 2e-3f);
  EXPECT_NEAR((s.At(7 + h) - s.At(7 - h)) / (2 * h), -1.0f, 2e-3f);
}

TEST(TensionSpline, GivenSlopesAreEchoedWhenAsked) {
  struct Recorder : SplineSlopeEcho {
    std::vector<std::pair<float, float>> calls;
    void GivenSlopes(float slp1, float slpn) override { calls.emplace_back(slp1, slpn); }
  };
  Recorder given;
  Spline(std::vector<float>{1, 2, 4}, {1, 3, 2}, 2.0f, 0.5f, -1.0f, &given);
  ASSERT_EQ(given.calls.size(), 1u);
  EXPECT_EQ(given.calls[0], std::make_pair(0.5f, -1.0f));

  Recorder estimated;
  Spline(std::vector<float>{1, 2, 4}, {1, 3, 2}, -2.0f, 0.5f, -1.0f, &estimated);
  EXPECT_TRUE(estimated.calls.empty());

  // No tension at all still counts as given slopes, and is then rejected.
  Recorder none;
  Spline zero(std::vector<float>{1, 2, 4}, {1, 3, 2}, 0.0f, 0.5f, -1.0f, &none);
  EXPECT_EQ(none.calls.size(), 1u);
  EXPECT_EQ(zero.sigma, splineabort);

  Spline quiet(std::vector<float>{1, 2, 4}, {1, 3, 2}, 2.0f, 0.5f, -1.0f);
  EXPECT_EQ(quiet.sigma, 2.0f);
}

TEST(TensionSpline, TwoPointsGiveTheirChord) {
  Spline s({2, 6}, {1, 9}, -3.0f);
  EXPECT_EQ(s.sigma, -3.0f);
  EXPECT_EQ(s.yp, (std::vector<float>{0, 0}));
  for (float t : {0.5f, 2.0f, 3.0f, 5.5f, 6.0f, 8.0f}) {
    EXPECT_NEAR(s.At(t), 1 + 2 * (t - 2), 1e-5f) << t;
  }
}

// The tuning starts on its target, so the fit is left as the estimated slopes made it: here the
// line itself, without rounding.
TEST(TensionSpline, PointsOnALineGiveTheLine) {
  Spline exact({1, 2, 3, 4}, {1, 2, 3, 4}, -4.0f);
  for (float t : {0.5f, 1.25f, 2.5f, 3.75f, 4.5f}) EXPECT_EQ(exact.At(t), t);

  Spline near({1, 2, 3.5f, 4, 6}, {3, 5, 8, 9, 13}, -1.0f);
  for (float t : {1.5f, 2.75f, 3.8f, 5.0f, 6.5f}) EXPECT_NEAR(near.At(t), 2 * t + 1, 1e-4f) << t;
}

TEST(TensionSpline, HighTensionApproachesThePolygon) {
  const std::vector<float> x{1, 2, 3, 4, 5};
  const std::vector<float> y{0, 2, 1, 3, 2};
  float previous = std::numeric_limits<float>::infinity();
  for (float sigma : {-0.5f, -5.0f, -45.0f}) {
    Spline s(x, y, sigma);
    ASSERT_EQ(s.sigma, sigma);
    float deviation = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
      deviation = std::max(deviation, std::fabs(s.At(x[i] + 0.5f) - (y[i] + y[i + 1]) / 2));
    }
    EXPECT_LT(deviation, previous) << sigma;
    previous = deviation;
  }
  EXPECT_LT(previous, 0.02f);
}

TEST(TensionSpline, OvershootTurnsTheFlagNegative) {
  // Steep falling end slopes on rising data: the curve dips below the first point and rises
  // above the last.
  Spline s({1, 2, 3, 4}, {0, 1, 2, 3}, 1.0f, -20.0f, -20.0f);
  const struct {
    float t, value;
    std::int32_t flag;
  } cases[] = {{1.1f, -1.6263388f, -1}, {2.5f, 1.5f, 1}, {3.9f, 4.6263388f, -1}};
  for (const auto& c : cases) {
    std::int32_t flag = 0;
    EXPECT_NEAR(s.At(c.t, flag), c.value, 1e-4f) << c.t;
    EXPECT_EQ(flag, c.flag) << c.t;
  }
}

// Rejected data: sigma becomes the abort value, the coefficients stay as they were and the
// evaluation is linear.
TEST(TensionSpline, RejectedDataAbortsTheFit) {
  const struct {
    const char* why;
    std::vector<float> x;
    float sigma;
  } cases[] = {
      {"first two points 1 % apart", {1.0f, 1.01f, 2, 3}, -2.0f},
      {"last two points close", {1, 2, 3, 4, 4.05f}, -2.0f},
      {"second interval close", {1, 2, 2.03f, 3, 4}, -2.0f},
      {"interior interval close", {1, 2, 3, 3.05f, 5, 6}, -2.0f},
      {"interior interval close, slopes given", {1, 2, 2.03f, 4}, 2.0f},
      {"equal abscissae", {1, 2, 2, 3}, -2.0f},
      {"exponent beyond single precision", {1, 2, 3, 100}, -48.0f},
      {"whole range too narrow", {100, 101.5f, 103, 104.5f}, 1.0f},
  };
  for (const auto& c : cases) {
    std::vector<float> y(c.x.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(i * i);
    Spline s(c.x, y, c.sigma, 1.0f, 1.0f);
    EXPECT_EQ(s.sigma, splineabort) << c.why;
    EXPECT_EQ(s.yp, std::vector<float>(c.x.size(), 7.0f)) << c.why;
    std::int32_t flag = 0;
    const float t = (c.x[c.x.size() - 2] + c.x.back()) / 2;
    EXPECT_EQ(s.At(t, flag), Line(t, c.x[c.x.size() - 2], y[y.size() - 2], c.x.back(), y.back()))
        << c.why;
    EXPECT_EQ(flag, 1) << c.why;
  }

  // Fewer than two points, or tables shorter than the count.
  std::vector<float> x{1, 2, 3}, y{1, 2, 3}, yp(3, 7.0f), temp(3);
  for (std::int32_t n : {1, 0, -3, 4}) {
    float sigma = -1.0f;
    FitTensionSpline(n, x, y, 0, 0, yp, temp, sigma);
    EXPECT_EQ(sigma, splineabort) << n;
    EXPECT_EQ(yp, std::vector<float>(3, 7.0f)) << n;
  }
}

TEST(TensionSpline, LinearInterpolationAtTheAbortTension) {
  // Coefficients that would spoil any value they entered.
  const std::vector<float> x{1.0f, 1.01f, 2, 4};
  const std::vector<float> y{5, 6, 10, 30};
  const std::vector<float> yp(4, kNaN);
  const struct {
    float t, value;
  } cases[] = {
      // The narrow first interval is stepped over, below x(1) as well.
      {0.5f, Line(0.5f, 1.01f, 6, 2, 10)},
      {1.005f, Line(1.005f, 1.01f, 6, 2, 10)},
      {1.5f, Line(1.5f, 1.01f, 6, 2, 10)},
      {3.0f, 20.0f},
      {4.0f, 30.0f},
      {5.0f, 40.0f},  // above x(n): the last interval, extended
  };
  for (float sigma : {splineabort, splinelinear}) {
    for (const auto& c : cases) {
      std::int32_t flag = -1;
      SplineCursor cursor;
      EXPECT_FLOAT_EQ(EvalTensionSpline(c.t, 4, x, y, yp, sigma, flag, cursor), c.value)
          << sigma << " " << c.t;
      EXPECT_EQ(flag, 1);
      EXPECT_EQ(cursor.interval, 2);  // the linear branch leaves it
    }
  }
  // Just above the limit the coefficients are used.
  std::int32_t flag = 1;
  SplineCursor cursor;
  EXPECT_TRUE(std::isnan(EvalTensionSpline(3.0f, 4, x, y, yp, -48.9f, flag, cursor)));
}

TEST(TensionSpline, SearchStartsAtTheRememberedInterval) {
  const std::vector<float> x{1, 2, 3, 4};
  const std::vector<float> y{0, 10, 30, 60};
  const std::vector<float> yp(4, 0.0f);
  const struct {
    std::int32_t start, flag;
    float t, value;
  } cases[] = {
      {3, 0, 3.5f, 45.0f},   // forward from the remembered interval
      {4, 2, 1.5f, 5.0f},    // started past t: again from the first
      {3, 0, 0.5f, -20.0f},  // below x(1) the remembered interval stays
      {3, 1, 0.5f, -5.0f},   // flag 1 starts at the first interval
      {3, -1, 0.5f, -5.0f},  // and so does -1, the flag of an overshoot
      {99, 0, 1.5f, 5.0f},   // a cursor beyond the table is taken as its end
      {-7, 0, 3.5f, 45.0f},  // and one before it as the first interval
  };
  for (const auto& c : cases) {
    SplineCursor cursor{c.start};
    std::int32_t flag = c.flag;
    EXPECT_FLOAT_EQ(EvalTensionSpline(c.t, 4, x, y, yp, splineabort, flag, cursor), c.value)
        << c.start << " " << c.t;
  }

  // The tension branch remembers the interval it used.
  Spline s({1, 2, 3, 4}, {0, 10, 30, 60}, -2.0f);
  s.At(3.5f);
  EXPECT_EQ(s.cursor.interval, 4);
  std::int32_t flag = 0;
  const float again = EvalTensionSpline(3.25f, 4, s.x, s.y, s.yp, s.sigma, flag, s.cursor);
  EXPECT_EQ(again, s.At(3.25f));
}

TEST(TensionSpline, DegenerateInputsStayFinite) {
  const struct {
    const char* why;
    std::vector<float> x, y;
    float sigma;
  } cases[] = {
      {"all abscissae equal", {2, 2, 2, 2}, {1, 2, 3, 4}, -2.0f},
      {"last two abscissae equal", {1, 2, 3, 3}, {1, 2, 3, 4}, -2.0f},
      {"a zero abscissa", {0, 0, 1, 2}, {1, 2, 3, 4}, -2.0f},
      {"tiny tension", {1, 2, 3, 4}, {1, 3, 2, 4}, -1e-30f},
      {"flat data", {1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}, -3.0f},
      {"second and fourth point level", {1, 2, 3, 4, 5}, {0, 1, 5, 1, 0}, -3.0f},
  };
  for (const auto& c : cases) {
    Spline s(c.x, c.y, c.sigma);
    for (float t : {-1.0f, 0.0f, 1.0f, 2.0f, 2.5f, 3.0f, 6.0f}) {
      EXPECT_TRUE(std::isfinite(s.At(t))) << c.why << " t " << t;
    }
  }

  // Far beyond the last point under a high tension the exponents are clamped.
  Spline steep({0.2f, 0.5f, 0.9f, 1.4f, 2.0f}, {3, 1, 4, 1, 5}, -40.0f);
  ASSERT_EQ(steep.sigma, -40.0f);
  for (float t : {2.7f, 10.0f, -10.0f}) EXPECT_TRUE(std::isfinite(steep.At(t))) << t;

  // Evaluations the fit never made coefficients for: a zero-width last interval with a tension,
  // and counts beyond the tables.
  const std::vector<float> x{1, 2, 3, 3};
  const std::vector<float> y{1, 2, 5, 6};
  const std::vector<float> yp(4, 0.0f);
  for (std::int32_t n : {4, 9, 1, 0}) {
    for (float t : {0.0f, 2.0f, 3.0f, 4.0f}) {
      std::int32_t flag = 1;
      SplineCursor cursor;
      EXPECT_TRUE(std::isfinite(EvalTensionSpline(t, n, x, y, yp, -1.0f, flag, cursor)))
          << n << " " << t;
    }
  }
  std::int32_t flag = 1;
  SplineCursor cursor;
  EXPECT_EQ(EvalTensionSpline(4.0f, 4, x, y, yp, splineabort, flag, cursor), 5.0f);
  EXPECT_EQ(EvalTensionSpline(9.0f, 1, x, y, yp, -1.0f, flag, cursor), 1.0f);
}

TEST(ArcInterpolate, CircleOrBrokenLine) {
  const struct {
    const char* why;
    std::vector<float> x3, y3;
    float t, value;
  } cases[] = {
      {"collinear", {1, 2, 4}, {2, 4, 8}, 3.0f, 6.0f},
      {"collinear, beyond the third", {1, 2, 4}, {2, 4, 8}, 5.0f, 10.0f},
      {"circle", {5, 6, 10}, {0, -3, -5}, 8.0f, -std::sqrt(21.0f)},
      {"circle", {5, 6, 10}, {0, -3, -5}, 5.5f, -std::sqrt(4.75f)},
      {"circle", {5, 6, 10}, {0, -3, -5}, 9.0f, -std::sqrt(24.0f)},
      {"circle, other way round", {5, 9, 10}, {5, 3, 0}, 7.0f, std::sqrt(21.0f)},
      {"arc beyond the end levels", {1, 2, 3}, {0, 10, 1}, 2.5f, 5.5f},
      {"arc beyond the end levels", {1, 2, 3}, {0, 10, 1}, 1.5f, 5.0f},
      {"ends at one level", {1, 2, 3}, {1, 4, 1}, 1.5f, 2.5f},
      {"ends at one level", {1, 2, 3}, {1, 4, 1}, 2.0f, 4.0f},
      {"ends at one level", {1, 2, 3}, {1, 4, 1}, 3.5f, -0.5f},
      {"middle on the first", {1, 1, 3}, {0, 5, 1}, 2.0f, 3.0f},
      {"middle on the first, before it", {1, 1, 3}, {0, 5, 1}, 0.0f, 7.0f},
      {"middle on the third", {1, 3, 3}, {0, 5, 1}, 2.0f, 2.5f},
      {"middle on the third, after it", {1, 3, 3}, {0, 5, 1}, 4.0f, 7.5f},
      {"one abscissa", {2, 2, 2}, {1, 5, 9}, 3.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ArcInterpolate(c.t, c.x3, c.y3), c.value, 2e-5f * (1 + std::fabs(c.value)))
        << c.why << " t " << c.t;
  }
}

}  // namespace
