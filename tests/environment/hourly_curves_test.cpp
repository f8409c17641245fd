#include "environment/hourly_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

HourlyValues Series(std::initializer_list<float> values) {
  HourlyValues v;
  int i = 0;
  for (float x : values) v[++i] = x;
  return v;
}

// The quartic of one hour, in double precision from the stored coefficients.
struct Hour {
  double c[5];
  Hour(const HourlyCoefs& coef, int hour) {
    for (int k = 0; k < 5; ++k) c[k] = coef[5 * (hour - 1) + k + 1];
  }
  double Value(double f) const {
    return c[0] + c[1] * f + c[2] * f * f + c[3] * f * f * f + c[4] * f * f * f * f;
  }
  double Slope(double f) const {
    return c[1] + 2 * c[2] * f + 3 * c[3] * f * f + 4 * c[4] * f * f * f;
  }
  double Curvature(double f) const { return 2 * c[2] + 6 * c[3] * f + 12 * c[4] * f * f; }
  double Mean() const { return c[0] + c[1] / 2 + c[2] / 3 + c[3] / 4 + c[4] / 5; }
  double Size() const {
    double s = 1;
    for (double x : c) s = std::max(s, std::abs(x));
    return s;
  }
  bool Zero() const {
    return std::all_of(std::begin(c), std::end(c), [](double x) { return x == 0; });
  }
};

HourlyCoefs Fit(std::initializer_list<float> values) {
  HourlyCoefs coef;
  FitHourly(static_cast<std::int32_t>(values.size()), Series(values), coef);
  return coef;
}

TEST(FitHourly, OneHourFallsToZeroAndKeepsItsMean) {
  HourlyCoefs coef = Fit({1});
  const float expected[] = {1, 0, 12, -28, 15};
  for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(coef[k], expected[k - 1]) << k;
  EXPECT_FLOAT_EQ(HourlyCurve(coef, 1, 0.5f), 1.4375f);
  EXPECT_FLOAT_EQ(HourlyCurve(coef, 1, 1.0f), 0.0f);
  EXPECT_DOUBLE_EQ(Hour(coef, 1).Mean(), 1.0);
}

TEST(FitHourly, NodesFromTheNeighbouringHours) {
  const double nan = std::nan("");
  struct Case {
    std::vector<float> v;
    int node;
    double value, slope;  // the node's value and slope per hour (nan: not checked)
  } cases[] = {
      {{2, 2, 2}, 1, 2, 0},  // a stretch starts flat at the level of its first hour
      {{2, 2, 2}, 3, 2, nan},
      {{1, 4}, 2, 2, nan},  // the geometric mean of a rise below a factor of 5.001
      {{4, 2, 2}, 2, 2 * std::sqrt(2.0), nan},
      {{4, 2}, 2, 2 * std::pow(2.0, 0.57), nan},  // a fall before the end leans to the larger
      {{4, 2, 0}, 2, 2 * std::pow(2.0, 0.57), nan},
      {{1, 6}, 2, 2.5, 13.125},  // jumps are fixed nodes with a steep slope
      {{6, 1}, 2, 2.5, -13.125},
      {{1, 5.0005f}, 2, std::sqrt(5.0005), nan},
      {{0, 0, 5}, 3, 5, 0},  // leading zero hours: the stretch starts at its own level
  };
  for (const Case& c : cases) {
    HourlyCoefs coef;
    HourlyValues v;
    for (std::size_t i = 0; i < c.v.size(); ++i) v[i + 1] = c.v[i];
    int n = static_cast<int>(c.v.size());
    FitHourly(n, v, coef);
    Hour h(coef, c.node);
    EXPECT_NEAR(h.Value(0), c.value, 1e-5) << "node " << c.node << " of " << c.v[0];
    if (!std::isnan(c.slope)) {
      EXPECT_NEAR(h.Slope(0), c.slope, 1e-5) << "node " << c.node;
    }
    for (int i = 1; i <= n; ++i) {
      if (c.v[i - 1] > 0) {
        EXPECT_NEAR(Hour(coef, i).Mean(), c.v[i - 1], 1e-5) << i;
      }
    }
    Hour last(coef, n);
    EXPECT_NEAR(last.Value(1), 0, 1e-5);
    EXPECT_NEAR(last.Slope(1), 0, 1e-4);
  }
}

TEST(FitHourly, ZeroHoursEndAndStartStretchesAtZero) {
  for (float gap : {0.0f, -1.0f}) {  // a negative hour counts as an hour without rate
    HourlyCoefs coef = Fit({3, gap, 3});
    Hour first(coef, 1), zero(coef, 2), third(coef, 3);
    EXPECT_TRUE(zero.Zero()) << gap;
    EXPECT_NEAR(first.Value(0), 3, 1e-6);
    EXPECT_NEAR(first.Value(1), 0, 1e-5);
    EXPECT_NEAR(first.Slope(1), 0, 1e-4);
    EXPECT_NEAR(first.Mean(), 3, 1e-5);
    EXPECT_EQ(third.c[0], 0);
    EXPECT_EQ(third.c[1], 0);
    EXPECT_NEAR(third.Value(1), 0, 1e-5);
    EXPECT_NEAR(third.Mean(), 3, 1e-5);
  }
  HourlyCoefs coef = Fit({2, -1});
  EXPECT_TRUE(Hour(coef, 2).Zero());
  coef = Fit({0, 0, 0});
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Hour(coef, i).Zero());
}

TEST(FitHourly, LeavesTheHoursBeyondItsSeries) {
  HourlyCoefs coef;
  coef.Fill(99.0f);
  FitHourly(0, Series({1}), coef);
  EXPECT_FLOAT_EQ(coef[1], 99.0f);
  FitHourly(3, Series({1, 2, 3, 4}), coef);
  EXPECT_NE(coef[15], 99.0f);
  for (int i = 16; i <= 5 * maxcurvehours; ++i) EXPECT_FLOAT_EQ(coef[i], 99.0f) << i;
  FitHourly(maxcurvehours, Series({1, 2, 3}), coef);  // a full day fits its storage
  for (int i = 4; i <= maxcurvehours; ++i) EXPECT_TRUE(Hour(coef, i).Zero()) << i;
}

// Random days of rates with zero hours and jumps: every hour keeps its average; inside a
// stretch of non-zero hours value and slope are continuous at every node, and the curvature at
// every node but a jump; a stretch ends at 0 flat, and one after a zero hour starts there.
TEST(FitHourly, RandomSeriesKeepMeansAndAreSmoothInsideStretches) {
  std::mt19937 gen(20240611);
  std::uniform_int_distribution<int> length(1, maxcurvehours);
  std::uniform_real_distribution<float> level(0.2f, 40.0f);
  std::uniform_real_distribution<float> pick(0.0f, 1.0f);
  for (int series = 0; series < 400; ++series) {
    int n = length(gen);
    HourlyValues v;
    for (int i = 1; i <= n; ++i) {
      float p = pick(gen);
      if (p < 0.15f) {
        v[i] = 0.0f;
      } else if (p < 0.3f && i > 1 && v[i - 1] > 0) {
        v[i] = v[i - 1] * (pick(gen) < 0.5f ? 8.0f : 0.125f);
      } else {
        v[i] = level(gen);
      }
    }
    HourlyCoefs coef;
    FitHourly(n, v, coef);
    for (int i = 1; i <= n; ++i) {
      Hour h(coef, i);
      if (v[i] > 0) {
        EXPECT_NEAR(h.Mean(), v[i], 1e-5 * h.Size()) << "series " << series << " hour " << i;
      } else {
        EXPECT_TRUE(h.Zero()) << "series " << series << " hour " << i;
      }
    }
    bool started = v[1] > 0;
    for (int k = 2; k <= n; ++k) {
      Hour a(coef, k - 1), b(coef, k);
      double tol = 1e-5 * std::max(a.Size(), b.Size());
      if (v[k - 1] > 0 && v[k] > 0) {
        EXPECT_NEAR(a.Value(1), b.Value(0), tol) << "series " << series << " node " << k;
        EXPECT_NEAR(a.Slope(1), b.Slope(0), 4 * tol) << "series " << series << " node " << k;
        double ratio = std::max(v[k - 1], v[k]) / static_cast<double>(std::min(v[k - 1], v[k]));
        if (ratio < 5.001) {
          EXPECT_NEAR(a.Curvature(1), b.Curvature(0), 20 * tol)
              << "series " << series << " node " << k;
        }
      } else if (v[k - 1] > 0) {
        EXPECT_NEAR(a.Value(1), 0, tol) << "series " << series << " node " << k;
        EXPECT_NEAR(a.Slope(1), 0, 4 * tol) << "series " << series << " node " << k;
      } else if (v[k] > 0) {
        // The first stretch starts at the level of its first hour, later ones from 0; all flat.
        EXPECT_NEAR(b.Value(0), started ? 0.0 : v[k], tol) << "series " << series << " node " << k;
        EXPECT_NEAR(b.Slope(0), 0, tol) << "series " << series << " node " << k;
      }
      started = started || v[k] > 0;
    }
    if (v[n] > 0) {
      Hour last(coef, n);
      EXPECT_NEAR(last.Value(1), 0, 1e-5 * last.Size()) << "series " << series;
      EXPECT_NEAR(last.Slope(1), 0, 4e-5 * last.Size()) << "series " << series;
    }
  }
}

}  // namespace
