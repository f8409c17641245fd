#include "simulation/simulation_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "chemistry/species_rates.h"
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

// The design day from 04:00 on, beyond its end: before sunrise and after sunset the photolysis
// factors are 0, at dawn they move again, and past the last hour of the light tables (and of
// the temperature table) every input holds. Where the inputs are those of the time before, the
// constants are not evaluated again; at every time they must be a full evaluation's, bit for
// bit.
TEST(AdvanceConditions, RateConstantsAreThoseOfAFullEvaluationThroughTheDay) {
  DesignDay day("TIME=400, 1600<\n");
  Model& m = day.run;
  const Mechanism& mech = m.mech;
  FixedComposition(m);
  SpecRatesContext c = m.RatesContext();
  StartSpecRates(c, 0.0f);
  const float tablesend = 60.0f * (maxzen - 1);
  int night = 0, dawn = 0, moving = 0, past = 0;
  PhotFactors before = m.phot.photrate;
  float tbefore = m.met.curtemp;
  for (int i = 1; i <= 720; ++i) {
    const float t = 2.5f * static_cast<float>(i);
    AdvanceConditions(c, t);
    RateConstants full;
    StartRateConstants(full, mech);
    EvalRateConst(m.rates.rateplan, full.rk, m.met.curtemp, m.met.pressure, m.phot.photrate, mech);
    int differ = 0;
    for (int r = 1; r <= mech.nreact; ++r) {
      if (std::bit_cast<std::uint32_t>(full.rk[r]) !=
          std::bit_cast<std::uint32_t>(m.rates.constants.rk[r])) {
        ++differ;
      }
    }
    ASSERT_EQ(differ, 0) << "t " << t;

    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(mech.nphotoreact);
    const bool held =
        std::memcmp(before.begin(), m.phot.photrate.begin(), bytes) == 0 &&
        std::bit_cast<std::uint32_t>(tbefore) == std::bit_cast<std::uint32_t>(m.met.curtemp);
    const bool dark = m.phot.photrate[1] == 0.0f;
    if (before[1] == 0.0f && !dark) ++dawn;
    if (!held) ++moving;
    if (held && dark && t < tablesend) ++night;
    if (held && t > tablesend) ++past;
    before = m.phot.photrate;
    tbefore = m.met.curtemp;
  }
  EXPECT_EQ(dawn, 1);
  EXPECT_GT(moving, 300);
  EXPECT_GT(night, 100);
  EXPECT_GT(past, 100);
}

}  // namespace
