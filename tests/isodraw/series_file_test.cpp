// The time series of a calculation as tavro --csv writes it: the concentrations, the running
// averages with their window's centre and the sun, read back as written; files of before the
// averages and the sun are read without them; every broken file stops with its name, line and
// field.

#include "isodraw/series_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/program_stop.h"

namespace {

using namespace isodraw;

// The stops expected below count the fields from 1: the average is field 5, the window centre 6,
// the sunrise 7 and the sunset 8.
const std::string header =
    "time,minutes,O3 (ppm),NO2 (ppm),O3 1-hour average (ppm),window centre (minutes),sunrise,"
    "sunset\n";
// A day that starts at 23:30 and runs through midnight.
const std::string rows =
    "23:30,1e-10,0.01,0.03,,,05:47,20:03\n"
    "23:59,29.5,0.02,0.025,,,05:47,20:03\n"
    "00:31,61.25,0.04,0.02,0.031,31,05:47,20:03\n"
    "01:30,120,0.05,0.01,0.045,90,05:47,20:03\n";

DaySeries Parse(const std::string& text) {
  return ParseSeriesFile(LineReader::OfText("R-series.csv", text));
}

TEST(SeriesFile, ReadsTheRowsTheAveragesAndTheSun) {
  const DaySeries s = Parse(header + rows);
  EXPECT_EQ(s.filename, "R-series.csv");
  // A row's clock is the start plus its whole minutes, beginning again at midnight: 23:30 is 1410,
  // and the third row's 61.25 gives 1410 + 61 = 1471, less 1440 is 31, hence 00:31.
  EXPECT_EQ(s.startclock, 23 * 60 + 30);
  ASSERT_EQ(s.minutes.size(), 4u);
  // The expected value is the single-precision 1e-10 widened to double, which differs from the
  // double 1e-10, so the exact comparison holds only if the number was read in single precision.
  EXPECT_EQ(s.minutes[0], static_cast<double>(1e-10f));
  EXPECT_EQ(s.minutes[3], 120.0);
  ASSERT_EQ(s.species.size(), 2u);
  EXPECT_EQ(s.species[0].species, "O3");
  EXPECT_EQ(s.species[1].species, "NO2");
  EXPECT_EQ(s.species[1].values[2], 0.02f);
  EXPECT_EQ(s.windowhours, 1);
  ASSERT_EQ(s.averages.size(), 1u);
  EXPECT_EQ(s.averages[0].species, "O3");
  // An empty cell is kept as NaN, so the averages share their index with the rows. NaN compares
  // unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(s.averages[0].values[1]));
  EXPECT_EQ(s.averages[0].values[3], 0.045f);
  EXPECT_TRUE(std::isnan(s.centre[0]));
  // A 1-hour window centred at 31 spans minutes 1 to 61, within the row's 61.25. Centred at 32 it
  // would end at 62, after the row, and that is one of the broken files below.
  EXPECT_EQ(s.centre[2], 31.0);
  EXPECT_EQ(s.sunrise, 5 * 60 + 47);
  EXPECT_EQ(s.sunset, 20 * 60 + 3);
  EXPECT_TRUE(s.notes.empty());
}

// A file of before the averages and the sun, quoted cells and DOS line ends, a column isodraw
// does not know, a byte-order mark; a sunset after midnight, as tavro writes it (24:03) or as a
// clock shows it (00:03).
TEST(SeriesFile, ReadsOlderFilesAndPassesOverWhatItDoesNotDraw) {
  // The comma inside the quoted "b, c" must not split the field, or the second row would have five
  // fields against the header's four and stop. The byte-order mark has to be passed over before
  // the header is compared, or its first name would not be time.
  DaySeries s = Parse(
      "\xEF\xBB\xBFtime,minutes,\"O3 (ppm)\",notes\r\n08:00,0,0.01,a\r\n"
      "08:04,4.25,0.02,\"b, c\"\r\n");
  EXPECT_EQ(s.startclock, 480);
  ASSERT_EQ(s.species.size(), 1u);
  EXPECT_EQ(s.species[0].values[1], 0.02f);
  EXPECT_TRUE(s.averages.empty());
  EXPECT_TRUE(s.centre.empty());
  EXPECT_FALSE(s.sunrise.has_value());
  ASSERT_EQ(s.notes.size(), 2u);
  EXPECT_NE(s.notes[0].find("R-series.csv, line 1: the file begins with a byte-order mark"),
            std::string::npos);
  EXPECT_EQ(s.notes[1],
            "R-series.csv, line 1: columns isodraw does not draw are passed over: \"notes\"");
  for (const char* sunset : {"24:03", "00:03"}) {
    s = Parse("time,minutes,O3 (ppm),sunrise,sunset\n22:00,0,0.01,05:47," + std::string(sunset) +
              "\n");
    // The sunrise is minute 347. A sunset of 00:03 is minute 3, before it, so a day is added: 3 +
    // 1440 = 1443, the value 24:03 gives directly.
    EXPECT_EQ(s.sunset, 24 * 60 + 3) << sunset;
  }
}

TEST(SeriesFile, BrokenFilesStopWithTheFileTheLineAndTheField) {
  const std::string row2 = "23:30,1e-10,0.01,0.03,,,05:47,20:03\n";
  std::string many = "time,minutes,O3 (ppm)\n";
  for (int k = 0; k < 30001; ++k) many += "08:00," + std::to_string(k * 1e-5) + ",0.01\n";
  // The message is the whole text after the file name and is compared in full, so a change of
  // wording in the reader shows here.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "line 1: the file is empty; expected the header time,minutes,..."},
      {"minutes,time,O3 (ppm)\n",
       "line 1: expected the header time,minutes,... of a tavro time series; found "
       "\"minutes,time,O3 (ppm)\""},
      {"time,minutes,notes\n08:00,0,a\n",
       "line 1: the header names no species column (NAME (ppm)): nothing to draw"},
      {"time,minutes,O3 (ppm),O3 (ppm)\n",
       "line 1: field 4 (O3 (ppm)): the column is given twice (first as field 3)"},
      {"time,minutes,O3 9-hour average (ppm),window centre (minutes)\n",
       "line 1: field 3 (O3 9-hour average (ppm)): an average column is named SPECIES H-hour "
       "average (ppm), H a whole number of hours from 1 to 8"},
      {"time,minutes,O3 1-hour average (ppm),NO2 8-hour average (ppm),window centre (minutes)\n",
       "line 1: field 4 (NO2 8-hour average (ppm)): the averages of one calculation run over one "
       "window; an earlier column has a 1-hour window"},
      {"time,minutes,O3 (ppm),O3 1-hour average (ppm)\n",
       "line 1: the average columns come without the column window centre (minutes), which gives "
       "the time each average is drawn at"},
      {header, "line 2: the file ends after its header: the calculation wrote no time series"},
      {header + row2 + "23:59,29.5,0.02,0.025,,,05:47\n",
       "line 3: the row has 7 fields, the header 8"},
      {header + "8:00,0,0.01,0.03,,,05:47,20:03\n",
       "line 2: field 1 (time): needs a clock time HH:MM; found \"8:00\""},
      {header + "23:30,-1,0.01,0.03,,,05:47,20:03\n",
       "line 2: field 2 (minutes): needs the minutes after the start, 0 to 2880; found \"-1\""},
      {header + row2 + "23:30,0,0.02,0.025,,,05:47,20:03\n",
       "line 3: field 2 (minutes): the rows go forward in time; \"0\" is not after the row before "
       "(1e-10)"},
      {header + row2 + "23:58,29.5,0.02,0.025,,,05:47,20:03\n",
       "line 3: field 1 (time): \"23:58\" is not the start time 23:30 (of the first row) plus the "
       "whole minutes of the row, 23:59"},
      {header + "23:30,0,-0.1,0.03,,,05:47,20:03\n",
       "line 2: field 3 (O3 (ppm)): a concentration lies from 0 to a million ppm; found \"-0.1\""},
      {header + "23:30,0,0.01,n/a,,,05:47,20:03\n",
       "line 2: field 4 (NO2 (ppm)): needs a concentration in ppm; found \"n/a\""},
      {header + row2 + "00:31,61.25,0.04,0.02,0.031,,05:47,20:03\n",
       "line 3: field 6 (window centre (minutes)): is empty, but the row has averages, drawn at "
       "their centre"},
      {header + row2 + "00:31,61.25,0.04,0.02,,31,05:47,20:03\n",
       "line 3: field 6 (window centre (minutes)): gives a window, but 1 of the row's averages are "
       "empty"},
      {header + row2 + "00:31,61.25,0.04,0.02,0.031,32,05:47,20:03\n",
       "line 3: field 6 (window centre (minutes)): needs the centre of the row's 1-hour window, "
       "which lies between the start and the row's time; found \"32\""},
      {header + row2 + "23:59,29.5,0.02,0.025,,,05:47,20:04\n",
       "line 3: field 8 (sunset): the run has one sunset, 20:03 on line 2; found \"20:04\""},
      {header + "23:30,0,0.01,0.03,,,5:47,20:03\n",
       "line 2: field 7 (sunrise): needs a clock time HH:MM; found \"5:47\""},
      {"time,minutes,O3 (ppm),sunrise\n08:00,0,0.01,05:47\n",
       "line 1: the header has the column sunrise without sunset: night lies between the two"},
      {"time,minutes,O3 (ppm),sunrise,sunset\n08:00,0,0.01,05:47,05:47\n",
       "line 2: the sunset 05:47 is not within a day after the sunrise 05:47"},
      {"time,minutes,O3 (ppm)\n08:00,0,\"0.01\n",
       "line 2: a quoted field is not closed before the file ends"},
      {many,
       "line 30002: more than 30000 rows: tavro writes at most 15 rows a minute over a day of at "
       "most 24 hours"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text);
      // ADD_FAILURE records the failure and lets the loop go on, so one accepted file does not
      // hide the cases after it.
      ADD_FAILURE() << "no stop for: " << c.message;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), "isodraw: R-series.csv, " + c.message);
    }
  }
}

TEST(SeriesFile, NamesOfTheFile) {
  EXPECT_EQ(SeriesFileName("DAY"), "DAY-series.csv");
  // Only the extension of the last part is cut; the dot in the folder v1.2 stays.
  EXPECT_EQ(SeriesFileName("runs/v1.2/DAY.INP"), "runs/v1.2/DAY-series.csv");
  // A name that already ends in csv, here in capitals, is taken as it stands.
  EXPECT_EQ(SeriesFileName("runs/day-2.CSV"), "runs/day-2.CSV");
  // Minutes past midnight begin the day again: 1443 - 1440 = 3.
  EXPECT_EQ(ClockOfDay(1443.0), "00:03");
  // The fraction is cut, not rounded: 1139 is 18:59, while rounding up to 1140 would show 19:00.
  EXPECT_EQ(ClockOfDay(1139.9), "18:59");
}

}  // namespace
