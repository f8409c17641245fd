/*
 * Checks the clock times and the exact CSV text of a simulation's time series. The row test
 * collects a header and three rows in one string and compares it whole. It changes the averages
 * between rows, so the day built beforehand must refer to them, not copy them.
 */
#include "simulation/series_csv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fractions of a minute are dropped: 8:30 plus 602.78 minutes counts as 10:02 later, hence 1832.
TEST(ClockAtMinutes, WholeMinutesAfterTheStartThroughMidnight) {
  struct Case {
    std::int32_t start;
    float minutes;
    std::int32_t clock;
  } cases[] = {
      {800, 1e-10f, 800}, {800, 4.003963f, 804}, {800, 59.999f, 859},
      {800, 60.0f, 900},  {830, 602.78f, 1832},  {2330, 29.5f, 2359},
      {2330, 30.0f, 0},   {2200, 245.0f, 205},   {0, 1439.9f, 2359},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockAtMinutes(c.start, c.minutes), c.clock) << c.start << " + " << c.minutes;
  }
}

TEST(SeriesCsv, HeaderAndRowsInTheOrderOfTheFileRequest) {
  auto mech = std::make_unique<Mechanism>();
  mech->spname[1] = "NO2";
  mech->spname[2] = "O3";
  CalcSettings calc;
  calc.nfilespec = 2;
  // Species 2 is requested first, so O3 comes before NO2 despite its higher index.
  calc.fileindex[1] = 2;
  calc.fileindex[2] = 1;
  ReportSpecies rep;
  rep.nrepspec = 2;
  rep.repname[2] = FixedText<4>("PAN");
  auto avg = std::make_unique<RunningAverages>();
  ASSERT_TRUE(SetAverageWindow(avg->settings, 2));
  StiffVector y;
  y[1] = 0.0276281f;
  y[2] = 3.0485105e-14f;
  std::string text;
  TextOut out(&text);
  WriteSeriesHeader(out, *mech, calc, rep, avg->settings);
  // Sunset past midnight keeps its hours, as the report gives it.
  const SeriesDay day{rep, *avg, 547.0f, 2403.0f};
  // While the first window fills there is no average and no centre.
  avg->species[1].count = 120;
  // 120 samples are one short of the 121 a 2-hour window needs, so three fields stay empty.
  WriteSeriesRow(out, 2330, 45.25f, y, calc, day);
  // A full window: the Simpson sums of the simulation become averages; at the end they
  // already are.
  avg->species[1].count = avg->species[2].count = 121;
  avg->species[1].lastwindow = 360.0f * 0.125f;
  avg->species[2].lastwindow = 360.0f * 0.5f;
  // The last sample was at 151 - 1 = 150 minutes; half the 120-minute window earlier is the
  // centre, 90.
  avg->species[1].nextsample = 151.0f;
  WriteSeriesRow(out, 2330, 150.5f, y, calc, day);
  avg->species[1].lastwindow = 0.25f;
  avg->species[2].lastwindow = 0.75f;
  avg->ended = true;
  WriteSeriesRow(out, 2330, 151.0f, y, calc, day);
  EXPECT_EQ(text,
            "time,minutes,O3 (ppm),NO2 (ppm),O3 2-hour average (ppm),PAN 2-hour average (ppm),"
            "window centre (minutes),sunrise,sunset\n"
            "00:15,45.25,3.0485105e-14,0.0276281,,,,05:47,24:03\n"
            "02:00,150.5,3.0485105e-14,0.0276281,0.125,0.5,90,05:47,24:03\n"
            "02:01,151,3.0485105e-14,0.0276281,0.25,0.75,90,05:47,24:03\n");
}

}  // namespace
