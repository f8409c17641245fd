// MASS at the pressure of the run: the design day of the examples with its emissions given as
// masses, in a city at 2240 m (PRES[ATM]=0.77) and at sea level. The thinner air turns the same
// masses into 1/0.77 times the fractions, whether PRES comes before MASS or after it, and the
// report says which pressure it converted at in either width.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kMass =
    "MASS=12,[VOC,1.0,90,80,70,60,50,50,50,50,50,50,45,40,\n"
    "         NOX[46.0],0.12,40,30,25,20,18,18,18,20,20,20,20,18;<\n";
const std::string kCalc = "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n";
const std::string kHighCity = "MET; PRES[ATM]=0.77;<\n";

// The report of the design day with its EMIS replaced by the given options.
std::string Report(const std::string& name, const std::string& options) {
  WriteScenario(name, options);
  std::string input = TempDir::Read(name + ".INP");
  const std::size_t emis = input.find("EMIS=");
  input.erase(emis, input.find(";<", emis) + 3 - emis);
  TempDir::Write(name + ".INP", input);
  const ProgramResult r = RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), name);
  EXPECT_EQ(r.status, 0) << r.console;
  return TempDir::Read(name + ".OUT");
}

// The values of the EMISSIONS Fractions rows after the molecular weights, in order.
std::vector<float> Fractions(const std::string& report) {
  const std::size_t head = report.find("Species   M.W.\n\n");
  EXPECT_NE(head, std::string::npos) << report;
  std::vector<float> values;
  const std::string rows = report.substr(head, report.find("\n\n\n", head) - head);
  for (const std::string& line : Lines(rows.substr(rows.find("\n\n") + 2))) {
    // The values start in column 15, after a group's name and weight or the blanks before them.
    if (line.size() <= 14) continue;
    const char* p = line.c_str() + 14;
    for (char* end = nullptr;; p = end) {
      const float v = std::strtof(p, &end);
      if (end == p) break;
      values.push_back(v);
    }
  }
  return values;
}

TEST(TavroProgram, MassEmissionsAtTheRunsPressure) {
  TempDir dir;
  const std::string sea = Report("SEA", kMass + kCalc);
  const std::string before = Report("HIGH", kHighCity + kMass + kCalc);
  const std::string after = Report("LATE", kMass + kHighCity + kCalc);
  const std::string wide = Report("WIDE", "MODEL; WID=132;<\n" + kHighCity + kMass + kCalc);

  const std::string at1 = "   (kg/km**2 at 298.15 K)\n   (converted into fractions at  1.00 atm)\n";
  const std::string at77 =
      "   (kg/km**2 at 298.15 K)\n   (converted into fractions at  0.77 atm)\n";
  EXPECT_NE(sea.find(at1), std::string::npos) << sea;
  EXPECT_NE(before.find(at77), std::string::npos) << before;
  EXPECT_NE(wide.find(at77), std::string::npos) << wide;
  EXPECT_NE(wide.find("PRESSURE    0.77  Atmosphere"), std::string::npos);
  std::size_t widest = 0;
  for (const std::string& line : Lines(wide)) widest = std::max(widest, line.size());
  EXPECT_GT(widest, 80u);  // the report is the wide one

  // 24 fractions of each run (two groups of 12 hours): at 0.77 atm 1/0.77 of those at 1 atm,
  // within the three decimals printed.
  const std::vector<float> f1 = Fractions(sea);
  const std::vector<float> f77 = Fractions(before);
  ASSERT_EQ(f1.size(), 24u) << sea;
  ASSERT_EQ(f77.size(), 24u) << before;
  EXPECT_NEAR(f1[0], 90.0 * 24.45 / (14.5 * 510.0), 5e-4);
  for (std::size_t i = 0; i < f1.size(); ++i) {
    EXPECT_NEAR(f77[i], f1[i] / 0.77f, 0.0012f) << i;
  }
  // The masses print as read.
  const std::string masses = "  VOC           90.0  80.0  70.0  60.0  50.0  50.0  50.0  50.0";
  EXPECT_NE(sea.find(masses), std::string::npos);
  EXPECT_NE(before.find(masses), std::string::npos);

  // The pressure is the one in force when the calculation starts: PRES after MASS gives the
  // same report, emissions, chemistry and peaks alike.
  EXPECT_EQ(WithoutClock(after), WithoutClock(before));
}

}  // namespace
