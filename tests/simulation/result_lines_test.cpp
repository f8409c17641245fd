/*
 * Checks the printed result lines character by character, along with the clock arithmetic behind
 * their times. Each printing test builds its own Rows, whose two outputs write into strings, and
 * compares those strings with the full expected text. Output adds up in the strings, so a test
 * clears the report text before it prints to the same Rows again, unless it is still empty.
 */
#include "simulation/result_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClockTimes, MinutesAndClockArithmetic) {
  EXPECT_FLOAT_EQ(ClockToMin(730.0f), 450.0f);
  EXPECT_FLOAT_EQ(ClockToMin(2400.0f), 1440.0f);
  // 759.95 + 0.1 = 760.05 is cut to 760, which is 7 hours and 60 minutes; a plain cut to 759 would
  // give 479.
  EXPECT_FLOAT_EQ(ClockToMin(759.95f), 480.0f);  // 0.1 guards the truncation
  EXPECT_FLOAT_EQ(ClockToMin(759.8f), 479.0f);
  EXPECT_FLOAT_EQ(ClockPlusMinutes(800.0f, 600), 1800.0f);
  EXPECT_FLOAT_EQ(ClockPlusMinutes(845.0f, 30), 915.0f);
  // 2300 is minute 1380 and 120 more make 1500; less a day of 1440 that leaves 60, clock 100.
  EXPECT_FLOAT_EQ(ClockPlusMinutes(2300.0f, 120), 100.0f);
}

// Member order matters: the strings must exist before the outputs that take their addresses, and
// the tables before the result built from them. A test can change a time afterwards and print
// again through the same result.
struct Rows {
  std::string report_text, console_text;
  TextOut report{&report_text}, console{&console_text};
  ReportSpecies rep;
  Table<float, maxisospecie> peak, time;
  RowResult result{peak, time};

  Rows() {
    rep.nrepspec = 2;
    rep.repname[2] = "NO2";
    peak[1] = 0.1234f;
    peak[2] = 0.0456f;
    time[1] = 395.0f;
    time[2] = 0.0f;
  }
};

TEST(PrintRow, IsoplethRowWithAndWithoutTimes) {
  Rows r;
  PrintRow(r.report, r.console, 1.0f, 0.1f, 800.0f, PrintCode::Isopleth, RunKind::Timed, false,
           600.0f, r.rep, r.result);
  // 800 is minute 480, and 395 more make 875, clock 1435. The second time is 0 and shows as the
  // end of the 600 minutes, 1800.
  const std::string timed = "   1.000    0.100   10.00   1.234E-01  1435.  4.560E-02  1800.\n";
  EXPECT_EQ(r.report_text, timed);
  EXPECT_EQ(r.console_text, timed);

  Rows p;
  PrintRow(p.report, p.console, 1.0f, 0.0f, 800.0f, PrintCode::Isopleth, RunKind::None, false,
           600.0f, p.rep, p.result);
  // Zero NOx prints a ratio of 0. Without times the two outputs differ: the console gives the
  // peaks one more digit.
  EXPECT_EQ(p.report_text, "     1.00000  0.00000    0.00000    1.234E-01   4.560E-02\n");
  EXPECT_EQ(p.console_text, "     1.00000  0.00000    0.00000   1.2340E-01  4.5600E-02\n");
}

TEST(PrintRow, DravRowAndItsNotMaxForm) {
  Rows r;
  PrintRow(r.report, r.console, 1.0f, 0.1f, 800.0f, PrintCode::DravSearch, RunKind::Timed, false,
           600.0f, r.rep, r.result);
  EXPECT_EQ(r.report_text, "         1.00000        0.10000        0.12340          1435.\n");
  // A change table's runs ask for the same row.
  Rows t;
  PrintRow(t.report, t.console, 1.0f, 0.1f, 800.0f, PrintCode::DravTable, RunKind::Timed, false,
           600.0f, t.rep, t.result);
  EXPECT_EQ(t.report_text, r.report_text);
  // Where the isopleth row turns a time of 0 into the end clock, this row says NOT MAX.
  r.time[1] = 0.0f;
  r.report_text.clear();
  PrintRow(r.report, r.console, 1.0f, 0.1f, 800.0f, PrintCode::DravSearch, RunKind::Timed, false,
           600.0f, r.rep, r.result);
  EXPECT_EQ(r.report_text, "         1.00000        0.10000        0.12340        NOT MAX\n");
  r.report_text.clear();
  // The time is still 0; with the flag now true the row is left out altogether.
  PrintRow(r.report, r.console, 1.0f, 0.1f, 800.0f, PrintCode::DravSearch, RunKind::Timed, true,
           600.0f, r.rep, r.result);
  EXPECT_EQ(r.report_text, "");
}

TEST(PrintHeading, IsoplethAndDravHeadings) {
  Rows r;
  PrintHeading(r.report, r.console, HeadCode::Drav, RunKind::Timed, r.rep, 0.0f);
  EXPECT_EQ(r.report_text,
            "\n\n The Following DRAV Simulations were done.\n"
            "            VOC           NOX            O3            Time\n");
  EXPECT_EQ(r.console_text, r.report_text);
  r.report_text.clear();
  // A Calc run gets no heading, so the text stays empty for the next call.
  PrintHeading(r.report, r.console, HeadCode::Isop, RunKind::Calc, r.rep, 0.0f);
  EXPECT_EQ(r.report_text, "");
  PrintHeading(r.report, r.console, HeadCode::Isop, RunKind::Timed, r.rep, 0.0f);
  EXPECT_EQ(r.report_text,
            "\n\n              The Following Simulations were Done.\n\n"
            "     VOC      NOx    Ratio    O3       Time     NO2      Time\n");
  r.report_text.clear();
  PrintHeading(r.report, r.console, HeadCode::Isop, RunKind::None, r.rep, 0.0f);
  EXPECT_EQ(r.report_text,
            "\n\n              The Following Simulations were Done.\n\n"
            "       VOC      NOx       Ratio       O3          NO2 \n");
}

}  // namespace
