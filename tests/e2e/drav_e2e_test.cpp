// The DRAV option of the built tavro on the example design day: the control requirement against
// an independent search over the same simulations, the sub-options and the option's errors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/simulation_driver.h"
#include "support/design_day.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

// The value after a label on the first line holding it.
float ValueAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::stof(text.substr(at + label.size()));
}

// The VOC level on [low, high] at which the peak ozone is target, by bisection.
template <typename Peak>
float Bisect(Peak peak, float low, float high, float target) {
  const bool rising = peak(high) > peak(low);
  for (int k = 0; k < 40; ++k) {
    const float mid = 0.5f * (low + high);
    if ((peak(mid) > target) == rising) {
      high = mid;
    } else {
      low = mid;
    }
  }
  return 0.5f * (low + high);
}

TEST(DravProgram, ControlRequirementOfTheExample) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP"});
  ProgramResult r = Tavro("DRAV");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string report = TempDir::Read("DRAV.OUT");
  const float requirement = ValueAfter(report, " VOC Control Requirement is ");
  ASSERT_FALSE(std::isnan(requirement)) << report;
  EXPECT_NE(r.console.find(" VOC Control Requirement is "), std::string::npos);
  EXPECT_NE(report.find(" DRAV Calculations are Performed to Estimate"), std::string::npos);
  // Every simulation of the example passes its ozone peak before the end of the day.
  EXPECT_EQ(report.find("NOT MAX"), std::string::npos) << report;

  // The same simulations searched independently: the base-year VOC on the line VOC/NOx = 8 where
  // the peak is the design ozone of 0.25 ppm, then the future VOC where it is 0.12 ppm with 20
  // percent less NOx and the future transported levels.
  DesignDay day;
  Model& m = day.run;
  m.control.runkind = RunKind::Timed;
  auto peak = [&m](float voc, float nox) {
    return RunSim(m, voc, nox, 1.5f, PrintCode::DravSearch);
  };
  const float base = Bisect([&](float v) { return peak(v, v / 8.0f); }, 0.5f, 1.0f, 0.25f);
  m.boun.o3aloft = 0.06f;
  m.boun.vocaloft = 0.04f;
  m.boun.noxaloft = 0.0015f;
  m.boun.o3surf = 0.05f;
  const float futurenox = base / 8.0f * 0.8f;
  const float future = Bisect([&](float v) { return peak(v, futurenox); }, 0.0f, base, 0.12f);
  const float independent = (base - future) * 100.0f / base;
  // Both searches stop within 0.2 percent of their ozone targets.
  EXPECT_NEAR(requirement, independent, 0.5f) << base << " " << future;
}

// A search that runs out of tries ends with " Program Terminated" and then the line of the DRAV
// option, what was searched for and the TRYS that bounded it.
TEST(DravProgram, ASearchOutOfTriesNamesTheOption) {
  const std::string at = " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) + ": DRAV: ";
  struct Case {
    const char* options;
    std::string last;
  } cases[] = {
      {"DRAV/BASE/O3=0.25, VOC=0.83, NOX=0.104, CO=1.5; EXT/TARG=0.075, TRYS=1;<\n",
       at + "the future-year search did not reach 0.075 ppm ozone in 1 simulation (EXT TRYS=1)"},
      // The base-year search goes on along the whole ratio line and names what it found there.
      {"DRAV/BASE/O3=0.9,RATI=2;EXT/TRYS=3;<\n",
       at + "BASE O3=0.9 ppm lies above the highest ozone found along the line of BASE RATI=2, "
            "0.0909612 ppm; along the whole line 10 more tries from 0.015625 to 49.0637 ppmC "
            "reached at most 0.0909612 ppm, at VOC 0.0441942 ppmC"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("D", c.options);
    const ProgramResult r = Tavro("D");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    const std::vector<std::string> lines = Lines(r.console);
    ASSERT_GE(lines.size(), 2u) << r.console;
    EXPECT_NE(lines[lines.size() - 2].find("Program Terminated"), std::string::npos) << r.console;
    EXPECT_EQ(lines.back(), c.last) << r.console;
  }
}

// Tries that fall from the lowest VOC on, the highest above the design ozone: the base-year
// search neither says the ozone does not occur nor shows a maximum below a try it made, and
// it converges on the falling side.
TEST(DravProgram, FallingTriesKeepTheirHighestOzone) {
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/O3=0.07,RATI=3.0;EXT/TRYS=6;<\n");
  ProgramResult r = Tavro("D");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string report = TempDir::Read("D.OUT");
  EXPECT_NE(report.find(" COULD NOT FIND   0.0700 OZONE IN   6 TRYS "), std::string::npos);
  EXPECT_EQ(report.find(" DOES NOT OCCUR "), std::string::npos) << report;
  EXPECT_EQ(report.find(" THE MAXIMUM CALCULATED OZONE IS "), std::string::npos);
  EXPECT_NE(report.find(" THE BASE YEAR OZONE OCCURS AT TWO LOCATIONS "), std::string::npos);
  EXPECT_FALSE(std::isnan(ValueAfter(report, " VOC Control Requirement is "))) << report;
}

// Future-year searches that end where no requirement can be read from them: beyond the ozone
// maximum (from 5 ppmC the search climbed to 150 ppmC, where more VOC gives less ozone, and
// showed "*****"), or at more than twice the base-year VOC. The report and the screen say so,
// and the run ends without a number.
TEST(DravProgram, NoRequirementWhereTheSearchCannotSupportOne) {
  struct Case {
    const char* options;
    const char* message;
    const char* stop;
  } cases[] = {
      {"DRAV/BASE/O3=0.25,VOC=5,NOX=0.1;<\n",
       " NO VOC LEVEL REACHING 0.1200 PPM OZONE WAS FOUND WHERE LESS VOC GIVES LESS\n"
       " OZONE: THE SEARCH ENDED AT ",
       " DRAV: no VOC level reaching 0.12 ppm ozone where less VOC gives less ozone"},
      {"DRAV/BASE/O3=0.10,RATI=5;<\n",
       " NO VOC LEVEL REACHING 0.1200 PPM OZONE WAS FOUND WITHIN A VOC INCREASE OF\n"
       " 99.9 PERCENT ON ",
       " DRAV: no VOC level reaching 0.12 ppm ozone within a VOC increase of 99.9 percent"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("D", c.options);
    ProgramResult r = Tavro("D");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    EXPECT_EQ(LastLine(r.console), c.stop) << r.console;
    const std::string report = TempDir::Read("D.OUT");
    for (const std::string& text : {report, r.console}) {
      EXPECT_NE(text.find(c.message), std::string::npos) << c.options << text;
      EXPECT_NE(text.find(" NO VOC CONTROL REQUIREMENT IS GIVEN."), std::string::npos);
      EXPECT_EQ(text.find("VOC Control Requirement is"), std::string::npos) << text;
      EXPECT_EQ(text.find("***** P"), std::string::npos) << text;
    }
  }
}

TEST(DravProgram, SubOptions) {
  TempDir dir;
  // Given locations: no base-year simulations, the ratio of the two, the design ozone as the
  // base of the table's changes; the VOCL simulation before the VOCT table, no requirement.
  WriteScenario("D", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; EXT/VOCL=-30,VOCT;<\n");
  ProgramResult r = Tavro("D");
  ASSERT_EQ(r.status, 0) << r.console;
  std::string report = TempDir::Read("D.OUT");
  EXPECT_NE(report.find(" VOC/NOX                             12.000"), std::string::npos);
  EXPECT_NE(report.find(" Base Year VOC and NOx Locations are Already Determined"),
            std::string::npos);
  EXPECT_EQ(report.find(" The Following DRAV Simulations were done."), std::string::npos);
  const std::size_t vocl = report.find("The Following Simulation was done with a ");
  const std::size_t table = report.find("Predicted Changes in Ozone for Future Changes in VOC");
  ASSERT_NE(vocl, std::string::npos) << report;
  ASSERT_NE(table, std::string::npos) << report;
  EXPECT_LT(vocl, table);
  EXPECT_NE(report.find("  -30.00 Percent Change in VOC."), std::string::npos);
  EXPECT_EQ(report.find("VOC Control Requirement is"), std::string::npos);
  // Eleven rows, VOC from the base location down to 0 in tenths.
  std::vector<std::string> rows;
  for (const std::string& l : Lines(report.substr(table))) {
    if (l.size() == 71 && l[2] == '.') rows.push_back(l);
  }
  ASSERT_EQ(rows.size(), 11u) << report.substr(table);
  EXPECT_EQ(rows[0].substr(0, 39), " 1.200  0.100   0.000   .2686       0.0");
  EXPECT_EQ(rows[10].substr(0, 14), " 0.000  0.100 ");
  EXPECT_EQ(rows[10].substr(33, 6), "-100.0");

  // NOXT varies NOx from the base location and shows the step; a future level of -1 keeps the
  // base-year level.
  WriteScenario("N", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; FUTURE/DELN=-50,O3A=-1; EXT/NOXT;<\n");
  r = Tavro("N");
  ASSERT_EQ(r.status, 0) << r.console;
  report = TempDir::Read("N.OUT");
  const std::size_t noxt = report.find("Future Changes in NOx");
  ASSERT_NE(noxt, std::string::npos) << report;
  rows.clear();
  for (const std::string& l : Lines(report.substr(noxt))) {
    if (l.size() == 71 && l[2] == '.') rows.push_back(l);
  }
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[1].substr(0, 14), " 1.200  0.090 ");
  EXPECT_EQ(rows[1].substr(44, 6), " -10.0");

  // BASE/VOC followed by RATI: the ratio wins and the base year is searched.
  WriteScenario("R", "DRAV/BASE/O3=0.25,VOC=1.2,NOX=0.1,RATI=8; EXT/VOCT;<\n");
  r = Tavro("R");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_NE(TempDir::Read("R.OUT").find(" The Following DRAV Simulations were done."),
            std::string::npos);
}

TEST(DravProgram, ErrorsEndWithTheirMessage) {
  const std::string at = " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) + ": ";
  const std::string unrecognized = " Err: Unrecognized command read in DRAV option\n";
  struct Case {
    std::string options;
    std::string stop;
    std::string console_part;
  } cases[] = {
      // The fixed texts, then the names the sub-option or the option takes.
      {"DRAV/BASE/O3=0.2,OZON=1;<\n",
       at + "DRAV BASE takes O3, RATI, VOC..., NOX..., CO, not \"OZON\"",
       " In BASE, word = OZON\n" + unrecognized},
      {"DRAV/BASE/O3=0.2; FUTURE/DELX=1;<\n",
       at + "DRAV FUTURE takes DELN, DELC, COS..., COA..., O3S..., O3A..., VOCS, VOCA, NOXS, "
            "NOXA, not \"DELX\"",
       " In FUTURE, word = DELX\n" + unrecognized},
      {"DRAV/BASE/O3=0.2; EXT/TRY=1;<\n",
       at + "DRAV EXT takes VOCM, NOXM, VOCL, VOCT, COTA, NOXT, TRYS, TARG, not \"TRY\"",
       " In CONTROL, word = TRY \n" + unrecognized},
      {"DRAV/BAS/O3=0.2;<\n",
       at + "DRAV takes BASE, FUTU..., EXT..., SENS..., SPRE..., not \"BAS\"",
       " Word read was: BAS \n Unrecognized command in DRAV option\n"},
      // The sensitivity and spread sub-options: their keywords, ranges, and the changes the
      // option's own inputs cannot take, all refused before anything runs.
      {"DRAV/BASE/O3=0.2; SENS/O3X=0.01;<\n",
       at + "DRAV SENS takes O3, RATI, MIXH, O3TR, VOCE, NOXE, TEMP, TARG, not \"O3X\"",
       " In SENS, word = O3X \n" + unrecognized},
      {"DRAV/BASE/O3=0.2; SPRE/MEMS=10;<\n",
       at + "DRAV SPRE takes O3, RATI, MIXH, O3TR, VOCE, NOXE, TEMP, TARG, MEMB, SEED, not "
            "\"MEMS\"",
       " In SPRE, word = MEMS\n" + unrecognized},
      {"DRAV/BASE/O3=0.2; SENS/MIXH=95;<\n",
       at + "DRAV SENS MIXH=95 is out of range: allowed 0 to 90 %", ""},
      {"DRAV/BASE/O3=0.2; SPRE/MEMB=20.5;<\n",
       at + "DRAV SPRE MEMB=20.5 is not a whole number: allowed 1 to 20000, a whole number", ""},
      {"DRAV/BASE/O3=0.2, RATI=8; SENS/O3=0.2;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": DRAV SENS O3=0.2 takes the design ozone BASE O3 of 0.2 to 0 or below",
       ""},
      {"DRAV/BASE/O3=0.2, VOC=1, NOX=0.1; SPRE/RATI=2;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": DRAV SPRE RATI=2 changes the base-year search, but BASE VOC and NOX give the base "
           "point; give BASE RATI for the search instead",
       " DRAV: a change the option cannot make"},
      // TRYS belongs to EXT.
      {"DRAV/BASE/O3=0.25,RATI=8,TRYS=3;<\n",
       at + "DRAV BASE takes O3, RATI, VOC..., NOX..., CO, not \"TRYS\"",
       " In BASE, word = TRYS\n" + unrecognized},
      {"DRAV/BASE/O3 0.25,RATI=8;<\n", at + "O3 needs = before its value: O3=0.25", ""},
      {"DRAV/BASE/O3=0.2; EXT/TRYS=11;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": DRAV EXT TRYS=11 is out of range: allowed 1 to 10",
       ""},
      {"DRAV/BASE/O3=0.2; EXT/TRYS=0.5;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": DRAV EXT TRYS=0.5 is out of range: allowed 1 to 10",
       ""},
      {"DRAV/BASE/O3=0.2; EXT/TARG=0;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": DRAV EXT TARG=0 is out of range: allowed above 0 up to 1 ppm",
       ""},
      {"CALC; VOC=1.0; NOX=0.12; CO=1.5;<\nEMIS=2,[CO,0.1,0.1;<\n"
       "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n"
       "DRAV/BASE/O3=0.2,CO=1.6;<\n",
       " Err: D.INP line " + std::to_string(ScenarioOptionsLine() + 3) +
           ": DRAV BASE CO=1.6 is not the CO level of the MASS emissions, 1.5 ppm",
       " ERR: 6-9 [CO] mismatch betw. DRAV & EMIS\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string options = c.options;
    WriteScenario("D", options);
    ProgramResult r = Tavro("D");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    EXPECT_EQ(LastLine(r.console), c.stop) << c.options << r.console;
    EXPECT_NE(r.console.find(c.console_part), std::string::npos) << c.options << r.console;
  }

  // Without the design ozone the report says so, and so does the last line on the screen.
  TempDir dir;
  WriteScenario("D", "DRAV/BASE/RATI=8;<\n");
  ProgramResult r = Tavro("D");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(TempDir::Read("D.OUT").find(" DRAV input has no BASE design O3\n"
                                        " Please include this value in DRAV/BASE/O3=\n"
                                        " PROGRAM TERMINATING.\n"),
            std::string::npos);
  EXPECT_TRUE(
      r.console.ends_with(" DRAV input has no BASE design O3: give it as DRAV/BASE/O3=\n"
                          " Err: D.INP line " +
                          std::to_string(ScenarioOptionsLine()) +
                          ": the DRAV option that ends here gives no BASE O3\n"))
      << r.console;

  // CO credits without CO emissions are only a warning.
  WriteScenario("D", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; FUTURE/DELC=-10; EXT/VOCL=0;<\n");
  r = Tavro("D");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_NE(r.console.find(" CO Credits requested but no CO emissions"), std::string::npos);
}

}  // namespace
