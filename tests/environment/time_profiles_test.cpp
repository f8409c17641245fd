#include "environment/time_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GrowthCurve, ContinuousAtItsKnotsAndFlatAtTheTop) {
  for (int j = 1; j <= growthknots - 1; ++j) {
    float x = growthcurve[j + 1].x;
    EXPECT_NEAR(GrowthOnInterval(j, x).y, growthcurve[j + 1].d, 5e-5) << "knot " << j + 1;
    EXPECT_NEAR(GrowthCurve(growthcurve[j].x).y, growthcurve[j].d, 1e-7) << "knot " << j;
    if (j + 1 < growthknots) {
      EXPECT_NEAR(GrowthOnInterval(j, x).dydf, growthcurve[j + 1].c, 1e-3) << "knot " << j + 1;
    }
  }
  EXPECT_FLOAT_EQ(GrowthCurve(0.7f).y, 1.0f);
  EXPECT_FLOAT_EQ(GrowthCurve(0.9f).dydf, 0.0f);
  EXPECT_FLOAT_EQ(GrowthCurve(-0.3f).y, 0.0f);
  EXPECT_FLOAT_EQ(GrowthCurve(-0.3f).dydf, growthcurve[1].c);
}

TEST(FirstLight, SearchesFromFourInFiveMinuteStepsAndAlwaysEnds) {
  int calls = 0;
  auto never = [&](float) {
    ++calls;
    return -10.0f;
  };
  EXPECT_FLOAT_EQ(FirstLight(never), 600.0f);  // polar night
  EXPECT_EQ(calls, 240);
  EXPECT_FLOAT_EQ(FirstLight([](float) { return 30.0f; }), 600.0f);  // polar day
  EXPECT_FLOAT_EQ(FirstLight([](float ct) { return ct >= 715.0f ? 1.0f : 0.99f; }), 715.0f);
  EXPECT_FLOAT_EQ(FirstLight([](float ct) { return ct >= 458.0f ? 1.0f : 0.0f; }), 600.0f);
  // The steps carry into the hours: 04:55 is followed by 05:00, never 04:60.
  float seen = 0;
  FirstLight([&](float ct) {
    if (seen == 455.0f) {
      EXPECT_FLOAT_EQ(ct, 500.0f);
    }
    seen = ct;
    return ct >= 1200.0f ? 5.0f : 0.0f;
  });
}

// The default day: growth parameters 08:00 to 15:00, 510 to 630 m, near the solstice.
struct DefaultDay : ::testing::Test {
  Meteorology met;
  Profiles prof;
  Scenario scen;
  double daylen = std::acos(-std::tan(0.67399) * std::tan(23.44 * 3.14159 / 180)) / 3.14159 * 1440;

  void Build(float firstlight = 600.0f) { BuildDilution(met, prof, scen, firstlight, 23.44f); }
  float HeightAt(float f) { return prof.hoffset + prof.hslope * GrowthCurve(f).y; }
};

TEST_F(DefaultDay, CurvePassesThroughTheGivenHeights) {
  Build(530.0f);  // first light before 06:00 starts the curve at 06:00
  EXPECT_FLOAT_EQ(prof.curvezero, 360.0f);
  EXPECT_NEAR(prof.daylen, daylen, 0.01);
  EXPECT_FLOAT_EQ(prof.curveend, 1617.0f);  // 06:00 plus 617 minutes
  EXPECT_NEAR(HeightAt(120.0f / prof.daylen), 510.0f, 1e-3);
  EXPECT_NEAR(HeightAt(540.0f / prof.daylen), 630.0f, 1e-3);
  EXPECT_FLOAT_EQ(met.tfi, 1500.0f);

  // Hourly heights from the start hour: the curve up to 15:00, then the final height; the end
  // of the run only cuts the table while the curve rises.
  EXPECT_EQ(prof.nmixhour, maxmixhour);
  EXPECT_NEAR(prof.mixhour[1], 510.0f, 1e-3);
  for (int k = 2; k <= 7; ++k) {
    EXPECT_GT(prof.mixhour[k], prof.mixhour[k - 1]) << k;
    EXPECT_NEAR(prof.mixhour[k], HeightAt((480.0f + 60 * (k - 1) - 360.0f) / prof.daylen), 1e-3);
  }
  EXPECT_FLOAT_EQ(prof.mixhour[8], 630.0f);
  EXPECT_FLOAT_EQ(prof.mixhour[maxmixhour], 630.0f);
  EXPECT_FLOAT_EQ(met.mixinit, prof.mixhour[1]);
}

TEST_F(DefaultDay, TableEndsWithTheRunWhileTheCurveRises) {
  scen.endclock = 1100;  // the run ends at 10:00
  Build();
  EXPECT_EQ(prof.nmixhour, 3);

  met.tin = 1000;  // before the rise the table runs on at the initial height
  scen.startclock = 830;
  Build();
  EXPECT_FLOAT_EQ(prof.mixhour[1], 510.0f);
  EXPECT_FLOAT_EQ(prof.mixhour[2], 510.0f);
  EXPECT_NEAR(prof.mixhour[3], 510.0f, 1e-3);
  EXPECT_EQ(prof.nmixhour, 3);
}

TEST_F(DefaultDay, RiseTimesOutsideTheCurveAreHeldAtItsEnds) {
  struct Case {
    float tin, tfi, hslope, hoffset, tfi_after;
  } cases[] = {
      {200, 300, 0, 510, 300},      // both before the curve: no rise, no division
      {2200, 2330, 0, 510, 1617},   // both after its top
      {300, 2300, 120, 510, 1617},  // the whole curve
      {800, 800, 0, 510, 800},      // a rise of no time
  };
  for (const Case& c : cases) {
    met = Meteorology();
    met.tin = c.tin;
    met.tfi = c.tfi;
    Build();
    EXPECT_NEAR(prof.hslope, c.hslope, 1e-3) << c.tin << "-" << c.tfi;
    EXPECT_NEAR(prof.hoffset, c.hoffset, 1e-3) << c.tin << "-" << c.tfi;
    EXPECT_FLOAT_EQ(met.tfi, c.tfi_after) << c.tin << "-" << c.tfi;
    for (int k = 1; k <= prof.nmixhour; ++k) EXPECT_TRUE(std::isfinite(prof.mixhour[k]));
  }
}

TEST_F(DefaultDay, DilutionFollowsTheCurveWithinThePeriod) {
  Build();
  StartProfiles(met, prof, scen.startclock, 0.0f);
  EXPECT_FLOAT_EQ(prof.curmix, prof.mixhour[1]);

  EvalDilution(met, prof, 60.0f, 60.0f, 60.0f);
  EXPECT_FLOAT_EQ(prof.curmix, prof.mixhour[2]);
  float h60 = prof.curmix;
  float rate = prof.dilrate;
  EvalDilution(met, prof, 61.0f, 61.0f, 61.0f);
  EXPECT_NEAR(rate, (prof.curmix - h60) / h60, 0.02 * rate);  // (1/H) dH/dt per minute

  EvalDilution(met, prof, 420.5f, 420.0f, 420.0f);
  EXPECT_NEAR(prof.curmix, 630.0f, 1e-3);

  // A step begun inside the period dilutes to its end; one begun after it does not.
  EvalDilution(met, prof, 430.0f, 400.0f, 400.0f);
  EXPECT_GT(prof.dilrate, 0.0f);
  float h = prof.curmix;
  EvalDilution(met, prof, 430.0f, 421.0f, 421.0f);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.0f);
  EXPECT_FLOAT_EQ(prof.curmix, h);

  met.risestart = 60.0f;
  EvalDilution(met, prof, 30.0f, 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.0f);
  EXPECT_FLOAT_EQ(prof.curmix, h);
}

// An hourly table of heights in force, with its dilution period.
struct HourlyHeights : ::testing::Test {
  Meteorology met;
  Profiles prof;
  void SetTable(std::initializer_list<float> heights, float count = 0) {
    met.nmixi = 0;
    for (float h : heights) met.mixitab[++met.nmixi] = h;
    met.risestart = 0;
    met.riselen = ((count > 0 ? count : met.nmixi) - 1) * 60.0f;
    StartProfiles(met, prof, 800, 0.0f);
  }
  void At(float t) { EvalDilution(met, prof, t, t, t); }
};

TEST_F(HourlyHeights, LinearWithinEachHour) {
  SetTable({400, 600, 800, 900});
  EXPECT_FLOAT_EQ(prof.curmix, 400.0f);
  struct Case {
    float t, height, rate;
  } cases[] = {
      {30, 500, 200.0f / 60 / 500}, {90, 700, 200.0f / 60 / 700}, {150, 850, 100.0f / 60 / 850}};
  for (const Case& c : cases) {
    At(c.t);
    EXPECT_FLOAT_EQ(prof.curmix, c.height) << c.t;
    EXPECT_FLOAT_EQ(prof.dilrate, c.rate) << c.t;
  }
}

TEST_F(HourlyHeights, HourDoesNotGoBackWithinAStep) {
  SetTable({400, 600, 900});
  At(90);
  At(30);  // re-evaluated after a rejected step: the second hour's line, extended back
  EXPECT_FLOAT_EQ(prof.curmix, 450.0f);
  StartProfiles(met, prof, 800, 0.0f);
  At(30);
  EXPECT_FLOAT_EQ(prof.curmix, 500.0f);
}

TEST_F(HourlyHeights, RatesAreNeverNegativeOrInfinite) {
  SetTable({900, 700});
  At(30);
  EXPECT_FLOAT_EQ(prof.curmix, 800.0f);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.0f);

  SetTable({0, 100});
  At(0);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.0f);

  SetTable({500});
  At(0);
  EXPECT_FLOAT_EQ(prof.curmix, 500.0f);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.0f);

  // Neither table nor curve: the rate in force stays.
  met.mixitab[1] = -0.5f;
  met.riselen = 60;
  prof.dilrate = 0.01f;
  At(10);
  EXPECT_FLOAT_EQ(prof.dilrate, 0.01f);
}

TEST_F(HourlyHeights, PastTheLastHeightTheLastSlopeGoesOn) {
  SetTable({400, 600}, 2.5f);  // a fractional count dilutes for 90 minutes
  At(80);
  EXPECT_FLOAT_EQ(prof.curmix, 400.0f + 200.0f / 60 * 80);

  met = Meteorology();
  met.nmixi = maxmixvalues;
  for (int i = 1; i <= maxmixvalues; ++i) met.mixitab[i] = 100.0f * i;
  met.riselen = (maxmixvalues - 1) * 60.0f;
  StartProfiles(met, prof, 800, 0.0f);
  At(met.riselen);  // the step that starts at the period's end
  EXPECT_FLOAT_EQ(prof.curmix, 100.0f * maxmixvalues);
}

TEST(Profiles, StartTakesTheTableOrTheCurve) {
  Meteorology met;
  Profiles prof;
  prof.mixhour[1] = 510;
  prof.mixsegment = 5;
  StartProfiles(met, prof, 800, 0.0f);
  EXPECT_FLOAT_EQ(prof.curmix, 510.0f);
  EXPECT_EQ(prof.mixsegment, 0);
  met.mixitab[1] = 0.0f;  // a table from a height of 0 is in force
  StartProfiles(met, prof, 800, 0.0f);
  EXPECT_FLOAT_EQ(prof.curmix, 0.0f);
}

TEST(Profiles, TemperatureAndWaterByHourlyParabolas) {
  Meteorology met;
  Profiles prof;
  met.mixitab[1] = 500;  // keep dilution out of the way
  met.nmixi = 1;
  // Without any TEMP table the temperature in force is used.
  EvalProfiles(met, prof, 0.0f, 0.0f, 0.0f, true);
  EXPECT_FLOAT_EQ(met.curtemp, 303.0f);
  EXPECT_FLOAT_EQ(met.curwater, 0.0f);

  const float linear[] = {290, 300, 310, 320, 330};
  for (int i = 1; i <= 5; ++i) met.temptab[i] = linear[i - 1];
  met.tempspan = 120;
  met.tempread = true;
  struct Case {
    float t, temp;
  } cases[] = {{0, 290}, {30, 295}, {60, 300}, {90, 305}, {120, 310}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TemperatureAt(met, c.t, -1), c.temp) << c.t;
  EvalProfiles(met, prof, 90, 90, 90, false);
  EvalProfiles(met, prof, 150, 150, 150, false);  // beyond the table: the last value stays
  EXPECT_FLOAT_EQ(met.curtemp, 305.0f);

  // Both parabolas of a quadratic series are the series itself.
  for (int i = 1; i <= 6; ++i) met.watertab[i] = 1000.0f + 10.0f * (i - 1) * (i - 1);
  met.waterspan = 180;
  for (float t : {0.0f, 20.0f, 45.0f, 90.0f, 150.0f, 180.0f}) {
    float h = t / 60;
    EXPECT_NEAR(WaterAt(met, t, -1), 1000.0f + 10.0f * h * h, 1e-3) << t;
  }
  EvalProfiles(met, prof, 90, 90, 90, false);  // a mechanism without water keeps it
  EXPECT_FLOAT_EQ(met.curwater, 0.0f);
  EvalProfiles(met, prof, 90, 90, 90, true);
  EXPECT_FLOAT_EQ(met.curwater, 1022.5f);
  EXPECT_FLOAT_EQ(WaterAt(met, 181, 7.0f), 7.0f);
}

}  // namespace
