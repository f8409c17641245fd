// isodraw --series on the time series tavro --csv writes: the example day under two initial
// levels on one picture, and the refusals that leave no picture behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "isodraw/xml_check.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

ProgramResult Isodraw(const std::string& args) {
  return RunProgram(KESTO_ISODRAW_BIN, args);
}

// Two runs of the example day, the second to 23:00 with a 2-hour window, so that the night
// after the sunset at 20:03 is on the picture.
void TwoDays() {
  WriteScenario("LOW", "CALC; VOC=1.0; NOX=0.12; CO=1.5; FILE[3]=O3,NO2,PAN;<\n");
  WriteScenario("HIGH",
                "TIME=800, 2300<\nCALC; VOC=1.6; NOX=0.12; CO=1.5; PRINT=TAV=2; "
                "FILE[2]=O3,NO;<\n");
  for (const char* run : {"LOW", "HIGH"}) {
    const ProgramResult r = Tavro(std::string("--csv ") + run);
    ASSERT_EQ(r.status, 0) << r.console;
  }
}

TEST(SeriesPicture, TheExampleDayUnderTwoLevelsOnOnePicture) {
  TempDir dir;
  TwoDays();
  ProgramResult r = Isodraw("--series LOW HIGH-series.csv");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console,
            "Wrote LOW+HIGH-series.svg (2 series: O3, NO2, PAN, NO; night from LOW-series.csv)\n");
  const std::string svg = TempDir::Read("LOW+HIGH-series.svg");
  EXPECT_EQ(XmlProblem(svg), "");
  if (HaveXmllint()) {
    EXPECT_TRUE(XmllintAccepts("LOW+HIGH-series.svg"));
  }
  // The key gives each file's highest running average, which is the report's peak to within
  // the few minutes between rows.
  for (const char* run : {"LOW", "HIGH"}) {
    const std::string report = TempDir::Read(std::string(run) + ".OUT");
    const std::size_t at = report.find("hour ave O3   = ");
    ASSERT_NE(at, std::string::npos) << run;
    const double peak = std::strtod(report.c_str() + at + 16, nullptr);
    const std::string key = std::string(run) + "-series.csv: highest ";
    const std::size_t line = svg.find(key);
    ASSERT_NE(line, std::string::npos) << run;
    const std::size_t value = svg.find(" in the rows ", line) + 13;
    EXPECT_NEAR(std::strtod(svg.c_str() + value, nullptr), peak, 0.002 * peak) << run;
  }
  EXPECT_NE(svg.find("-hour average of O3 in the rows"), std::string::npos);
  EXPECT_NE(svg.find("class=\"night\""), std::string::npos);
  EXPECT_NE(svg.find("night, from sunset 20:03 to sunrise 05:47 (LOW-series.csv)"),
            std::string::npos);
  EXPECT_NE(svg.find("class=\"average series-2\""), std::string::npos);
  EXPECT_FALSE(TempDir::Exists("LOW+HIGH-series.svg.tmp"));
}

TEST(SeriesPicture, RefusalsLeaveNoPictureAndKeepTheOldOne) {
  TempDir dir;
  TwoDays();
  TempDir::Write("LOW+HIGH-series.svg", "earlier picture\n");
  std::string broken = TempDir::Read("HIGH-series.csv");
  broken.replace(broken.find("\n08:04,"), 7, "\n08:4x,");
  TempDir::Write("BAD-series.csv", broken);
  std::filesystem::create_directory("DIR-series.csv");
  const struct {
    const char* args;
    const char* last;
  } cases[] = {
      {"--series LOW NONE", "isodraw: cannot open NONE-series.csv: No such file or directory"},
      {"--series LOW DIR", "isodraw: cannot open DIR-series.csv: Is a directory"},
      {"--series LOW BAD-series.csv",
       "isodraw: BAD-series.csv, line 3: field 1 (time): needs a clock time HH:MM; found "
       "\"08:4x\""},
      {"--series A B C D E F G",
       "isodraw: --series draws at most 6 files on one picture, as many as its dash patterns "
       "tell apart; 7 are given"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = Isodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, std::string(c.last) + "\n") << c.args;
  }
  EXPECT_EQ(TempDir::Read("LOW+HIGH-series.svg"), "earlier picture\n");
  EXPECT_FALSE(TempDir::Exists("LOW+NONE-series.svg"));
  EXPECT_FALSE(TempDir::Exists("LOW+BAD-series.svg"));
  // The command line: names only after --series, and at least one.
  const ProgramResult usage = Isodraw("");
  for (const char* args :
       {"--series", "--series LOW -x", "--series LOW --drav D", "LOW --series"}) {
    const ProgramResult r = Isodraw(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.console, usage.console) << args;
  }
}

}  // namespace
