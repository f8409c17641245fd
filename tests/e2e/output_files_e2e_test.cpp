// What the built programs leave on disk when a run cannot finish or is not alone: a file-size
// limit stops a grid on a whole record, a second run of the same name touches none of the first
// one's files, and ganto keeps the plot of an earlier run when it cannot finish its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/lock_holder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

ProgramResult Ganto(const std::string& args) {
  return RunProgram("timeout 60 " + std::string(KESTO_GANTO_BIN), args);
}

std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/tests/isodraw/data/" + name);
}

// The first n lines of text.
std::string FirstLines(const std::string& text, int n) {
  std::size_t at = 0;
  for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

// A file-size limit of 2 KiB, which the data file of a grid reaches in its 50th record or so;
// the report goes to /dev/null (no limit holds there) and the console through a pipe, so the
// data file is the one that meets it. tavro is not told to ignore the limit's signal: it does
// so itself.
TEST(OutputFiles, AFileSizeLimitStopsAGridOnAWholeRecordToResumeFrom) {
  TempDir dir;
  WriteScenario("R", "ISOP; PLOT=O3; <\n");
  std::filesystem::create_symlink("/dev/null", "R.OUT");
  const ProgramResult r = RunProgram(
      "timeout 120 sh -c '{ (ulimit -f 4; exec \"$0\" \"$@\"); echo $? > status.txt; } | cat' " +
          std::string(KESTO_TAVRO_BIN),
      "-j 2 R");
  EXPECT_EQ(TempDir::Read("status.txt"), "1\n") << r.console;
  EXPECT_EQ(LastLine(r.console), " Error writing file R.ISO: File too large");
  const std::string iso = TempDir::Read("R.ISO");
  ASSERT_FALSE(iso.empty());
  EXPECT_EQ(iso.back(), '\n');
  const std::vector<std::string> records = Lines(iso);
  ASSERT_GT(records.size(), 4u);
  ASSERT_LT(records.size(), 3u + 121u);
  for (std::size_t k = 3; k < records.size(); ++k) EXPECT_EQ(records[k].size(), 40u) << k;

  // Resumed from its records, the grid is the grid of a run that was never stopped.
  const int done = static_cast<int>(records.size()) - 3;
  std::filesystem::rename("R.ISO", "R.ALR");
  std::filesystem::remove("R.OUT");
  WriteScenario("R", "ISOP; PLOT=O3; NALR=" + std::to_string(done) + "; <\n");
  ASSERT_EQ(Tavro("R").status, 0);
  WriteScenario("W", "ISOP; PLOT=O3; <\n");
  ASSERT_EQ(Tavro("W").status, 0);
  EXPECT_EQ(TempDir::Read("R.ISO"), TempDir::Read("W.ISO"));
}

// A folder in the place of a file to be written: the documented lines, then the system's reason.
TEST(OutputFiles, AFileThatCannotBeMadeGivesTheSystemsReason) {
  struct Case {
    const char* folder;
    const char* options;
    std::string lines;
  } cases[] = {
      {"R.PRN", "CALC; VOC=1.0; NOX=0.12; FILE[1]=O3;<\n",
       " Error creating output file: R.PRN\n Error in input-can't create output files.\n"
       " Err: R.INP line " +
           std::to_string(ScenarioOptionsLine()) +
           ": the print file \"R.PRN\" of this FILE request cannot be created: Is a directory\n"},
      {"R.ISO", "ISOP; PLOT=O3; <\n",
       "  ERROR: Creating FileR.ISO\n Error in MAIN, ISOP option\n Err: R.INP line " +
           std::to_string(ScenarioOptionsLine()) +
           ": the isopleth data file \"R.ISO\" of this ISOP option cannot be created: Is a "
           "directory\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("R", c.options);
    std::filesystem::create_directory(c.folder);
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << c.folder;
    EXPECT_TRUE(r.console.ends_with(c.lines)) << r.console;
  }
}

// A device (read for ever) or a folder in the place of a file to read gets the lines a file
// that is not there gets, with what it is instead.
TEST(OutputFiles, ADeviceOrAFolderGivenToReadIsMetAsAMissingFile) {
  struct Case {
    const char* what;
    bool device;
    const char* reason;
  } cases[] = {{"a device", true, "a device, not a file"}, {"a folder", false, "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteScenario("R", "ISOP; PLOT=O3; NALR=5; <\n");
    TempDir::Write("O3.INF", "PLOT=O3;\nEND\n");
    for (const char* name : {"R.ALR", "DAY.ISO"}) {
      if (c.device) {
        std::filesystem::create_symlink("/dev/zero", name);
      } else {
        std::filesystem::create_directory(name);
      }
    }
    const ProgramResult t = Tavro("R");
    EXPECT_EQ(t.status, 1);
    EXPECT_TRUE(t.console.ends_with(
        "  ERROR: Creating FileR.ALR\n Error in MAIN, ISOP option\n Err: R.INP line " +
        std::to_string(ScenarioOptionsLine()) +
        ": the already-done file \"R.ALR\" of ISOP NALR=5 cannot be opened: " +
        std::string(c.reason) + "\n"))
        << t.console;
    const ProgramResult g = Ganto("O3 DAY");
    EXPECT_EQ(g.status, 42);
    EXPECT_EQ(g.console, "Error in GANTO opening file: DAY.ISO\nReturn code 0810\n");
  }
}

// The first run is played by a process that holds the lock the programs take.
TEST(OutputFiles, ASecondRunOfTheSameNameStopsAndTouchesNothing) {
  TempDir dir;
  WriteScenario("R", "ISOP; PLOT=O3; <\nCALC; VOC=1.0; NOX=0.12; FILE[1]=O3;<\n");
  LockHolderProcess first("R.OUT", "the report of the first run");
  ASSERT_TRUE(first.Locked());
  const std::string process = "(process " + std::to_string(first.Pid()) + ")";
  TempDir::Write("R.ISO", "the grid of the first run\n");
  TempDir::Write("R.PRN", "the time series of the first run\n");
  ProgramResult r = Tavro("--csv R");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console,
            " Error creating output file: R.OUT\n"
            " Error in input-can't create output files.\n"
            " R.OUT is the report of a run still going on " +
                process + ": wait for it to end, or give this run another name\n");
  EXPECT_EQ(TempDir::Read("R.OUT"), "the report of the first run\n");
  EXPECT_EQ(TempDir::Read("R.ISO"), "the grid of the first run\n");
  EXPECT_EQ(TempDir::Read("R.PRN"), "the time series of the first run\n");
  EXPECT_FALSE(TempDir::Exists("R-grid.csv"));
  // The same files by another path are the same files.
  std::filesystem::create_directory("sub");
  EXPECT_EQ(Tavro("sub/../R").status, 1);
  EXPECT_EQ(TempDir::Read("R.OUT"), "the report of the first run\n");
  // Once the first run has ended, the name is free.
  first.Release();
  r = Tavro("R");
  EXPECT_EQ(r.status, 0) << r.console;

  // ganto on the plot file another ganto is writing.
  TempDir::Write("O3.INF", "PLOT=O3;\nEND\n");
  TempDir::Write("DAY.ISO", Fixture("design_day.iso"));
  TempDir::Write("O3.PRN", "the plot of an earlier run\n");
  LockHolderProcess plot("O3.PRN.tmp", "the plot the first run is writing");
  ASSERT_TRUE(plot.Locked());
  const ProgramResult g = Ganto("O3 DAY");
  EXPECT_EQ(g.status, 42);
  EXPECT_EQ(g.console, "Error in GANTO opening file: O3.PRN.tmp: another run of ganto (process " +
                           std::to_string(plot.Pid()) +
                           ") is writing O3.PRN; wait for it to end\nReturn code 0810\n");
  EXPECT_EQ(TempDir::Read("O3.PRN"), "the plot of an earlier run\n");
  EXPECT_EQ(TempDir::Read("O3.PRN.tmp"), "the plot the first run is writing\n");
}

// ganto writes its plot under a name of its own and puts it in place only when complete.
TEST(OutputFiles, GantoKeepsThePlotOfAnEarlierRunWhenItCannotFinish) {
  const std::string iso = Fixture("design_day.iso");
  struct Case {
    const char* what;
    std::string iso;
    std::string options;
    int status;
  } cases[] = {
      {"a data file cut off after 54 records", FirstLines(iso, 54), "PLOT=O3;\nEND\n", 42},
      {"a data file cut inside a field", FirstLines(iso, 54) + "    0.4000E+00   0.1",
       "PLOT=O3;\nEND\n", 42},
      {"an options-file error", iso, "PLOT=O3 PPX;\nEND\n", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir::Write("O3.INF", c.options);
    TempDir::Write("DAY.ISO", c.iso);
    TempDir::Write("O3.PRN", Fixture("design_day.prn"));
    const ProgramResult g = Ganto("O3 DAY");
    EXPECT_EQ(g.status, c.status) << g.console;
    EXPECT_EQ(TempDir::Read("O3.PRN"), Fixture("design_day.prn"));
    EXPECT_FALSE(TempDir::Exists("O3.PRN.tmp"));
  }
  // A run that finishes replaces the plot, also through a link, which stays a link.
  TempDir dir;
  TempDir::Write("O3.INF", "PLOT=O3;\nEND\n");
  TempDir::Write("DAY.ISO", iso);
  std::filesystem::create_directory("plots");
  TempDir::Write("plots/O3.PRN", "the plot of an earlier run\n");
  std::filesystem::create_symlink("plots/O3.PRN", "O3.PRN");
  const ProgramResult g = Ganto("O3 DAY");
  EXPECT_EQ(g.status, 0) << g.console;
  EXPECT_TRUE(std::filesystem::is_symlink("O3.PRN"));
  EXPECT_TRUE(TempDir::Read("plots/O3.PRN").ends_with("DONE\n"));
  EXPECT_FALSE(TempDir::Exists("plots/O3.PRN.tmp"));
}

}  // namespace
