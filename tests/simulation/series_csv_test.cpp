/*
 * Checks the clock times and the text of the concentration series, from the start clock and
 * elapsed minutes to the finished header and row.
 */
#include "simulation/series_csv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Part minutes are dropped, not rounded: 59.999 after 800 is still 859. Past midnight a day comes
// off: 2200 is minute 1320, plus 245 is 1565, less 1440 is 125, clock 205.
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
  // The file's first column is species 2, so O3 leads in both header and row although NO2 comes
  // first in the mechanism.
  calc.fileindex[1] = 2;
  calc.fileindex[2] = 1;
  StiffVector y;
  y[1] = 0.0276281f;
  y[2] = 3.0485105e-14f;
  std::string text;
  TextOut out(&text);
  WriteSeriesHeader(out, *mech, calc);
  WriteSeriesRow(out, 2330, 45.25f, y, calc);
  EXPECT_EQ(text, "time,minutes,O3 (ppm),NO2 (ppm)\n00:15,45.25,3.0485105e-14,0.0276281\n");
}

}  // namespace
