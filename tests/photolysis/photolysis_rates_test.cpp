// Photolysis factors through a simulated day: the hourly values and the factors at any time,
// against natural splines computed here independently, and photolysis that follows the sun.

#include "photolysis/photolysis_rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/solar.h"
#include "mechanism/rate_constants.h"
#include "photolysis/zeni_on.h"

namespace {

// A natural cubic spline in double precision, from the full system of the second derivatives
// solved by Gaussian elimination; outside its nodes it continues the end interval's cubic.
struct RefSpline {
  std::vector<double> x, y, m;

  RefSpline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys)) {
    const std::size_t n = x.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    a[0][0] = 1.0;
    a[n - 1][n - 1] = 1.0;
    for (std::size_t k = 1; k + 1 < n; ++k) {
      const double h0 = x[k] - x[k - 1];
      const double h1 = x[k + 1] - x[k];
      a[k][k - 1] = h0;
      a[k][k] = 2.0 * (h0 + h1);
      a[k][k + 1] = h1;
      a[k][n] = 6.0 * ((y[k + 1] - y[k]) / h1 - (y[k] - y[k - 1]) / h0);
    }
    for (std::size_t c = 0; c < n; ++c) {
      std::size_t pivot = c;
      for (std::size_t r = c + 1; r < n; ++r) {
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      }
      std::swap(a[c], a[pivot]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r == c) continue;
        const double f = a[r][c] / a[c][c];
        for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
      }
    }
    m.resize(n);
    for (std::size_t k = 0; k < n; ++k) m[k] = a[k][n] / a[k][k];
  }

  double At(double t) const {
    std::size_t k = 0;
    while (k + 2 < x.size() && x[k + 1] <= t) ++k;
    const double h = x[k + 1] - x[k];
    const double A = (x[k + 1] - t) / h;
    const double B = (t - x[k]) / h;
    return A * y[k] + B * y[k + 1] +
           ((A * A * A - A) * m[k] + (B * B * B - B) * m[k + 1]) * h * h / 6.0;
  }
};

// NO2 on L1 (in 1/min, PPM units); O3 on R2 with a shape of its own; HCHO on R3, which is
// never given; NO3 on L2, dark at 0 degrees and bright elsewhere.
const std::string kText =
    "MECH [PPM]; CNUM; PAR,1; REACTIONS;\n"
    "NO2 = NO + O #1.0/L1;\n"
    "O3 = O1D #1.0/R2;\n"
    "HCHO = CO #1.0/R3;\n"
    "NO3 = NO2 + O #1.0/L2;\n"
    "<\n"
    "ZENI;\n"
    "L1, 0.5352, 0.5310, 0.5182, 0.4958, 0.4622, 0.4142, 0.3460, 0.2465, 0.1319,\n"
    "    0.00794;\n"
    "R2, 4.238E-3, 4.129E-3, 3.810E-3, 3.309E-3, 2.668E-3, 1.948E-3, 1.219E-3,\n"
    "    5.699E-4, 1.829E-4, 4.953E-6;\n"
    "L2, 0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5;\n"
    "<\n";

constexpr int kPhot = 4;
constexpr double kZenNodes[] = {0, 10, 20, 30, 40, 50, 60, 70, 78, 86};

// The run of one simulation: light tables read, zenith and photolysis tables built for the
// place and start clock, the simulation started at time 0.
struct Day : ZeniOn {
  Scenario scenario;
  SolarTables sol;

  explicit Day(std::int32_t startclock, float latitude = 34.058f, float longitude = 118.25f,
               float timezone = 7.0f, std::int32_t month = 6, std::int32_t day = 21)
      : ZeniOn(kText) {
    EXPECT_EQ(Mech(), "");
    EXPECT_EQ(Zeni(), "") << console_text;
    scenario.startclock = startclock;
    scenario.latitude = latitude;
    scenario.longitude = longitude;
    scenario.timezone = timezone;
    scenario.month = month;
    scenario.day = day;
    BuildSolarTable(scenario, sol);
    BuildPhotTables(phot, mech, sol);
    StartPhot(phot, mech, sol, control, scenario, console, report, 0.0f);
  }

  // The hourly values the documents define, from the zenith angles of the table.
  std::vector<double> HourlyValues(int i) const {
    std::vector<double> x(kZenNodes, kZenNodes + nzennodes), y;
    for (int n = 1; n <= nzennodes; ++n) y.push_back(mech.lighttab[i][n]);
    RefSpline spline(x, y);
    std::vector<double> values;
    for (int h = 1; h <= maxzen; ++h) {
      const double z = sol.zenith[h];
      values.push_back(z > 90.0 ? 0.0 : std::max(spline.At(z), 0.0));
    }
    return values;
  }
};

struct Place {
  const char* name;
  std::int32_t startclock;
  float latitude, longitude, timezone;
  std::int32_t month, day;
  bool lightafterdark;  // daylight hours in the tables after a night
};

// Runs of a whole day and more: from the morning, from before sunrise, through the night, and
// a southern winter day east of Greenwich. The morning run's next sunrise comes in its 22nd
// hour, but the value at 06:00 is still 0 and 07:00 is hour node 24, beyond the last interval
// of the time spline: its tables end with the evening.
const Place kPlaces[] = {
    {"Los Angeles from 08:00", 800, 34.058f, 118.25f, 7.0f, 6, 21, false},
    {"Los Angeles from 03:00", 300, 34.058f, 118.25f, 7.0f, 6, 21, true},
    {"Los Angeles from 18:00", 1800, 34.058f, 118.25f, 7.0f, 6, 21, true},
    {"Sydney from 05:00", 500, -33.87f, -151.21f, 10.0f, 7, 1, true},
};

TEST(PhotolysisRates, HourlyValuesFollowTheZenithSpline) {
  for (const Place& p : kPlaces) {
    Day d(p.startclock, p.latitude, p.longitude, p.timezone, p.month, p.day);
    for (int i = 1; i <= kPhot; ++i) {
      const std::vector<double> expected = d.HourlyValues(i);
      for (int h = 1; h <= maxzen; ++h) {
        EXPECT_NEAR(d.phot.hourphot[h][i], expected[h - 1], 2e-6)
            << p.name << " rxn " << i << " hour " << h;
      }
    }
  }
}

TEST(PhotolysisRates, FactorsFollowTheTimeSplineWhileTheSunIsUp) {
  for (const Place& p : kPlaces) {
    Day d(p.startclock, p.latitude, p.longitude, p.timezone, p.month, p.day);
    const Mechanism& m = d.mech;
    // The time spline of each reaction ends at the node after its last daylight hour.
    std::vector<RefSpline> splines;
    std::vector<double> ends;
    for (int i = 1; i <= kPhot; ++i) {
      std::vector<double> hourly = d.HourlyValues(i);
      int last = 0;
      for (int h = 1; h <= maxzen - 1; ++h) {
        if (hourly[h - 1] > 0.0) last = h;
      }
      const int nodes = std::max(last + 1, 2);
      std::vector<double> x, y;
      for (int h = 1; h <= nodes; ++h) {
        x.push_back(60.0 * (h - 1));
        y.push_back(hourly[h - 1]);
      }
      splines.emplace_back(x, y);
      ends.push_back(x.back());
    }

    EXPECT_EQ(d.sol.curzen, d.sol.zenith[1]) << p.name;
    for (int i = 1; i <= kPhot; ++i) {
      const float start = i == 1 || i == 2 ? d.phot.hourphot[1][i] : 0.0f;
      EXPECT_EQ(d.phot.photrate[i], start) << p.name << " rxn " << i;
    }

    int sunlit = 0;
    int dark = 0;
    bool darkbefore = false;
    bool lightafterdark = false;
    float previous = 0.0f;
    for (float t = 5.0f; t <= 1500.0f; t += 5.0f) {
      UpdatePhot(d.phot, m, d.sol, t);
      const float zen = ZenithAt(d.sol, t);
      EXPECT_EQ(d.sol.curzen, std::min(zen, 90.0f)) << p.name << " t " << t;
      // The angle at the previous evaluation decides.
      const bool on = ZenithAt(d.sol, previous) < 90.0f;
      previous = t;
      for (int i = 1; i <= kPhot; ++i) {
        double expected = 0.0;
        const double held = std::min(t, 1380.0f);  // past 23 hours the last values hold
        if (on && (i == 1 || i == 2) && held <= ends[i - 1]) {
          expected = std::max(splines[i - 1].At(held), 0.0);
        }
        EXPECT_NEAR(d.phot.photrate[i], expected, 2e-6) << p.name << " rxn " << i << " t " << t;
      }
      if (on) {
        ++sunlit;
        if (darkbefore && d.phot.photrate[1] > 0.01f) lightafterdark = true;
      } else {
        ++dark;
        darkbefore = true;
      }
    }
    EXPECT_GT(sunlit, 50) << p.name;
    EXPECT_GT(dark, 50) << p.name;
    // After a night the sun comes back and so does photolysis.
    EXPECT_EQ(lightafterdark, p.lightafterdark) << p.name;
  }
}

TEST(PhotolysisRates, PastTheLastHourTheFactorsHold) {
  Day d(1800);
  const Mechanism& m = d.mech;
  UpdatePhot(d.phot, m, d.sol, 1379.0f);
  UpdatePhot(d.phot, m, d.sol, 1380.0f);
  const float at23 = d.phot.photrate[1];
  ASSERT_GT(at23, 0.1f);  // 17:00 of the next day
  for (float t : {1400.0f, 1440.0f, 1600.0f}) {
    UpdatePhot(d.phot, m, d.sol, t);
    EXPECT_EQ(d.phot.photrate[1], at23) << t;
    EXPECT_EQ(d.sol.curzen, d.sol.zenith[maxzen]) << t;
  }
}

TEST(PhotolysisRates, AReactionWithoutATableStaysDark) {
  // Also at the start, where the factors are the hour-1 values.
  Day d(1200);
  EXPECT_GT(d.phot.hourphot[1][4], 0.4f);
  EXPECT_EQ(d.phot.photrate[3], 0.0f);
  EXPECT_EQ(d.phot.photrate[4], 0.0f);
  EXPECT_GT(d.phot.photrate[1], 0.4f);
}

TEST(PhotolysisRates, WithoutPhotolysisReactionsTheAngleKeepsItsStartValue) {
  ZeniOn in("MECH [PPM]; CNUM; PAR,1; REACTIONS; NO + O3 = NO2 #26.6; <\n");
  ASSERT_EQ(in.Mech(), "");
  Scenario scenario;
  SolarTables sol;
  BuildSolarTable(scenario, sol);
  BuildPhotTables(in.phot, in.mech, sol);
  StartPhot(in.phot, in.mech, sol, in.control, scenario, in.console, in.report, 0.0f);
  UpdatePhot(in.phot, in.mech, sol, 300.0f);
  EXPECT_EQ(sol.curzen, sol.zenith[1]);
}

}  // namespace
