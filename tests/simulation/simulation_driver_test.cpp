#include "simulation/simulation_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mechanism/find_specie.h"
#include "simulation/initial_composition.h"
#include "support/temp_dir.h"
#include "tavro/option_loop.h"

namespace {

std::tm FixedClock() {
  return std::tm{};
}

// The design day of the examples, read by the option loop up to its END, without its CALC;
// extra options go in before the END.
struct DesignDay {
  TempDir dir;
  std::string console_text;
  TextOut console{&console_text};
  TavroRun run{console, FixedClock};

  explicit DesignDay(const std::string& extra = "") {
    const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
    for (const char* f : {"cb4.mec", "light.zen"}) TempDir::Write(f, TempDir::Read(examples + f));
    std::string design = TempDir::Read(examples + "DESIGN.INP");
    design = design.substr(0, design.find("CALC;")) + extra + "END\n";
    TempDir::Write("DAY.INP", design);
    StartRun(run, "DAY");
    OptionLoop(run);
    PrepareCalculation(run);
  }
  int Sp(const char* name) {
    run.reader.specname = name;
    FindSpecie(run.reader, run.mech);
    return run.reader.specnum;
  }
  std::string Report() {
    run.report.Flush();
    return TempDir::Read("DAY.OUT");
  }
};

TEST(RunSim, PlanningRunsGiveOneResultLineAndRepeatExactly) {
  DesignDay day;
  std::string before = day.Report();
  float peak = RunSim(day.run, 1.0f, 0.12f, 1.5f, 1);
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.3f);
  std::string row = day.Report().substr(before.size());
  EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1) << row;
  // Nothing of the first simulation carries over into the second, with or without a new pattern.
  EXPECT_EQ(RunSim(day.run, 1.0f, 0.12f, 1.5f, 1), peak);
  day.run.control.newpattern = 1;
  EXPECT_EQ(RunSim(day.run, 1.0f, 0.12f, 1.5f, 1), peak);
  EXPECT_LT(RunSim(day.run, 0.5f, 0.12f, 1.5f, 1), peak);  // less VOC, less ozone
}

TEST(InitialComposition, BackgroundsGoWhereTheyBelong) {
  DesignDay day("BOUN; TRAN=NOXS=0.01, COSU=0.3, O3SU=0.04;  INIT=PAN,0.001;<\n");
  Model& m = day.run;
  FixedComposition(m);
  ControlledComposition(m, 1.0f, 0.12f, 1.5f);
  const SpeciesVector& c = m.sim.conc;
  EXPECT_FLOAT_EQ(c[day.Sp("NO2")], 0.25f * 0.12f + 0.01f);
  EXPECT_FLOAT_EQ(c[day.Sp("NO")], 0.75f * 0.12f);
  EXPECT_FLOAT_EQ(c[day.Sp("CO")], 0.3f + 1.5f);
  EXPECT_FLOAT_EQ(c[day.Sp("O3")], 0.04f);
  EXPECT_FLOAT_EQ(c[day.Sp("PAN")], 0.001f);
  EXPECT_FLOAT_EQ(c[day.Sp("PAR")], 0.61f * 1.0f / 1.0f);
  EXPECT_FLOAT_EQ(c[day.Sp("TOL")], 0.12f * 1.0f / 7.0f);
  EXPECT_FLOAT_EQ(c[m.mech.nspecies], 1.0e6f);
}

}  // namespace
