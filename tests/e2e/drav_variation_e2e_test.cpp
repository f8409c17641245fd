// The sensitivity table and the uncertainty spread of the DRAV option on the example: a row is
// the estimate of the same change made by hand, the spread is its seed's on any number of
// workers, a member without an answer is a result, and the option's own output is untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/drav_files.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const std::string kFuture = "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;<";

// The example with lines after its FUTURE sub-option (the option's terminator moved after them).
std::string WithSubOptions(const std::string& lines) {
  const std::string drav = TempDir::Read("DRAV.INP");
  return Replaced(drav, kFuture, kFuture.substr(0, kFuture.size() - 1) + "\n" + lines + "<");
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// The rows of a CSV file as maps from the header's names.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
  std::stringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> head = Cells(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < head.size() && k < cells.size(); ++k) row[head[k]] = cells[k];
    rows.push_back(row);
  }
  return rows;
}

// The EMIS option of the example with the fractions of a group times a factor.
std::string ScaledEmissions(const std::string& drav, double voc, double nox) {
  const double vocs[] = {0.08, 0.07, 0.06, 0.05, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.03};
  const double noxs[] = {0.10, 0.08, 0.06, 0.05, 0.04, 0.04, 0.04, 0.05, 0.05, 0.05, 0.05, 0.04};
  // Six values a line keep within the 80 columns.
  std::string emis = "EMIS=12,[VOC";
  char v[32];
  const auto values = [&](const double* xs, double factor) {
    for (int k = 0; k < 12; ++k) {
      std::snprintf(v, sizeof v, ",%s%.6g", k == 6 ? "\n    " : "", xs[k] * factor);
      emis += v;
    }
  };
  values(vocs, voc);
  emis += ",\n         NOX";
  values(noxs, nox);
  emis += ";<";
  const std::size_t from = drav.find("EMIS=12");
  const std::size_t to = drav.find(";<", from) + 2;
  return drav.substr(0, from) + emis + drav.substr(to);
}

TEST(DravSensitivity, EachRowIsTheChangeMadeByHand) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP"});
  TempDir::Write("SENS.INP", WithSubOptions("     SENS/O3=0.01, RATI=2, MIXH=20, O3TR=0.02,\n"
                                            "          VOCE=20, TEMP=2, TARG=0.01;"));
  ProgramResult r = Tavro("--csv SENS");
  ASSERT_EQ(r.status, 0) << r.console;
  const auto rows = Rows(TempDir::Read("SENS-sensitivity.csv"));
  ASSERT_EQ(rows.size(), 15u);
  // Each row's three requirements, by the change it makes.
  const char* const levers[][2] = {{"voc_requirement", "requirement"},
                                   {"nox_requirement", "nox_requirement"},
                                   {"equal_requirement", "equal_requirement"}};
  std::map<std::string, std::map<std::string, float>> sens;
  for (const auto& row : rows) {
    for (const auto& lever : levers)
      sens[row.at("change") + row.at("by")][lever[1]] = std::stof(row.at(lever[0]));
  }
  const std::string drav = TempDir::Read("DRAV.INP");
  const std::string temps = "TEMP=13,C,[22,24,26,28,30,31,32,32,31,30,29,27,25;";
  const struct {
    std::string row;
    std::string input;
  } cases[] = {
      {"none", drav},
      {"O3-0.01", Replaced(drav, "O3=0.25", "O3=0.24")},
      {"RATI2", Replaced(drav, "RATI=8.0", "RATI=10.0")},
      {"TARG0.01",
       Replaced(drav, kFuture, kFuture.substr(0, kFuture.size() - 1) + "\n     EXT/TARG=0.13;<")},
      {"O3TR0.02", Replaced(Replaced(drav, "TRAN=O3AL=0.07", "TRAN=O3AL=0.09, O3SU=0.02"),
                            "O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05",
                            "O3A=0.08, VOCA=0.04, NOXA=0.0015, O3S=0.07")},
      // Every height 20 percent lower, and the fractions of the initial levels raised so that
      // the same mass is emitted into the shallower layer.
      {"MIXH-20",
       ScaledEmissions(Replaced(drav, "MHI=510, MHF=1500", "MHI=408, MHF=1200"), 1.25, 1.25)},
      {"VOCE20", ScaledEmissions(drav, 1.2, 1.0)},
      {"TEMP2", Replaced(drav, temps, "TEMP=13,C,[24,26,28,30,32,33,34,34,33,32,31,29,27;")},
  };
  for (const auto& c : cases) {
    TempDir::Write("HAND.INP", c.input);
    ProgramResult run = Tavro("--csv HAND");
    ASSERT_EQ(run.status, 0) << c.row << run.console;
    ASSERT_EQ(sens.count(c.row), 1u) << c.row;
    const std::map<std::string, std::string> hand = CsvValues("HAND-drav.csv");
    for (const auto& lever : levers) {
      const auto found = hand.find(std::string("summary,") + lever[1]);
      ASSERT_NE(found, hand.end()) << c.row << " " << lever[1];
      const std::string& requirement = found->second;
      // To the digit the summary prints.
      EXPECT_NEAR(sens[c.row][lever[1]], std::stof(requirement), 0.05f) << c.row << " " << lever[1];
    }
  }
}

// The report without its time stamps.
std::string Report(const std::string& name) {
  std::string text = TempDir::Read(name);
  for (const char* stamp : {"Start time = ", "End time = "}) {
    const std::size_t at = text.find(stamp);
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  }
  return text;
}

TEST(DravSpread, ItsSeedDrawsTheSameMembersOnAnyNumberOfWorkers) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP"});
  TempDir::Write(
      "SPR.INP",
      WithSubOptions("     SPREAD/O3=0.01, RATI=2, MIXH=20, O3TR=0.02, MEMB=24, SEED=7;"));
  std::string first, firstreport;
  for (const char* workers : {"1", "2", "8"}) {
    ProgramResult r = Tavro(std::string("-j ") + workers + " --csv SPR");
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string csv = TempDir::Read("SPR-spread.csv");
    if (first.empty()) {
      first = csv;
      firstreport = Report("SPR.OUT");
      continue;
    }
    EXPECT_EQ(csv, first) << "-j " << workers;
    EXPECT_EQ(Report("SPR.OUT"), firstreport) << "-j " << workers;
  }
  const auto rows = Rows(first);
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_NE(firstreport.find(" UNCERTAINTY SPREAD OF THE CONTROL ESTIMATE"), std::string::npos);
  // Another seed draws other members.
  TempDir::Write(
      "SPR.INP",
      WithSubOptions("     SPREAD/O3=0.01, RATI=2, MIXH=20, O3TR=0.02, MEMB=24, SEED=8;"));
  ASSERT_EQ(Tavro("--csv SPR").status, 0);
  EXPECT_NE(TempDir::Read("SPR-spread.csv"), first);
}

TEST(DravSpread, AMemberWithoutAnAnswerIsRecordedAndTheOthersComplete) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP"});
  // Targets from 0.02 to 0.22 ppm: the lowest are out of reach of a VOC cut alone.
  TempDir::Write("SPR.INP", WithSubOptions("     SPRE/TARG=0.1, MEMB=20, SEED=3;"));
  ProgramResult r = Tavro("--csv SPR");
  ASSERT_EQ(r.status, 0) << r.console;
  int given = 0, without = 0;
  for (const auto& row : Rows(TempDir::Read("SPR-spread.csv"))) {
    if (row.at("voc_reason").empty()) {
      ++given;
      EXPECT_FALSE(row.at("voc_requirement").empty());
    } else {
      ++without;
      EXPECT_TRUE(row.at("voc_requirement").empty());
      // The drawn change stands beside the reason.
      EXPECT_LT(std::stof(row.at("targ")), 0.0f) << row.at("voc_reason");
    }
  }
  EXPECT_GT(given, 0);
  EXPECT_GT(without, 0);
  EXPECT_NE(r.console.find(" Members without a VOC cut, by reason"), std::string::npos)
      << r.console;
}

TEST(DravSensitivity, TheOptionsOwnOutputIsUntouched) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP"});
  ASSERT_EQ(Tavro("--csv DRAV").status, 0);
  const std::string plain = Report("DRAV.OUT");
  const std::string plaincsv = TempDir::Read("DRAV-drav.csv");
  TempDir::Write("SENS.INP", WithSubOptions("     SENS/MIXH=20; SPRE/MEMB=3;"));
  ASSERT_EQ(Tavro("--csv SENS").status, 0);
  const std::string report = Report("SENS.OUT");
  // Up to the end of the summary (the command file's echo aside, which holds the new lines).
  const std::string from = " DRAV Calculations are Performed to Estimate";
  const std::string to = " SENSITIVITY OF THE CONTROL ESTIMATE";
  const std::size_t a = plain.find(from);
  const std::size_t b = report.find(from);
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  // The table starts after an empty line of its own.
  const std::size_t end = report.find("\n" + to);
  ASSERT_NE(end, std::string::npos);
  const std::string own = report.substr(b, end - b);
  ASSERT_LT(own.size(), plain.size() - a);
  EXPECT_EQ(plain.substr(a, own.size()), own);
  EXPECT_EQ(TempDir::Read("SENS-drav.csv"), plaincsv);
}

}  // namespace
