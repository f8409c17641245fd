#include "tavro/scenario_options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "environment/solar.h"
#include "support/reader_on.h"

namespace {

// Reads one option of the given text with the reader standing after its option word.
template <typename ReadFn>
std::string ReadOption(ReaderOn& in, Scenario& s, ReadFn read) {
  // The option readers expect their option word to be consumed already, so this call has to come
  // before the read.
  GetWord(in.r);
  // The reader runs inside StopOf so that a stop comes back as text to compare instead of ending
  // the test.
  return in.StopOf([&] { read(in.r, s); });
}

// A PLACE option read as the first of its run: the TZ in force is the default.
void ReadFirstPlace(Reader& r, Scenario& s) {
  SourceMark tzmark;
  ReadPlace(r, s, tzmark);
}

TEST(ReadTime, ClockTimesGiveMinutesAndLength) {
  struct Case {
    const char* text;
    int startclock, endclock;
    float startmin, endmin, tend;
  } cases[] = {
      {"TIME=800, 1800<", 800, 1900, 480, 1140, 600},
      {"TIME=2200,600;", 2200, 700, 1320, 420, 480},
      {"TIME=800,800;", 800, 900, 480, 540, 1440},
      {"TIME=8.0E2,1800;", 800, 1900, 480, 1140, 600},
      // The documented cut (the value plus 0.01, cut off) keeps its tolerance.
      {"TIME=799.995,1800;", 800, 1900, 480, 1140, 600},
      {"TIME=800.005,1799.995;", 800, 1900, 480, 1140, 600},
      // Minutes of 60 or more carry into the hours: 875 is 9:15, 2299 is 00:39 the next day.
      {"TIME=875,1830;", 875, 1930, 555, 1170, 555},
      {"TIME=2299,1830;", 2299, 1930, 1419, 1170, 1131},
      {"TIME=1800,800;", 1800, 900, 1080, 540, 840},  // through midnight
      {"TIME=0,2400;", 0, 2500, 0, 1500, 1440},       // midnight to midnight
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Scenario s;
    EXPECT_EQ(ReadOption(in, s, ReadTime), "") << c.text;
    EXPECT_EQ(s.startclock, c.startclock) << c.text;
    EXPECT_EQ(s.endclock, c.endclock) << c.text;
    EXPECT_FLOAT_EQ(s.startmin, c.startmin) << c.text;
    EXPECT_FLOAT_EQ(s.endmin, c.endmin) << c.text;
    EXPECT_FLOAT_EQ(s.tend, c.tend) << c.text;
  }
  ReaderOn bad("TIME=800,1800,");
  Scenario s;
  EXPECT_EQ(ReadOption(bad, s, ReadTime),
            " Err reading START and END times in TIME option\n Err: cmd.INP line 1: TIME ends "
            "after its two clock times with < or ;, as in TIME=800, 1800<; found \",\"");
  EXPECT_EQ(bad.console_text, "  Last line read was = " + Pad("TIME=800,1800,", 81) + "\n");
}

// A clock time is a whole number HHMM (or within 0.01 of one), 0000 to 2359 to start, up to
// 2400 to end, judged as it was typed; and no simulation is longer than a day.
TEST(ReadTime, ClockTimesThatAreNoneStop) {
  const std::string start = "0000 to 2359 (HHMM, a whole number or within 0.01 of one)";
  const std::string end = "0000 to 2400 (HHMM, a whole number or within 0.01 of one)";
  struct Case {
    const char* text;
    std::string stop;
  } cases[] = {
      {"TIME=2400,800;", "TIME start=2400 is not a clock time: allowed " + start},
      {"TIME=-100,800;", "TIME start=-100 is not a clock time: allowed " + start},
      {"TIME=-1, 2000<", "TIME start=-1 is not a clock time: allowed " + start},
      {"TIME=0.5, 2000<", "TIME start=0.5 is not a whole number: allowed " + start},
      {"TIME=799.98,1800;", "TIME start=799.98 is not a whole number: allowed " + start},
      {"TIME=800,1800.5;", "TIME end=1800.5 is not a whole number: allowed " + end},
      {"TIME=800,2500;", "TIME end=2500 is not a clock time: allowed " + end},
      {"TIME=800,\n2990<", "TIME end=2990 is not a clock time: allowed " + end},
      {"TIME=0,1.0E30<", "TIME end=1.0E30 is not a clock time: allowed " + end},
      {"TIME=0,2399<",
       "TIME=0, 2399 spans 1479 minutes: the day simulated is at most 1440 minutes (24 hours)"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Scenario s;
    const std::string line = std::string(c.text).find('\n') == std::string::npos ? "1" : "2";
    EXPECT_EQ(ReadOption(in, s, ReadTime), " Err: cmd.INP line " + line + ": " + c.stop) << c.text;
    EXPECT_EQ(s.startclock, 800) << c.text;  // nothing is taken from a refused option
  }
}

TEST(ReadTitle, TakesUpTo72ColumnsRaw) {
  std::string t72(72, 'x');
  t72[3] = ',';
  t72[10] = '(';
  t72[12] = ')';
  ReaderOn ok("TITLE=" + t72 + ";");
  Scenario s;
  EXPECT_EQ(ReadOption(ok, s, ReadTitle), "");
  EXPECT_EQ(s.title.View(), t72);

  ReaderOn semi("TITL=Run one; two<");
  EXPECT_EQ(ReadOption(semi, s, ReadTitle), "");
  EXPECT_EQ(s.title.Trimmed(), "Run one");

  for (const std::string& text :
       {"TITLE=" + std::string(73, 'x') + ";", std::string("TITLE;no end\n;")}) {
    ReaderOn bad(text);
    EXPECT_EQ(ReadOption(bad, s, ReadTitle),
              " Title can be up to 72 chr, Check for missing \";\"\n Err: cmd.INP line 1: the "
              "title is the text up to the ; or < on its own line, at most 72 characters")
        << text;
    EXPECT_EQ(bad.console_text.rfind("  Err in SIM/TITLE option: Line read = ", 0), 0u);
  }
}

TEST(ReadPlace, SubCommandsInAnyOrder) {
  ReaderOn in("PLACE;CITY=Atlanta, GA; LAT=40; LON=75; TZ=4;<");
  Scenario s;
  EXPECT_EQ(ReadOption(in, s, ReadFirstPlace), "");
  EXPECT_EQ(s.city.Trimmed(), "Atlanta, GA");
  EXPECT_FLOAT_EQ(s.latitude, 40);
  EXPECT_FLOAT_EQ(s.longitude, 75);
  EXPECT_FLOAT_EQ(s.timezone, 4);
  EXPECT_EQ(s.year, 1990);
  EXPECT_EQ(s.month, 6);
  EXPECT_EQ(s.day, 21);

  ReaderOn date("PLACE;YEAR=1988, MONTH=7.0, DATE=4;<");
  EXPECT_EQ(ReadOption(date, s, ReadFirstPlace), "");
  EXPECT_EQ(s.year, 1988);
  EXPECT_EQ(s.month, 7);
  EXPECT_EQ(s.day, 4);
  EXPECT_EQ(s.city.Trimmed(), "Atlanta, GA");
}

TEST(ReadPlace, Errors) {
  struct Case {
    const char* text;
    const char* console_start;
    const char* stop;
  } cases[] = {
      {"PLACE;CITY=A name that is far too long;<", "  Err in Place option: Line read = ",
       " City can be upto 24 chr, Check for missing \";\"\n Err: cmd.INP line 1: PLACE CITY is "
       "the text up to the ; on its own line, at most 24 characters"},
      {"PLACE;CITY=Atlanta\nGA;<", "  Err in Place option: Line read = ",
       " City can be upto 24 chr, Check for missing \";\"\n Err: cmd.INP line 1: PLACE CITY is "
       "the text up to the ; on its own line, at most 24 characters"},
      {"PLACE;ZONE=4;<", "  Word Read = ZONE",
       " Error reading a name in Place option\n Err: cmd.INP line 1: PLACE takes CITY, LAT..., "
       "LON..., TZ..., Y..., M..., D..., not \"ZONE\""},
      // A value after a blank instead of its delimiter would be misread.
      {"PLACE;LAT 34.058;<", "", " Err: cmd.INP line 1: LAT needs = before its value: LAT=34.058"},
      {"PLACE;YEAR 1990;<", "", " Err: cmd.INP line 1: YEAR needs = before its value: YEAR=1990"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Scenario s;
    EXPECT_EQ(ReadOption(in, s, ReadFirstPlace), c.stop) << c.text;
    EXPECT_EQ(in.console_text.rfind(c.console_start, 0), 0u) << in.console_text;
  }
}

TEST(ReadPlace, PositionsAndDatesOutsideTheirRangesStop) {
  const std::string tz =
      " Err: cmd.INP line 1: PLACE TZ=-2 is out of range: allowed 0 to 14 hours; the time zone "
      "is the hours from Greenwich as a positive number; the sign of LON gives the direction "
      "(west positive)";
  struct Case {
    const char* text;
    std::string stop;
  } cases[] = {
      {"PLACE; LON=-9.19; TZ=-2;<", tz},
      {"PLACE; LAT=91;<",
       " Err: cmd.INP line 1: PLACE LAT=91 is out of range: allowed -90 to 90 degrees; north "
       "positive"},
      {"PLACE; LON=-181;<",
       " Err: cmd.INP line 1: PLACE LON=-181 is out of range: allowed -180 to 180 degrees; west "
       "of Greenwich positive"},
      {"PLACE; MONTH=13;<",
       " Err: cmd.INP line 1: PLACE MONTH=13 is out of range: allowed 1 to 12, a whole number"},
      {"PLACE; DAY=0;<",
       " Err: cmd.INP line 1: PLACE DAY=0 is out of range: allowed 1 to 31, a whole number"},
      {"PLACE; YEAR=-5;<",
       " Err: cmd.INP line 1: PLACE YEAR=-5 is out of range: allowed 1 to 9999, a whole number"},
      // Judged as typed: a date is a whole number, not one cut from a fraction.
      {"PLACE; YEAR=9999.001;<",
       " Err: cmd.INP line 1: PLACE YEAR=9999.001 is out of range: allowed 1 to 9999, a whole "
       "number"},
      {"PLACE; MONTH=12.000001;<",
       " Err: cmd.INP line 1: PLACE MONTH=12.000001 is out of range: allowed 1 to 12, a whole "
       "number"},
      {"PLACE; DAY=31.000002;<",
       " Err: cmd.INP line 1: PLACE DAY=31.000002 is out of range: allowed 1 to 31, a whole "
       "number"},
      {"PLACE; YEAR=1988.9;<",
       " Err: cmd.INP line 1: PLACE YEAR=1988.9 is not a whole number: allowed 1 to 9999, a "
       "whole number"},
      // The day is held against its month once the option has given both.
      {"PLACE; DAY=31;<",
       " Err: cmd.INP line 1: PLACE DAY=31 is not a date: month 6 of 1990 has 30 days"},
      {"PLACE; YEAR=1990; MONTH=2;\n DAY=29;<",
       " Err: cmd.INP line 2: PLACE DAY=29 is not a date: month 2 of 1990 has 28 days"},
      {"PLACE; DAY=31; MONTH=7;<", ""},
      {"PLACE; DAY=29; MONTH=2; YEAR=1988;<", ""},
      {"PLACE; LON=-9.19; TZ=0;<", ""},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Scenario s;
    EXPECT_EQ(ReadOption(in, s, ReadFirstPlace), c.stop) << c.text;
  }
}

// The clock of TZ against the mean solar time of LON: more than 2.5 hours apart is a slip, a
// forgotten TZ or a zone from the wrong side of the world; daylight time in the west of a wide
// zone is not.
TEST(ReadPlace, AClockFarFromTheSunIsWarnedOf) {
  struct Case {
    const char* place;
    const char* warning;  // after " *** WARNING *** cmd.INP line 1: PLACE "; nullptr: quiet
  } cases[] = {
      {"LON=118.25; TZ=7", nullptr},                // Los Angeles on daylight time: 0.88 hours
      {"LAT=-33.87; LON=-151.21; TZ=10", nullptr},  // Sydney
      // Sydney with east positive: the sign turns TZ with it, so this is a place near Tahiti
      // whose clock keeps the sun as Sydney's does (the solar noons are compared below).
      {"LAT=-33.87; LON=151.21; TZ=10", nullptr},
      {"LAT=-33.87; LON=-151.21",
       "LON=-151.21 with TZ=7 puts the clock 3.08 hours behind the sun: mean solar time at "
       "151.21 degrees east is UT+10.08, the clock of TZ=7 there UT+7"},
      {"LAT=-33.87; LON=151.21",
       "LON=151.21 with TZ=7 puts the clock 3.08 hours ahead of the sun: mean solar time at "
       "151.21 degrees west is UT-10.08, the clock of TZ=7 there UT-7"},
      // A Chicago clock on the longitude of Los Angeles.
      {"LAT=41.9; LON=118.25; TZ=5",
       "LON=118.25 with TZ=5 puts the clock 2.88 hours ahead of the sun: mean solar time at "
       "118.25 degrees west is UT-7.88, the clock of TZ=5 there UT-5"},
      {"LON=0; TZ=0", nullptr},        // Greenwich
      {"LON=-77.2; TZ=5.5", nullptr},  // Delhi: half hours count
      {"LON=37.5; TZ=0", nullptr},     // 2.5 hours is not more than 2.5
      {"LON=37.6; TZ=0",
       "LON=37.6 with TZ=0 puts the clock 2.51 hours ahead of the sun: mean solar time at 37.6 "
       "degrees west is UT-2.51, the clock of TZ=0 there UT"},
      // Either side of the date line the clocks are a day apart and the sun the same.
      {"LON=180; TZ=12", nullptr},
      {"LON=-180; TZ=12", nullptr},
      {"LON=179.5; TZ=12", nullptr},
      {"LON=-179.5; TZ=12", nullptr},
      {"LON=-178.4; TZ=14", nullptr},
      {"LON=180; TZ=0",
       "LON=180 with TZ=0 puts the clock 12 hours ahead of the sun: mean solar time at 180 "
       "degrees west is UT-12, the clock of TZ=0 there UT"},
      // Kiritimati keeps UT+14, which west of Greenwich is TZ=10 (the date a day on).
      {"LON=157.4; TZ=14",
       "LON=157.4 with TZ=14 puts the clock 3.51 hours behind the sun: mean solar time at 157.4 "
       "degrees west is UT-10.49, the clock of TZ=14 there UT-14"},
      {"LON=157.4; TZ=10", nullptr},
  };
  const std::string convention =
      "     LON is west positive, east negative; TZ is the hours between the clock and universal "
      "time (UT) as a positive number, its direction given by the sign of LON "
      "(docs/command-file.md, Time zone)\n";
  for (const Case& c : cases) {
    const std::string text = std::string("PLACE; ") + c.place + ";<";
    ReaderOn in(text);
    Scenario s;
    ASSERT_EQ(ReadOption(in, s, ReadFirstPlace), "") << text;
    std::string told = in.console_text;
    if (const std::size_t note = told.find(" NOTE: "); note == 0)
      told.erase(0, told.find('\n') + 1);
    EXPECT_EQ(told, c.warning == nullptr ? std::string()
                                         : " *** WARNING *** cmd.INP line 1: PLACE " +
                                               std::string(c.warning) + "\n" + convention)
        << text;
    EXPECT_EQ(in.report_text, in.console_text) << text;
  }

  // The reversed Sydney keeps the sun at the same clock time to a few minutes.
  Scenario sydney, reversed;
  sydney.latitude = reversed.latitude = -33.87f;
  sydney.longitude = -151.21f;
  reversed.longitude = 151.21f;
  sydney.timezone = reversed.timezone = 10.0f;
  SolarTables a, b;
  BuildSolarTable(sydney, a);
  BuildSolarTable(reversed, b);
  auto minutes = [](float hhmm) {
    return 60.0f * std::trunc(hhmm / 100.0f) + std::fmod(hhmm, 100.0f);
  };
  EXPECT_NEAR(minutes(a.solarnoon), minutes(b.solarnoon), 15.0f);
}

// A PLACE without TZ says which TZ it keeps; the warning is given once, by the option that
// gave the longitude or the time zone, at the line it began on.
TEST(ReadPlace, ATimeZoneNotGivenIsNamed) {
  ReaderOn in(
      "PLACE; LAT=-33.87;\n LON=-151.21;<\nPLACE; DAY=22;<\nPLACE; TZ=10;<\nPLACE; CITY=Sydney;<");
  Scenario s;
  SourceMark tzmark;
  GetWord(in.r);
  for (int option = 1; option <= 4; ++option) {
    if (option > 1) {
      GetChar(in.r);
      GetWord(in.r);
    }
    ASSERT_EQ(in.StopOf([&] { ReadPlace(in.r, s, tzmark); }), "") << option;
  }
  EXPECT_EQ(
      in.console_text,
      " NOTE: cmd.INP line 1: PLACE gives no TZ: TZ=7 is used, the default\n"
      " *** WARNING *** cmd.INP line 1: PLACE LON=-151.21 with TZ=7 puts the clock 3.08 "
      "hours behind the sun: mean solar time at 151.21 degrees east is UT+10.08, the clock "
      "of TZ=7 there UT+7\n"
      "     LON is west positive, east negative; TZ is the hours between the clock and "
      "universal time (UT) as a positive number, its direction given by the sign of LON "
      "(docs/command-file.md, Time zone)\n"
      " NOTE: cmd.INP line 3: PLACE gives no TZ: TZ=7 is used, the default\n"
      " NOTE: cmd.INP line 5: PLACE gives no TZ: TZ=10 is used, as given on cmd.INP line 4\n");
  EXPECT_EQ(in.report_text, in.console_text);
  EXPECT_EQ(s.city.Trimmed(), "Sydney");
  EXPECT_FLOAT_EQ(s.timezone, 10.0f);
  EXPECT_EQ(s.day, 22);
}

TEST(ReadAccu, SettingsAndErrors) {
  ReaderOn in("MODEL;AC=0.001, WID=131.9995;<");
  Scenario s;
  EXPECT_EQ(ReadOption(in, s, ReadAccu), "");
  EXPECT_FLOAT_EQ(s.EPS, 0.001f);
  EXPECT_EQ(s.width, 132);
  EXPECT_FLOAT_EQ(s.tension, 2.0f);

  // The width is cut as the value plus 0.001: within that of a whole number it is taken,
  // another fraction is refused.
  ReaderOn cut("MOD;WIDTH=80.0005; TENSION=3;<");
  EXPECT_EQ(ReadOption(cut, s, ReadAccu), "");
  EXPECT_EQ(s.width, 80);
  EXPECT_FLOAT_EQ(s.tension, 3.0f);
  for (const char* value : {"80.5", "-80", "0"}) {
    ReaderOn bad(std::string("MOD;WID=") + value + ";<");
    const std::string problem = value[0] == '8' ? " is not a whole number" : " is out of range";
    EXPECT_EQ(ReadOption(bad, s, ReadAccu),
              std::string(" Err: cmd.INP line 1: ACCU WID=") + value + problem +
                  ": allowed 1 to 1000 columns, a whole number or within 0.001 of one")
        << value;
    EXPECT_EQ(s.width, 80) << value;
  }

  ReaderOn unknown("MOD;XX=1;<");
  EXPECT_EQ(ReadOption(unknown, s, ReadAccu),
            " Unrecognized command in ACCU optn\n Err: cmd.INP line 1: ACCU takes AC..., TEN..., "
            "WID..., not \"XX\"");
  EXPECT_EQ(unknown.console_text, "  Word read was XX  \n");
  ReaderOn blank("MOD;AC -0.001;<");
  EXPECT_EQ(ReadOption(blank, s, ReadAccu),
            " Err: cmd.INP line 1: AC needs = before its value: AC=-0.001");

  for (const char* value : {"0", "-1"}) {
    ReaderOn bad(std::string("MOD;TEN=") + value + ";<");
    EXPECT_EQ(ReadOption(bad, s, ReadAccu), std::string(" Err: cmd.INP line 1: ACCU TEN=") + value +
                                                " is out of range: allowed above 0")
        << value;
    ReaderOn eps(std::string("MOD;AC=") + value + ";<");
    EXPECT_EQ(ReadOption(eps, s, ReadAccu), std::string(" Err: cmd.INP line 1: ACCU AC=") + value +
                                                " is out of range: allowed above 0 up to 1")
        << value;
  }
  EXPECT_FLOAT_EQ(s.tension, 3.0f);
  EXPECT_FLOAT_EQ(s.EPS, 0.001f);
}

}  // namespace
