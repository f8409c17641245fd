// The averaging window of PRINT TAV from the grid run to the picture: the data file, its CSV
// twin, the plot-description file and the diagram say which window they hold, and isodraw
// draws no estimate or grid of one window on isopleths of another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Lines are counted from 1, as the record numbers in the programs' messages are, so n must be at
// least 1. A number past the end gives an empty string, and a file that is too short then fails
// the comparison instead of being read out of range.
std::string Line(const std::string& text, std::size_t n) {
  const std::vector<std::string> lines = Lines(text);
  return n <= lines.size() ? lines[n - 1] : "";
}

// Both scenarios take this same text, so record 2 of W8.ISO and of W1.ISO can differ only in the
// window field.
const std::string isop = "ISOP; VOC=2.0; NOX=0.28; CO=1.5;<\n";

// W8: an 8-hour estimate and grid of the design day; W1: the same under the 1-hour window,
// each traced by ganto into P8.PRN and P1.PRN.
class AveragingWindow : public ::testing::Test {
 protected:
  // Runs anew before each test. A failed ASSERT here is fatal, so the test body is skipped rather
  // than run on missing files.
  void SetUp() override {
    WriteScenario("W8",
                  "CALC; PRINT=TAV=8;<\n"
                  "DRAV/BASE/O3=0.15, RATI=8.0, CO=1.5; EXT/TARG=0.080;<\n" +
                      isop);
    WriteScenario("W1", "DRAV/BASE/O3=0.25, RATI=8.0, CO=1.5;<\n" + isop);
    for (const char* run : {"W8", "W1"}) {
      // The tests need --csv: it leaves the -grid.csv files whose headings are compared and the
      // -drav.csv files that --drav reads.
      const ProgramResult tavro = RunProgram(KESTO_TAVRO_BIN, std::string("--csv ") + run);
      ASSERT_EQ(tavro.status, 0) << tavro.console;
    }
    for (const char* plot : {"P8 W8", "P1 W1"}) {
      // The first two characters name the plot, so "P8 W8" writes P8.INF; the whole string is then
      // ganto's argument list. A plot name of another length would break this.
      TempDir::Write(std::string(plot, 2) + ".INF", "PLOT=O3 PPB;\nEND\n");
      const ProgramResult ganto = RunProgram(KESTO_GANTO_BIN, plot);
      ASSERT_EQ(ganto.status, 0) << ganto.console;
    }
  }
  TempDir dir_;
};

TEST_F(AveragingWindow, EveryFileOfAnEightHourGridSaysSoAndOneHourFilesAreAsBefore) {
  // The window is a fourth field ten columns wide, in columns 31-40; a 1-hour grid ends its record
  // after the third.
  EXPECT_EQ(Line(TempDir::Read("W8.ISO"), 2), "   1.00000   2.00000   0.28000   8.00000");
  EXPECT_EQ(Line(TempDir::Read("W1.ISO"), 2), "   1.00000   2.00000   0.28000");
  EXPECT_EQ(Line(TempDir::Read("W8-grid.csv"), 1), "voc (ppmC),nox (ppm),O3 8-hour average (ppm)");
  EXPECT_EQ(Line(TempDir::Read("W1-grid.csv"), 1), "voc (ppmC),nox (ppm),O3 (ppm)");
  const std::string prn8 = TempDir::Read("P8.PRN");
  const std::string prn1 = TempDir::Read("P1.PRN");
  EXPECT_TRUE(prn8.ends_with("\nDONE\nWINDOW=  8\n")) << prn8.substr(prn8.size() - 40);
  EXPECT_TRUE(prn1.ends_with("\nDONE\n"));

  struct Drawn {
    const char* args;
    const char* svg;
    const char* heading;
    const char* caption;
  } drawn[] = {
      {"P8 W8 --drav W8", "P8-O3.svg", "O3 peak 8-hour average isopleths (ppb)", "(8-hour)"},
      {"P1 W1 --drav W1", "P1-O3.svg", "O3 peak isopleths (ppb)", "(1-hour)"},
  };
  for (const Drawn& d : drawn) {
    const ProgramResult isodraw = RunProgram(KESTO_ISODRAW_BIN, d.args);
    ASSERT_EQ(isodraw.status, 0) << isodraw.console;
    const std::string svg = TempDir::Read(d.svg);
    // The text on both sides pins the whole heading: a search for "isopleths (ppb)" alone would
    // match either window.
    EXPECT_TRUE(Holds(svg, std::string(": ") + d.heading + "</title>")) << d.args;
    EXPECT_TRUE(Holds(svg, std::string(">") + d.heading + "</text>")) << d.args;
    EXPECT_TRUE(Holds(svg, d.caption)) << d.args;
  }
}

// A grid without a window (every 1-hour file, and every file of before) is a 1-hour grid.
TEST_F(AveragingWindow, IsodrawRefusesAnEstimateOrAGridOfAnotherWindowNamingBoth) {
  // The first three cases set the estimate against the plot file, with and without a grid; the
  // next two set the grid against it, and the last sets the future year's plot file against the
  // base year's.
  struct Refused {
    const char* args;
    std::string last;
  } refused[] = {
      {"P1 W1 --drav W8",
       "isodraw: W8-drav.csv holds a control estimate for the 8-hour window, but P1.PRN and "
       "W1.ISO hold isopleths of 1-hour peaks (P1.PRN has no WINDOW record after DONE): run the "
       "DRAV and the ISOP option under the same PRINT TAV"},
      {"P1 --drav W8",
       "isodraw: W8-drav.csv holds a control estimate for the 8-hour window, but P1.PRN holds "
       "isopleths of 1-hour peaks (P1.PRN has no WINDOW record after DONE): run the DRAV and "
       "the ISOP option under the same PRINT TAV"},
      {"P8 W8 --drav W1",
       "isodraw: W1-drav.csv holds a control estimate for the 1-hour window, but P8.PRN and "
       "W8.ISO hold isopleths of 8-hour peaks: run the DRAV and the ISOP option under the same "
       "PRINT TAV"},
      {"P8 W1",
       "isodraw: W1.ISO holds 1-hour peaks, but P8.PRN holds isopleths of 8-hour peaks: give "
       "the grid the plot file was traced from, or trace this grid again with ganto"},
      {"P1 W8",
       "isodraw: W8.ISO holds 8-hour peaks, but P1.PRN holds isopleths of 1-hour peaks (P1.PRN "
       "has no WINDOW record after DONE): give the grid the plot file was traced from, or trace "
       "this grid again with ganto"},
      {"P1 W1 --drav W1 --future P8",
       "isodraw: P8.PRN holds isopleths of 8-hour peaks, but P1.PRN holds isopleths of 1-hour "
       "peaks: simulate the future year's grid under the same PRINT TAV"},
  };
  for (const Refused& r : refused) {
    const ProgramResult isodraw = RunProgram(KESTO_ISODRAW_BIN, r.args);
    EXPECT_EQ(isodraw.status, 1) << r.args;
    EXPECT_EQ(LastLine(isodraw.console), r.last) << r.args;
    // The refusal must come before any drawing is written. The cases share one directory, so a
    // picture left by one of them would fail the later ones too.
    EXPECT_FALSE(TempDir::Exists("P1-O3.svg")) << r.args;
    EXPECT_FALSE(TempDir::Exists("P8-O3.svg")) << r.args;
  }
}

// A resume takes its first points from a grid of the same window only.
TEST_F(AveragingWindow, AResumeRefusesTheGridOfAnotherWindow) {
  WriteScenario("R8", "CALC; PRINT=TAV=8;<\nISOP; VOC=2.0; NOX=0.28; CO=1.5; NALR=5;<\n");
  // The scales of this grid equal those R8 asks for, which leaves the window as the difference to
  // refuse.
  TempDir::Write("R8.ALR", TempDir::Read("W1.ISO"));
  const ProgramResult mixed = RunProgram(KESTO_TAVRO_BIN, "R8");
  EXPECT_EQ(mixed.status, 1);
  const std::vector<std::string> lines = Lines(mixed.console);
  // Guards the index below, since size() - 2 would wrap round on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " ERR:  ALR averaging window not same as ISOP");
  EXPECT_EQ(lines.back(),
            " Err: R8.ALR record 2, columns 31-40: the file holds 1-hour peaks (record 2 gives no "
            "window), where ISOP runs with the 8-hour window of PRINT TAV; read for ISOP NALR=5 "
            "at R8.INP line " +
                std::to_string(ScenarioOptionsLine() + 1));

  TempDir::Write("R8.ALR", TempDir::Read("W8.ISO"));
  const ProgramResult resumed = RunProgram(KESTO_TAVRO_BIN, "R8");
  ASSERT_EQ(resumed.status, 0) << resumed.console;
  // Points taken from the file and points simulated after them must together give the same bytes
  // as the uninterrupted run.
  EXPECT_EQ(TempDir::Read("R8.ISO"), TempDir::Read("W8.ISO"));
}

}  // namespace
