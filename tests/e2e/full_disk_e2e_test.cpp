// The output files of the built programs on a full disk: a name linked to /dev/full takes the
// file's creation and refuses every byte, as a full disk does. Every run stops with a status
// that is not 0 and a last console line that names the file and the reason. Also the user's
// control characters as the console shows them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kFull = ": No space left on device";

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

// The isopleth data file and the plot file of the design day, as the chain writes them.
std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/tests/isodraw/data/" + name);
}

void FullDisk(const std::string& name) {
  std::filesystem::create_symlink("/dev/full", name);
}

TEST(FullDisk, EachFileOfTavroStopsTheRun) {
  struct Case {
    const char* what;
    const char* full;
    const char* options;  // after the design day's data; "" for a command file of END alone
    const char* stop;     // the stop text before the write error, when the run had one
    const char* args = "R";
  } cases[] = {
      {"report, normal end", "R.OUT", "", nullptr},
      {"report, error stop", "R.OUT", "MOLE=1;\n",
       "ERROR - MOLE option no longer supported; use MASS"},
      {"print file", "R.PRN", "CALC; VOC=1.0; NOX=0.12; CO=1.5; FILE[3]=O3,NO2,PAN;<\n", nullptr},
      {"isopleth data file", "R.ISO", "ISOP; PLOT=O3; <\n", nullptr},
      {"time series CSV", "R-series.csv", "CALC; VOC=1.0; NOX=0.12; FILE[1]=O3;<\n", nullptr,
       "--csv R"},
      {"grid CSV", "R-grid.csv", "ISOP; PLOT=O3; <\n", nullptr, "--csv R"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (*c.options == '\0') {
      TempDir::Write("R.INP", "END\n");
    } else {
      WriteScenario("R", c.options);
    }
    FullDisk(c.full);
    ProgramResult r = Tavro(c.args);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.console;
    EXPECT_EQ(LastLine(r.console), std::string(" Error writing file ") + c.full + kFull) << c.what;
    EXPECT_EQ(r.console.find("-NORMAL TAVRO exit"), std::string::npos) << c.what;
    if (c.stop != nullptr) {
      // The stop's fixed text and its line of the place come before the failed file's line.
      std::vector<std::string> lines = Lines(r.console);
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[lines.size() - 3], c.stop) << c.what;
      EXPECT_TRUE(lines[lines.size() - 2].starts_with(" Err: R.INP line ")) << c.what;
    }
  }
}

TEST(FullDisk, AnUnusedPrintFileGoesAfterAnErrorStopToo) {
  TempDir dir;
  TempDir::Write("R.INP", "CALC;\n");
  ProgramResult r = Tavro("R");
  EXPECT_EQ(LastLine(r.console), " Err: R.INP line 1: CALC needs a MECH option before it");
  EXPECT_TRUE(TempDir::Exists("R.OUT"));
  EXPECT_FALSE(TempDir::Exists("R.PRN"));
}

// The print file is made by the first FILE request read to its end: a run without one, or one
// that stops, leaves the print file of an earlier run as it was.
TEST(FullDisk, APrintFileOfAnEarlierRunIsKept) {
  for (const char* options : {"CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n", "CALC; VOC=-1;<\n",
                              "CALC; VOC=1.0; NOX=0.12; FILE[3]=O3,NO2;<\n"}) {
    SCOPED_TRACE(options);
    TempDir dir;
    WriteScenario("R", options);
    TempDir::Write("R.PRN", "the time series of an earlier run\n");
    Tavro("R");
    EXPECT_EQ(TempDir::Read("R.PRN"), "the time series of an earlier run\n");
  }
}

// A disk that fills in the middle of a grid on several workers: the run stops at the next
// record instead of simulating the rest, and the data file holds whole records to resume from.
// The file-size limit plays the disk (SIGXFSZ ignored, so a write past it fails as on a disk).
TEST(FullDisk, AGridStopsWhereTheDiskFills) {
  TempDir dir;
  WriteScenario("R", "ISOP; PLOT=O3; <\n");
  // 6 KiB: the report outgrows it in the grid listing, the console and the data file do not.
  ProgramResult r =
      RunProgram("timeout 120 sh -c 'trap \"\" XFSZ; ulimit -f 12; exec \"$0\" \"$@\"' " +
                     std::string(KESTO_TAVRO_BIN),
                 "-j 4 R");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_EQ(LastLine(r.console), " Error writing file R.OUT: File too large");
  std::vector<std::string> iso = Lines(TempDir::Read("R.ISO"));
  ASSERT_GT(iso.size(), 3u);
  EXPECT_LT(iso.size(), 3u + 121u);
  for (std::size_t k = 3; k < iso.size(); ++k) EXPECT_EQ(iso[k].size(), 1u + 3 * 13) << k;
}

TEST(FullDisk, GantoAndIsodrawStopWithTheirOwnStatus) {
  TempDir dir;
  TempDir::Write("RUN1.INF", "PLOT=O3;\nEND\n");
  TempDir::Write("DAY.ISO", Fixture("design_day.iso"));
  FullDisk("RUN1.PRN");
  ProgramResult g = RunProgram(KESTO_GANTO_BIN, "RUN1 DAY");
  EXPECT_EQ(g.status, 840 & 0xFF);
  std::vector<std::string> lines = Lines(g.console);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], std::string("Error writing file RUN1.PRN") + kFull);
  EXPECT_EQ(lines.back(), "Return code 0840");

  TempDir::Write("O3.PRN", Fixture("design_day.prn"));
  FullDisk("O3-O3.svg.tmp");
  ProgramResult d = RunProgram(KESTO_ISODRAW_BIN, "O3");
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(LastLine(d.console), std::string("isodraw: cannot write O3-O3.svg.tmp") + kFull +
                                     "; O3-O3.svg is left as it was");
  EXPECT_FALSE(TempDir::Exists("O3-O3.svg"));
}

// A control character of the user's file in a message would act on the terminal.
TEST(ConsoleText, ControlCharactersOfTheInputAreShownEscaped) {
  TempDir dir;
  WriteScenario("R", "ISOP; PLOT=O3\x01; <\n");
  ProgramResult t = Tavro("R");
  EXPECT_NE(t.console.find(" Character read was \\x01"), std::string::npos) << t.console;

  TempDir::Write("RUN1.INF", "@no\tfile.inc\nEND\n");
  TempDir::Write("DAY.ISO", Fixture("design_day.iso"));
  ProgramResult g = RunProgram(KESTO_GANTO_BIN, "RUN1 DAY");
  EXPECT_NE(g.console.find("nested file on line: @no\\tfile.inc"), std::string::npos) << g.console;

  TempDir::Write("O3.PRN", "ISOPLOTDATA\n\"t\"\n  3.0\x1b[2J  0.2\n");
  ProgramResult d = RunProgram(KESTO_ISODRAW_BIN, "O3");
  EXPECT_EQ(LastLine(d.console),
            "isodraw: O3.PRN, line 3: the axis maxima are not two numbers: \"3.0\\x1B[2J  0.2\"");
  for (const ProgramResult* r : {&t, &g, &d}) {
    for (char c : r->console) {
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r->console;
    }
  }
}

}  // namespace
