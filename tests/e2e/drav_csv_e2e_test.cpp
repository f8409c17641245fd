// The DRAV CSV file of tavro --csv on the example's design day: written only when asked for, one
// file per DRAV option, the figures of the tables as printed, and a file that cannot be written
// stopping the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

std::vector<std::string> CsvFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    if (e.path().extension() == ".csv") names.push_back(e.path().filename().string());
  }
  return names;
}

// The rows of a table of the file, in order.
std::vector<std::string> RowsOf(const std::string& csv, const std::string& table) {
  std::vector<std::string> rows;
  for (const std::string& l : Lines(csv)) {
    if (l.starts_with(table + ",")) rows.push_back(l.substr(table.size() + 1));
  }
  return rows;
}

TEST(DravCsv, OneFilePerDravOnlyWithTheSwitch) {
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/O3=0.25,RATI=8;<\nDRAV/BASE/O3=0.20,RATI=8;<\n");
  ASSERT_EQ(Tavro("D").status, 0);
  EXPECT_TRUE(CsvFiles().empty());

  ProgramResult r = Tavro("--csv D");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(CsvFiles().size(), 2u);
  const std::string first = TempDir::Read("D-drav.csv");
  const std::string second = TempDir::Read("D-drav-2.csv");
  EXPECT_TRUE(first.starts_with("table,quantity,value,unit\nsummary,design_o3,0.25,ppm\n"))
      << first;
  EXPECT_TRUE(second.starts_with("table,quantity,value,unit\nsummary,design_o3,0.2,ppm\n"))
      << second;
  // The rows of the summary, in their order; the figures of the runs follow.
  std::vector<std::string> quantities;
  for (const std::string& row : RowsOf(first, "summary")) {
    quantities.push_back(row.substr(0, row.find(',')));
  }
  std::string joined;
  for (const std::string& q : quantities) joined += q + " ";
  EXPECT_EQ(joined,
            "design_o3 target window base_voc base_nox base_ratio future_nox "
            "future_co base_peak future_voc requirement nox_requirement "
            "nox_requirement_voc nox_requirement_nox nox_requirement_o3 "
            "nox_peak_no_cut nox_simulations equal_requirement "
            "equal_requirement_voc equal_requirement_nox equal_requirement_o3 "
            "equal_peak_no_cut equal_simulations peak_change_voc_cut_10 "
            "peak_change_nox_cut_10 regime still_rising night_window ");
  EXPECT_EQ(RowsOf(first, "base_runs").size() % 4, 0u);
  EXPECT_FALSE(RowsOf(first, "future_runs").empty());
}

// Every figure of the printed tables is a row of the file, with the program's own numbers: the
// VOCL simulation among the future-year runs (0.7 x 1.2 in single precision), each table row as
// its eight figures.
TEST(DravCsv, TheTablesAsPrinted) {
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; FUTURE/DELN=-50; EXT/VOCL=-30,NOXT;<\n");
  ProgramResult r = Tavro("--csv D");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string csv = TempDir::Read("D-drav.csv");
  EXPECT_TRUE(RowsOf(csv, "base_runs").empty());
  const std::vector<std::string> vocl = RowsOf(csv, "future_runs");
  ASSERT_EQ(vocl.size(), 4u) << csv;
  EXPECT_EQ(vocl[0], "run_1_voc,0.8400001,ppmC");
  EXPECT_EQ(vocl[1], "run_1_nox,0.05,ppm");

  const std::vector<std::string> rows = RowsOf(csv, "NOXT");
  ASSERT_EQ(rows.size(), 11u * 8u) << csv;
  EXPECT_EQ(rows[8], "nox_change_-10_voc,1.2,ppmC");
  EXPECT_EQ(rows[9], "nox_change_-10_nox,0.089999996,ppm");
  EXPECT_EQ(rows[13], "nox_change_-10_pct_nox,-10,percent");
  EXPECT_EQ(rows[14], "nox_change_-10_pct_co,0,percent");
  EXPECT_TRUE(rows[87].starts_with("nox_change_-100_pct_o3,")) << rows[87];
  // The ozone of each row as the printed table rounds it.
  const std::string report = TempDir::Read("D.OUT");
  std::vector<std::string> printed;
  for (const std::string& l : Lines(report.substr(report.find("Future Changes in NOx")))) {
    if (l.size() == 71 && l[2] == '.') printed.push_back(l);
  }
  ASSERT_EQ(printed.size(), 11u);
  for (std::size_t k = 0; k < 11; ++k) {
    const std::string& o3 = rows[8 * k + 3];
    ASSERT_TRUE(o3.starts_with("nox_change_-" + std::to_string(10 * k) + "_o3,") ||
                (k == 0 && o3.starts_with("nox_change_0_o3,")))
        << o3;
    const float value = std::stof(o3.substr(o3.find(',') + 1));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%5.4f", static_cast<double>(value));
    EXPECT_EQ(printed[k].substr(24, 5), std::string(shown).substr(1)) << printed[k];
  }
  EXPECT_TRUE(RowsOf(csv, "VOCT").empty());
  EXPECT_TRUE(RowsOf(csv, "COTA").empty());
}

TEST(DravCsv, AFileThatCannotBeWrittenStopsTheRun) {
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/O3=0.25,RATI=8;<\n");
  std::filesystem::create_symlink("/dev/full", "D-drav.csv");
  ProgramResult r = Tavro("--csv D");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_EQ(LastLine(r.console), " Error writing file D-drav.csv: No space left on device");
  EXPECT_EQ(r.console.find("-NORMAL TAVRO exit"), std::string::npos);

  std::filesystem::remove("D-drav.csv");
  std::filesystem::create_directory("D-drav.csv");
  r = Tavro("--csv D");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(LastLine(r.console), " Error creating file D-drav.csv: Is a directory");
}

// The file of an earlier run is not left to look like the answer of a DRAV that stopped before
// writing its own; an option refused on its own text leaves it as it was, like every file.
TEST(DravCsv, AnEarlierFileDoesNotPassForTheAnswerOfAStoppedOption) {
  const std::string earlier = "table,quantity,value,unit\nsummary,design_o3,0.3,ppm\n";
  struct Case {
    const char* what;
    const char* options;
    const char* args;
    int status;
    bool kept;  // the earlier file is there as it was
  } cases[] = {
      {"the base-year search finds no location", "DRAV/BASE/O3=0.02,RATI=8;<\n", "--csv D", 1,
       false},
      {"refused on its own text", "DRAV/BASE/O3=0.2,OZON=1;<\n", "--csv D", 1, true},
      {"no design ozone", "DRAV/BASE/RATI=8;<\n", "--csv D", 1, true},
      {"without --csv no CSV file is this run's", "DRAV/BASE/O3=0.02,RATI=8;<\n", "D", 1, true},
      {"an answer replaces it", "DRAV/BASE/O3=0.25,RATI=8;<\n", "--csv D", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteScenario("D", c.options);
    TempDir::Write("D-drav.csv", earlier);
    ProgramResult r = Tavro(c.args);
    EXPECT_EQ(r.status, c.status) << r.console;
    if (c.kept) {
      EXPECT_EQ(TempDir::Read("D-drav.csv"), earlier);
    } else if (c.status == 0) {
      EXPECT_TRUE(TempDir::Read("D-drav.csv")
                      .starts_with("table,quantity,value,unit\nsummary,design_o3,0.25,ppm\n"));
    } else {
      EXPECT_FALSE(TempDir::Exists("D-drav.csv"));
    }
  }
  // Through a link the file is emptied, so that the link stays for the next answer.
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/O3=0.02,RATI=8;<\n");
  TempDir::Write("kept/D-drav.csv", earlier);
  std::filesystem::create_symlink("kept/D-drav.csv", "D-drav.csv");
  EXPECT_EQ(Tavro("--csv D").status, 1);
  EXPECT_TRUE(std::filesystem::is_symlink("D-drav.csv"));
  EXPECT_EQ(TempDir::Read("kept/D-drav.csv"), "");
}

}  // namespace
