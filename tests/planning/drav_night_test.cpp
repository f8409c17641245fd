// A control estimate whose peaks were averaged into the night: what the summary and the CSV file
// then say.

#include <gtest/gtest.h>

#include <string>

#include "planning/drav_csv.h"
#include "planning/drav_summary.h"

namespace {

// Builds an estimate whose two flags say which window reaches into the night; future also decides
// whether there is a future point at all. The sunset and both windows are filled in either way, so
// a test with a flag off shows that the flag, and not the times, brings the rows out. Times are
// clock readings: 2104 is 21:04, 61 minutes after the sunset at 20:03.
DravOutcome AtNight(bool base, bool future) {
  DravOutcome o;
  o.design = 0.15f;
  o.target = 0.08f;
  o.windowhours = 8;
  o.end = DravEnd::NoVoc;
  o.baserising = true;
  o.futurepoint = future;
  o.futurerising = future;
  o.futureruns.Add({0.0f, 0.028f, 0.0812f, 0.0f, true, 600.0f});
  o.night.sunset = 2003.0f;
  o.night.base = {true, 1400.0f, 2200.0f, base};
  o.night.future = {true, 1301.0f, 2104.0f, future};
  return o;
}

// Report and console have to receive the same text, which is checked on every call, so the tests
// need to look at only one of them.
std::string Summary(const DravOutcome& o) {
  std::string report, console;
  TextOut r(&report), c(&console);
  PrintDravSummary(r, c, o);
  EXPECT_EQ(report, console);
  return report;
}

// The summary names the sunset and each window that reaches into the night, and drops the
// advice to try a later end time from the note of a peak still rising.
TEST(NightWindows, TheSummaryNamesSunsetAndTheWindows) {
  const std::string night =
      " AFTER SUNSET: a peak ozone the answer uses was averaged into the night,\n"
      " more than an hour after sunset at 20:03, so the result depends on the end\n"
      " time (TIME), and a later end time does not show whether it holds.\n";
  const std::string base = " 8-hour window of the peak at the base point      14:00 to 22:00\n";
  const std::string future = " 8-hour window of the peak at the future point    13:01 to 21:04\n";
  const std::string rising =
      " was still rising when the run ended, so the answer depends on the end time.\n";

  std::string text = Summary(AtNight(true, false));
  EXPECT_TRUE(text.ends_with(rising + " \n" + night + base)) << text;

  text = Summary(AtNight(false, true));
  EXPECT_TRUE(text.ends_with(rising + " \n" + night + future)) << text;

  text = Summary(AtNight(true, true));
  EXPECT_TRUE(text.ends_with(night + base + future)) << text;

  // The base peak is still rising here too, but without a night window the advice on a later end
  // time comes back. The two notes exclude each other.
  text = Summary(AtNight(false, false));
  EXPECT_EQ(text.find("AFTER SUNSET"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(rising + " Try a later end time (TIME) to see whether it holds.\n"))
      << text;
}

std::string Csv(const DravOutcome& o) {
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, o);
  return text;
}

TEST(NightWindows, TheCsvRowsOfTheNight) {
  EXPECT_NE(Csv(AtNight(true, true))
                .find("summary,still_rising,1,\n"
                      "summary,night_window,1,\n"
                      "summary,sunset,20:03,LDT\n"
                      "summary,base_window_start,14:00,LDT\n"
                      "summary,base_window_end,22:00,LDT\n"
                      "summary,future_window_start,13:01,LDT\n"
                      "summary,future_window_end,21:04,LDT\n"
                      "future_runs,"),
            std::string::npos);
  // A window that ends at midnight, as the summary gives it.
  DravOutcome midnight = AtNight(false, true);
  // The end of the day is kept as 2400 but has to be written as 00:00, not 24:00.
  midnight.night.future.to = 2400.0f;
  EXPECT_NE(Csv(midnight).find("summary,future_window_end,00:00,LDT\n"), std::string::npos);
  const std::string future = Csv(AtNight(false, true));
  EXPECT_NE(future.find("summary,sunset,20:03,LDT\nsummary,future_window_start,13:01,LDT\n"),
            std::string::npos)
      << future;
  // The base window still has its times, yet no row may show them, as only the future one is
  // flagged.
  EXPECT_EQ(future.find("base_window"), std::string::npos);
  const std::string day = Csv(AtNight(false, false));
  // With both flags off the rows go straight from night_window,0 to the runs, and even the sunset
  // is left out although it is set. There are no base runs in this outcome, so the future run
  // comes next.
  EXPECT_NE(day.find("summary,night_window,0,\nfuture_runs,"), std::string::npos) << day;
  EXPECT_EQ(day.find("sunset"), std::string::npos);
}

}  // namespace
