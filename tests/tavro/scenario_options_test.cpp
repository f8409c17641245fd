#include "tavro/scenario_options.h"

#include <gtest/gtest.h>

#include "support/reader_on.h"

namespace {

// Reads one option of the given text with the reader standing after its option word.
template <typename ReadFn>
std::string ReadOption(ReaderOn& in, Scenario& s, ReadFn read) {
  GetWord(in.r);
  return in.StopOf([&] { read(in.r, s); });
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
      {"TIME=875,1830;", 875, 1930, 555, 1170, 555},  // 75 minutes are taken as they are
      {"TIME=799.995,1800;", 800, 1900, 480, 1140, 600},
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
  EXPECT_EQ(ReadOption(bad, s, ReadTime), " Err reading START and END times in TIME option");
  EXPECT_EQ(bad.console_text, "  Last line read was = " + Pad("TIME=800,1800,", 81) + "\n");
}

// Clock times past 2400 are taken as they are, up to the 2000 minutes a simulation can run:
// beyond them the driver's mark for "no further light stop" would hold the simulation for ever.
TEST(ReadTime, LengthUpTo2000Minutes) {
  for (const char* text : {"TIME=800,4120;", "TIME=800,4200;", "TIME=-99999,2400<",
                           "TIME=0,1.0E30<", "TIME=2400,99999999;"}) {
    ReaderOn in(text);
    Scenario s;
    const std::string stop = ReadOption(in, s, ReadTime);
    if (std::string(text) == "TIME=800,4120;") {
      EXPECT_EQ(stop, "");
      EXPECT_FLOAT_EQ(s.tend, 2000.0f);
    } else {
      EXPECT_EQ(stop, " Err: TIME option gives more than 2000 minutes to simulate") << text;
      EXPECT_EQ(in.console_text, "  Last line read was = " + Pad(text, 81) + "\n");
    }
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
    EXPECT_EQ(ReadOption(bad, s, ReadTitle), " Title can be up to 72 chr, Check for missing \";\"")
        << text;
    EXPECT_EQ(bad.console_text.rfind("  Err in SIM/TITLE option: Line read = ", 0), 0u);
  }
}

TEST(ReadPlace, SubCommandsInAnyOrder) {
  ReaderOn in("PLACE;CITY=Atlanta, GA; LAT=40; LON=75; TZ=4;<");
  Scenario s;
  EXPECT_EQ(ReadOption(in, s, ReadPlace), "");
  EXPECT_EQ(s.city.Trimmed(), "Atlanta, GA");
  EXPECT_FLOAT_EQ(s.latitude, 40);
  EXPECT_FLOAT_EQ(s.longitude, 75);
  EXPECT_FLOAT_EQ(s.timezone, 4);
  EXPECT_EQ(s.year, 1990);
  EXPECT_EQ(s.month, 6);
  EXPECT_EQ(s.day, 21);

  ReaderOn date("PLACE;YEAR=1988.9, MONTH=7, DATE=4;<");
  EXPECT_EQ(ReadOption(date, s, ReadPlace), "");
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
      {"PLACE;CITY=A name that is far too long;<",
       "  Err in Place option: Line read = ", " City can be upto 24 chr, Check for missing \";\""},
      {"PLACE;CITY=Atlanta\nGA;<",
       "  Err in Place option: Line read = ", " City can be upto 24 chr, Check for missing \";\""},
      {"PLACE;ZONE=4;<", "  Word Read = ZONE", " Error reading a name in Place option"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Scenario s;
    EXPECT_EQ(ReadOption(in, s, ReadPlace), c.stop) << c.text;
    EXPECT_EQ(in.console_text.rfind(c.console_start, 0), 0u) << in.console_text;
  }
}

TEST(ReadAccu, SettingsAndErrors) {
  ReaderOn in("MODEL;AC=0.001, WID=131.9995;<");
  Scenario s;
  EXPECT_EQ(ReadOption(in, s, ReadAccu), "");
  EXPECT_FLOAT_EQ(s.EPS, 0.001f);
  EXPECT_EQ(s.width, 132);
  EXPECT_FLOAT_EQ(s.tension, 2.0f);

  ReaderOn cut("MOD;WIDTH=80.5; TENSION=3;<");
  EXPECT_EQ(ReadOption(cut, s, ReadAccu), "");
  EXPECT_EQ(s.width, 80);
  EXPECT_FLOAT_EQ(s.tension, 3.0f);

  ReaderOn unknown("MOD;XX=1;<");
  EXPECT_EQ(ReadOption(unknown, s, ReadAccu), " Unrecognized command in ACCU optn");
  EXPECT_EQ(unknown.console_text, "  Word read was XX  \n");

  for (const char* text : {"MOD;TEN=0;<", "MOD;TEN=-1;<"}) {
    ReaderOn bad(text);
    EXPECT_EQ(ReadOption(bad, s, ReadAccu), " Tension must be above 0 in ACCU optn") << text;
  }
  EXPECT_FLOAT_EQ(s.tension, 3.0f);
}

}  // namespace
