// The REFERENCE PHOTOLYSIS RATES report: its two layouts, and once in a run, for the first
// CALC simulation that has photolysis reactions.

#include "photolysis/photolysis_report.h"

#include <gtest/gtest.h>

#include <string>

#include "environment/solar.h"
#include "mechanism/rate_constants.h"
#include "photolysis/photolysis_rates.h"
#include "photolysis/zeni_on.h"

namespace {

// PPM units, so each rate constant at the reference conditions is its scale factor; O3 on R2
// at twice the L1 rates, with a temperature factor of 1 at 298.15 K.
const std::string kText =
    "MECH [PPM]; CNUM; PAR,1; REACTIONS;\n"
    "NO2 = NO + O #1.0/L1;\n"
    "O3 = O1D #3.0@0/R2;\n"
    "<\n"
    "ZENI; L1, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1;\n"
    "R2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2; <\n";

struct Reference : ZeniOn {
  Scenario scenario;
  SolarTables sol;
  explicit Reference(const std::string& text = kText) : ZeniOn(text) {
    EXPECT_EQ(Mech(), "");
    if (mech.nphotoreact > 0) {
      EXPECT_EQ(Zeni(), "") << console_text;
    }
    BuildSolarTable(scenario, sol);
    BuildPhotTables(phot, mech, sol);
  }
  // The start of a simulation, of a CALC calculation or not.
  void Start(bool calc) {
    control.calcmark = calc ? 1 : 0;
    StartPhot(phot, mech, sol, control, scenario, console, report, 0.0f);
  }
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReferencePhotolysisReport, LayoutAtBothWidths) {
  const std::string head[] = {
      "   REFERENCE PHOTOLYSIS RATES",
      "        Temperature is:  298.15 K",
      "        Pressure is:       1.00 atm.",
  };
  const std::string columns = "RXN  NAME" + std::string(33, ' ') + "Zenith Angle (deg.)";
  const std::string no2a = "  1  NO2   1.00E+00 9.00E-01 8.00E-01 7.00E-01 6.00E-01";
  const std::string no2b = "5.00E-01 4.00E-01 3.00E-01 2.00E-01 1.00E-01";
  const std::string o3a = "  2  O3    6.00E+00 5.40E+00 4.80E+00 4.20E+00 3.60E+00";
  const std::string o3b = "3.00E+00 2.40E+00 1.80E+00 1.20E+00 6.00E-01";

  const std::string under(11, ' ');  // 10X and the blank of the E field
  const std::string rule80(79, '=');
  const std::string expected80 = Lines({
      "",
      "",
      rule80,
      head[0],
      head[1],
      head[2],
      rule80,
      "",
      columns,
      "No.            0       10       20       30       40",
      "              50       60       70       78       86",
      "",
      no2a,
      under + no2b,
      "",
      o3a,
      under + o3b,
      "",
      "",
      rule80,
      "",
      "",
  });
  const std::string rule132(131, '=');
  const std::string expected132 = Lines({
      "",
      "",
      rule132,
      head[0],
      head[1],
      head[2],
      rule132,
      "",
      columns,
      "No.            0       10       20       30       40       5"
      "0       60       70       78       86",
      "",
      no2a + " " + no2b,
      o3a + " " + o3b,
      "",
      rule132,
      "",
      "",
  });

  for (int width : {80, 132}) {
    Reference in;
    in.scenario.width = width;
    in.Start(true);
    EXPECT_EQ(in.report_text, width == 80 ? expected80 : expected132) << width;
    // The simulation starts from the hour-1 values.
    EXPECT_EQ(in.phot.photrate[1], in.phot.hourphot[1][1]);
  }
}

TEST(ReferencePhotolysisReport, WrittenOnceInARunForTheFirstCalcSimulation) {
  Reference in;
  // DRAV and ISOP simulations write none and leave it due.
  in.Start(false);
  in.Start(false);
  EXPECT_EQ(in.report_text, "");
  in.Start(true);
  const std::string once = in.report_text;
  EXPECT_NE(once.find("REFERENCE PHOTOLYSIS RATES"), std::string::npos);
  in.Start(true);
  in.Start(false);
  EXPECT_EQ(in.report_text, once);
}

TEST(ReferencePhotolysisReport, NotForAMechanismWithoutPhotolysis) {
  Reference in("MECH [PPM]; CNUM; PAR,1; REACTIONS; NO + O3 = NO2 #26.6; <\n");
  in.Start(true);
  EXPECT_EQ(in.report_text, "");
  EXPECT_TRUE(in.phot.refdue);
}

TEST(ReferencePhotolysisReport, AReactionWithoutReactantsHasNoName) {
  Reference in(
      "MECH [PPM]; CNUM; PAR,1; REACTIONS; = NO #0.5/L1; <\n"
      "ZENI; L1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1; <\n");
  in.Start(true);
  EXPECT_NE(in.report_text.find("\n  1        5.00E-01 5.00E-01"), std::string::npos)
      << in.report_text;
}

}  // namespace
