// tavro --csv on the example design day: the CSV files beside the time series and the isopleth
// data file hold the same rows with the numbers before rounding, so that each number printed
// in the fixed-column layout gives back the fixed-column record; without the switch, or after
// a CALC that stops on its FILE request, no CSV is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/field_format.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using CsvCells = std::vector<std::vector<std::string>>;

constexpr Format kPrintRecord("(1X, 21E10.4)");
constexpr Format kIsoRecord("(1X, 12E13.4)");

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

// RFC 4180: cells separated by commas, a quoted cell may hold commas and doubled quotes.
CsvCells ParseCsv(const std::string& text) {
  CsvCells rows;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// A cell as the number it holds; one that is not wholly a number fails the test.
float Number(const std::string& cell) {
  char* end = nullptr;
  const float v = std::strtof(cell.c_str(), &end);
  EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: \"" << cell << "\"";
  return v;
}

// A row's numbers from column first on, printed in the fixed-column layout of the record.
std::string Printed(const Format& record, const std::vector<std::string>& row, std::size_t first) {
  std::vector<FieldValue> values;
  for (std::size_t k = first; k < row.size(); ++k) values.emplace_back(Number(row[k]));
  std::string text = FormatText(record, values);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The numbers of a fixed-column record after its first blank, read back from their columns.
std::vector<float> ReadBack(const std::string& record, std::size_t width) {
  std::vector<float> values;
  for (std::size_t at = 1; at + width <= record.size(); at += width) {
    values.push_back(std::strtof(record.substr(at, width).c_str(), nullptr));
  }
  return values;
}

// The cells of row from column first on that hold a number other than the record's, read back.
int Unrounded(const std::vector<std::string>& row, std::size_t first, const std::string& record,
              std::size_t width) {
  const std::vector<float> fixed = ReadBack(record, width);
  int more = 0;
  for (std::size_t k = first; k < row.size() && k - first < fixed.size(); ++k) {
    if (Number(row[k]) != fixed[k - first]) ++more;
  }
  return more;
}

// HH:MM of the start clock 8:00 plus the whole minutes.
std::string ClockAfterEight(float minutes) {
  const int m = (8 * 60 + static_cast<int>(std::floor(minutes))) % 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
  return text;
}

std::vector<std::string> CsvFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    if (e.path().extension() == ".csv") names.push_back(e.path().filename().string());
  }
  return names;
}

// The print file's data records, one list per FILE request, without their two heading lines.
std::vector<std::vector<std::string>> PrintBlocks(const std::string& prn) {
  std::vector<std::vector<std::string>> blocks;
  std::vector<std::string> lines = Lines(prn);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("   \"", 0) == 0) {
      blocks.emplace_back();
      ++k;  // the names
    } else {
      blocks.back().push_back(lines[k]);
    }
  }
  return blocks;
}

TEST(CsvTables, SeriesRowsAreThePrintFileRowsBeforeRounding) {
  TempDir dir;
  WriteScenario("R",
                "CALC; VOC=1.0; NOX=0.12; CO=1.5; PRINT=TIN=30,TST=60; FILE[3]=O3,NO2,PAN;<\n"
                "CALC; VOC=0.5; NOX=0.06; PRINT=TST=30; FILE[1]=NO2;<\n");
  ProgramResult plain = Tavro("R");
  ASSERT_EQ(plain.status, 0) << plain.console;
  EXPECT_TRUE(CsvFiles().empty());
  const std::string prn = TempDir::Read("R.PRN");

  ProgramResult r = Tavro("--csv R");
  ASSERT_EQ(r.status, 0) << r.console;
  // The switch adds files and changes none of the others.
  EXPECT_EQ(TempDir::Read("R.PRN"), prn);
  EXPECT_EQ(CsvFiles().size(), 2u);

  const std::vector<std::vector<std::string>> blocks = PrintBlocks(prn);
  ASSERT_EQ(blocks.size(), 2u);
  // After the FILE species: the running average of the report species, the centre of its
  // window, and the run's sunrise and sunset (the example's place and date).
  const std::vector<std::string> day = {"O3 1-hour average (ppm)", "window centre (minutes)",
                                        "sunrise", "sunset"};
  struct Case {
    const char* file;
    std::vector<std::string> species;
  } cases[] = {
      {"R-series.csv", {"O3 (ppm)", "NO2 (ppm)", "PAN (ppm)"}},
      {"R-series-2.csv", {"NO2 (ppm)"}},
  };
  // The report's peaks, 1-hour averages of O3, in the order of the calculations.
  std::vector<float> peaks;
  for (const std::string& line : Lines(TempDir::Read("R.OUT"))) {
    const std::size_t at = line.find("Maximum  1 hour ave O3   = ");
    if (at != std::string::npos) peaks.push_back(std::strtof(line.c_str() + at + 27, nullptr));
  }
  ASSERT_EQ(peaks.size(), 2u);
  for (std::size_t b = 0; b < 2; ++b) {
    const CsvCells csv = ParseCsv(TempDir::Read(cases[b].file));
    std::vector<std::string> header = {"time", "minutes"};
    header.insert(header.end(), cases[b].species.begin(), cases[b].species.end());
    const std::size_t printed = header.size();
    header.insert(header.end(), day.begin(), day.end());
    int unrounded = 0;
    int averaged = 0;
    float highest = 0.0f;
    ASSERT_EQ(csv.size(), blocks[b].size() + 1) << cases[b].file;
    EXPECT_EQ(csv[0], header);
    for (std::size_t k = 1; k < csv.size(); ++k) {
      const std::vector<std::string>& row = csv[k];
      ASSERT_EQ(row.size(), header.size()) << cases[b].file << " row " << k;
      const std::vector<std::string> record(row.begin(), row.begin() + printed);
      EXPECT_EQ(Printed(kPrintRecord, record, 1), blocks[b][k - 1])
          << cases[b].file << " row " << k;
      EXPECT_EQ(row[0], ClockAfterEight(Number(row[1]))) << cases[b].file << " row " << k;
      unrounded += Unrounded(record, 1, blocks[b][k - 1], 10);
      // The newest window ends at the row's last whole minute, so its centre is half an hour
      // before; the first hour has none.
      const float minutes = Number(row[1]);
      if (minutes < 60.0f) {
        EXPECT_EQ(row[printed], "") << cases[b].file << " row " << k;
        EXPECT_EQ(row[printed + 1], "") << cases[b].file << " row " << k;
      } else {
        ++averaged;
        highest = std::max(highest, Number(row[printed]));
        EXPECT_EQ(Number(row[printed + 1]), std::floor(minutes) - 30.0f)
            << cases[b].file << " row " << k;
      }
      EXPECT_EQ(row[printed + 2], "05:47") << cases[b].file << " row " << k;
      EXPECT_EQ(row[printed + 3], "20:03") << cases[b].file << " row " << k;
    }
    // The program's own numbers, not the print file's four digits read back.
    EXPECT_GT(unrounded, static_cast<int>(csv.size())) << cases[b].file;
    // The rows sample the averages whose highest the report gives.
    EXPECT_GT(averaged, 10) << cases[b].file;
    EXPECT_LE(highest, peaks[b] + 5e-5f) << cases[b].file;
    EXPECT_GT(highest, 0.98f * peaks[b]) << cases[b].file;
  }
}

TEST(CsvTables, NoSeriesForACalcThatStopsOnItsFileRequest) {
  TempDir dir;
  WriteScenario("R", "CALC; VOC=1.0; NOX=0.12; FILE[3]=O3,NO2;<\n");
  ProgramResult r = Tavro("--csv R");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(LastLine(r.console).find(": CALC FILE[3] is followed by 2 names"), std::string::npos)
      << r.console;
  EXPECT_TRUE(CsvFiles().empty());
}

// The grid's rows in grid order whatever the workers, each printing as its data record; a
// resumed grid has the already-done records' values for its first points.
TEST(CsvTables, GridRowsAreTheDataFileRecordsBeforeRounding) {
  TempDir dir;
  const std::string grid = "ISOP; VOC=2.0; NOX=0.28; CO=1.5; PLOT=O3,NO2; ";
  WriteScenario("G", grid + "<\n");
  ProgramResult one = Tavro("--csv -j 1 G");
  ASSERT_EQ(one.status, 0) << one.console;
  const std::string whole = TempDir::Read("G-grid.csv");
  const std::vector<std::string> iso = Lines(TempDir::Read("G.ISO"));
  ASSERT_EQ(iso.size(), 124u);
  ProgramResult four = Tavro("--csv -j 4 G");
  ASSERT_EQ(four.status, 0) << four.console;
  EXPECT_EQ(TempDir::Read("G-grid.csv"), whole);

  const CsvCells csv = ParseCsv(whole);
  ASSERT_EQ(csv.size(), 122u);
  EXPECT_EQ(csv[0], (std::vector<std::string>{"voc (ppmC)", "nox (ppm)", "O3 (ppm)", "NO2 (ppm)"}));
  int unrounded = 0;
  for (std::size_t k = 1; k < csv.size(); ++k) {
    ASSERT_EQ(csv[k].size(), 4u) << k;
    EXPECT_EQ(Printed(kIsoRecord, csv[k], 0), iso[k + 2]) << "point " << k;
    unrounded += Unrounded(csv[k], 0, iso[k + 2], 13);
  }
  EXPECT_GT(unrounded, 121);
  // The levels are the decimals k/10 of the scales, not the floats the grid was run with.
  const char* const vocs[] = {"0",   "0.2", "0.4", "0.6", "0.8", "1",
                              "1.2", "1.4", "1.6", "1.8", "2"};
  const char* const noxs[] = {"0",     "0.028", "0.056", "0.084", "0.112", "0.14",
                              "0.168", "0.196", "0.224", "0.252", "0.28"};
  for (std::size_t k = 1; k < csv.size(); ++k) {
    EXPECT_EQ(csv[k][0], vocs[(k - 1) / 11]) << "point " << k;
    EXPECT_EQ(csv[k][1], noxs[(k - 1) % 11]) << "point " << k;
  }

  // Resumed after 40 points, in a run whose second grid is taken whole from the same file.
  std::string alr;
  for (std::size_t k = 0; k < 3 + 40; ++k) alr += iso[k] + "\n";
  TempDir::Write("G.ALR", alr);
  WriteScenario("G", grid + "NALR=40; <\n" + grid + "NALR=40; <\n");
  ProgramResult resumed = Tavro("--csv -j 4 G");
  ASSERT_EQ(resumed.status, 0) << resumed.console;
  for (const char* file : {"G-grid.csv", "G-grid-2.csv"}) {
    const CsvCells again = ParseCsv(TempDir::Read(file));
    ASSERT_EQ(again.size(), 122u) << file;
    for (std::size_t k = 1; k < again.size(); ++k) {
      if (k <= 40) {
        EXPECT_EQ(Printed(kIsoRecord, again[k], 0), iso[k + 2]) << file << " point " << k;
        EXPECT_EQ(Unrounded(again[k], 0, iso[k + 2], 13), 0) << file << " point " << k;
      } else {
        EXPECT_EQ(again[k], csv[k]) << file << " point " << k;
      }
    }
  }
}

}  // namespace
