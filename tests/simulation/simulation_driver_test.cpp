#include "simulation/simulation_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/program_stop.h"
#include "mechanism/find_specie.h"
#include "simulation/initial_composition.h"
#include "support/design_day.h"

namespace {

int Sp(DesignDay& day, const char* name) {
  day.run.reader.specname = name;
  FindSpecie(day.run.reader, day.run.mech);
  return day.run.reader.specnum;
}

std::string Report(DesignDay& day) {
  day.run.report.Flush();
  return TempDir::Read("DAY.OUT");
}

TEST(RunSim, PlanningRunsGiveOneResultLineAndRepeatExactly) {
  DesignDay day;
  std::string before = Report(day);
  float peak = RunSim(day.run, 1.0f, 0.12f, 1.5f, PrintCode::Isopleth);
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.3f);
  std::string row = Report(day).substr(before.size());
  EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1) << row;
  // Nothing of the first simulation carries over into the second, with or without a new pattern.
  EXPECT_EQ(RunSim(day.run, 1.0f, 0.12f, 1.5f, PrintCode::Isopleth), peak);
  day.run.control.newpattern = Pattern::Rebuild;
  EXPECT_EQ(RunSim(day.run, 1.0f, 0.12f, 1.5f, PrintCode::Isopleth), peak);
  EXPECT_LT(RunSim(day.run, 0.5f, 0.12f, 1.5f, PrintCode::Isopleth), peak);  // less VOC, less ozone
}

// Days the readers may one day refuse, set up here directly: each crawled for seconds with
// steps of 1E-7 minutes and less. They end at the step budget, with the report line and a
// console line that says so, and without a result line.
TEST(RunSim, ADayThatMakesNoProgressEndsAtTheStepBudget) {
  struct Case {
    const char* name;
    float nox0;
    float o3aloft;
  } cases[] = {{"negative NOx", -0.12f, 0.07f}, {"ozone aloft far below 0", 0.12f, -5.0f}};
  for (const Case& c : cases) {
    DesignDay day;
    day.run.boun.o3aloft = c.o3aloft;
    const std::string before = Report(day);
    std::string stop = "(no stop)";
    try {
      RunSim(day.run, 0.8f, c.nox0, 1.5f, PrintCode::Isopleth);
    } catch (const ProgramStop& s) {
      stop = std::string(s.StopText());
    }
    EXPECT_TRUE(stop.starts_with(" Integrator gave up at T = ")) << c.name << ": " << stop;
    EXPECT_TRUE(stop.ends_with(": no progress in 50000 steps (step budget)")) << c.name;
    const std::string added = Report(day).substr(before.size());
    EXPECT_TRUE(added.starts_with("\n\n STEP BUDGET USED UP AT T = ")) << c.name << added;
    // The message and nothing after it.
    EXPECT_TRUE(added.ends_with("\n  50000 STEPS TAKEN: THE SIMULATION MAKES NO PROGRESS\n\n\n"));
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 6) << c.name << added;
  }
}

TEST(InitialComposition, BackgroundsGoWhereTheyBelong) {
  DesignDay day("BOUN; TRAN=NOXS=0.01, COSU=0.3, O3SU=0.04;  INIT=PAN,0.001;<\n");
  Model& m = day.run;
  FixedComposition(m);
  ControlledComposition(m, 1.0f, 0.12f, 1.5f);
  const SpeciesVector& c = m.sim.conc;
  EXPECT_FLOAT_EQ(c[Sp(day, "NO2")], 0.25f * 0.12f + 0.01f);
  EXPECT_FLOAT_EQ(c[Sp(day, "NO")], 0.75f * 0.12f);
  EXPECT_FLOAT_EQ(c[Sp(day, "CO")], 0.3f + 1.5f);
  EXPECT_FLOAT_EQ(c[Sp(day, "O3")], 0.04f);
  EXPECT_FLOAT_EQ(c[Sp(day, "PAN")], 0.001f);
  EXPECT_FLOAT_EQ(c[Sp(day, "PAR")], 0.61f * 1.0f / 1.0f);
  EXPECT_FLOAT_EQ(c[Sp(day, "TOL")], 0.12f * 1.0f / 7.0f);
  EXPECT_FLOAT_EQ(c[m.mech.nspecies], 1.0e6f);
}

}  // namespace
