// The example light tables read with the example CB4 mechanism.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "environment/solar.h"
#include "mechanism/rate_constants.h"
#include "photolysis/photolysis_rates.h"
#include "photolysis/photolysis_report.h"
#include "photolysis/zeni_on.h"

namespace {

std::string Example(const char* name) {
  std::ifstream in(std::string(KESTO_SOURCE_DIR "/examples/") + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The command file includes both examples, as a scenario does; they are copied beside it
// before its second line is read.
struct Cb4Light : ZeniOn {
  Cb4Light() : ZeniOn("\n@cb4.mec\n@light.zen\nEND\n") {
    TempDir::Write("cb4.mec", Example("cb4.mec"));
    TempDir::Write("light.zen", Example("light.zen"));
  }
};

constexpr double kNodes[] = {0, 10, 20, 30, 40, 50, 60, 70, 78, 86};

// Clear-sky J(NO2) in 1/s at zenith angle z (degrees).
double Jno2(double z) {
  const double c = std::cos(z * 3.14159265358979323846 / 180.0);
  return 1.165E-2 * std::pow(c, 0.244) * std::exp(-0.267 / c);
}

TEST(LightZenExample, ReadsWithTheCb4MechanismIntoEveryPhotolysisReaction) {
  Cb4Light in;
  ASSERT_EQ(in.Mech(), "") << in.console_text;
  ASSERT_EQ(in.Zeni(), "") << in.console_text;
  EXPECT_EQ(in.console_text, "");
  EXPECT_TRUE(in.control.havezeni);
  // The option loop goes on after the include file.
  GetChar(in.r);
  GetWord(in.r);
  EXPECT_EQ(in.r.curword, "END");

  const Mechanism& m = in.mech;
  ASSERT_EQ(m.nphotoreact, 11);
  // Reaction: its table's ratios to NO2 at the nodes (1 for the L1 reactions).
  const double r2[] = {4.238E-3, 4.129E-3, 3.810E-3, 3.309E-3, 2.668E-3,
                       1.948E-3, 1.219E-3, 5.699E-4, 1.829E-4, 4.953E-6};
  const double r3[] = {3.656E-3, 3.623E-3, 3.521E-3, 3.349E-3, 3.102E-3,
                       2.772E-3, 2.343E-3, 1.778E-3, 1.168E-3, 2.924E-4};
  const double r4[] = {5.562E-3, 5.538E-3, 5.462E-3, 5.332E-3, 5.139E-3,
                       4.864E-3, 4.475E-3, 3.889E-3, 3.116E-3, 1.417E-3};
  const double r5[] = {5.426E-4, 5.334E-4, 5.063E-4, 4.619E-4, 4.015E-4,
                       3.269E-4, 2.404E-4, 1.455E-4, 6.805E-5, 5.726E-6};
  struct Uses {
    int rxn;
    const double* ratio;
  };
  const Uses uses[] = {{1, nullptr}, {8, nullptr}, {9, r2},  {14, nullptr}, {23, nullptr}, {34, r4},
                       {38, r3},     {39, r4},     {45, r5}, {71, r3},      {74, r3}};
  for (int i = 1; i <= m.nphotoreact; ++i) {
    const Uses& u = uses[i - 1];
    ASSERT_EQ(m.photrxn[i], u.rxn);
    for (int n = 1; n <= nzennodes; ++n) {
      // The data sheet's J(NO2), to the four digits written, in the 1/s that CM units need.
      const double expected = Jno2(kNodes[n - 1]) * (u.ratio ? u.ratio[n - 1] : 1.0);
      EXPECT_NEAR(m.lighttab[i][n], expected, expected * 6e-4)
          << "reaction " << u.rxn << " node " << n;
    }
  }
}

TEST(LightZenExample, ReferenceRatesOfNo2AreTheDataSheetsPerMinute) {
  Cb4Light in;
  ASSERT_EQ(in.Mech(), "");
  ASSERT_EQ(in.Zeni(), "");
  WriteRefPhotReport(in.report, in.console, in.mech, 80);
  // The report's constants: the photolysis ones at 298.15 K, 1 atm and a factor of 1.
  PhotFactors unit;
  unit.Fill(1.0f);
  Table<float, maxreactnum> rk;
  RateConst(rk, 298.15f, 1.0f, unit, in.mech.nphotoreact, RateMode::Photolysis, in.mech, in.console,
            in.report);
  const double perminute[] = {0.5352, 0.5310, 0.5182, 0.4958, 0.4622,
                              0.4142, 0.3460, 0.2465, 0.1319, 0.00794};
  for (int n = 1; n <= nzennodes; ++n) {
    EXPECT_NEAR(in.mech.lighttab[1][n] * rk[1], perminute[n - 1], perminute[n - 1] * 1e-3) << n;
  }
  EXPECT_NE(in.report_text.find("  1  NO2   5.35E-01 5.31E-01 5.18E-01 4.96E-01 4.62E-01\n"),
            std::string::npos)
      << in.report_text;
}

}  // namespace
