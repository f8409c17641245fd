// The quiet control estimate and its batches: the members a seed draws, and a simulation that
// fails inside an estimate is a reason in its result, not the end of the run.

#include "planning/control_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "planning/sensitivity.h"
#include "support/design_day.h"

namespace {

DravVariation Spread(std::int32_t members, std::int32_t seed) {
  DravVariation v;
  v.on = true;
  v.members = members;
  v.seed = seed;
  v.Set(EstimateInput::O3, 0.01f, {});
  v.Set(EstimateInput::Mixh, 20.0f, {});
  return v;
}

// Every range is cut into as many equal strata as there are members, and each stratum holds
// exactly one member's draw.
TEST(SpreadMembers, ALatinHypercubeThatItsSeedRepeats) {
  const std::int32_t n = 50;
  const std::vector<EstimateChanges> members = SpreadMembers(Spread(n, 7));
  ASSERT_EQ(members.size(), static_cast<std::size_t>(n));
  for (const auto& [input, half] :
       {std::pair{EstimateInput::O3, 0.01}, {EstimateInput::Mixh, 20.0}}) {
    std::set<int> strata;
    for (const EstimateChanges& m : members) {
      const double u = (static_cast<double>(m[input]) / half + 1.0) / 2.0;
      ASSERT_GE(u, 0.0);
      ASSERT_LT(u, 1.0);
      strata.insert(static_cast<int>(u * n));
    }
    EXPECT_EQ(strata.size(), static_cast<std::size_t>(n));
  }
  // Inputs without a range are not changed.
  for (const EstimateChanges& m : members) EXPECT_EQ(m[EstimateInput::Temp], 0.0f);
  const std::vector<EstimateChanges> again = SpreadMembers(Spread(n, 7));
  const std::vector<EstimateChanges> other = SpreadMembers(Spread(n, 8));
  EXPECT_TRUE(std::equal(members.begin(), members.end(), again.begin(),
                         [](const auto& a, const auto& b) { return a.by == b.by; }));
  EXPECT_FALSE(std::equal(members.begin(), members.end(), other.begin(),
                          [](const auto& a, const auto& b) { return a.by == b.by; }));
}

EstimateSetup DesignSetup() {
  EstimateSetup setup;
  setup.settings.design = 0.2f;
  setup.settings.designgiven = true;
  setup.settings.ratio = 8.0f;
  setup.baseco = 1.5f;
  return setup;
}

// A tolerance single precision cannot attain halts the integrator in every simulation: each
// estimate of the batch says so, and the batch ends normally.
TEST(RunEstimates, AFailedSimulationIsTheEstimatesReason) {
  auto day = std::make_unique<DesignDay>();
  Model& m = day->run;
  m.scenario.EPS = 1.0e-12f;
  const std::vector<EstimateChanges> changes(3);
  const std::vector<ControlEstimate> results = RunEstimates(m, DesignSetup(), changes, 2);
  ASSERT_EQ(results.size(), 3u);
  for (const ControlEstimate& e : results) {
    EXPECT_EQ(e.voc.reason, EstimateReason::SimulationFailed);
    EXPECT_EQ(EstimateReasonCode(e.voc.reason), "simulation_failed");
    EXPECT_NE(e.why.find("Integrator"), std::string::npos) << e.why;
    EXPECT_FALSE(e.basepoint);
    EXPECT_EQ(e.RegimeText(), "unknown");
  }
}

// The same estimates on one worker and on several, and the state they start from unchanged.
TEST(RunEstimates, TheSameOnAnyNumberOfWorkers) {
  auto day = std::make_unique<DesignDay>();
  Model& m = day->run;
  std::vector<EstimateChanges> changes(4);
  changes[1][EstimateInput::Mixh] = -20.0f;
  changes[2][EstimateInput::Temp] = 2.0f;
  changes[3][EstimateInput::O3tr] = 0.02f;
  const float mhi = m.met.mhi;
  const std::vector<ControlEstimate> one = RunEstimates(m, DesignSetup(), changes, 1);
  const std::vector<ControlEstimate> three = RunEstimates(m, DesignSetup(), changes, 3);
  EXPECT_EQ(m.met.mhi, mhi);
  for (std::size_t k = 0; k < changes.size(); ++k) {
    EXPECT_EQ(one[k].voc.reason, three[k].voc.reason) << k;
    EXPECT_EQ(one[k].voc.cut, three[k].voc.cut) << k;
    EXPECT_EQ(one[k].basevoc, three[k].basevoc) << k;
    EXPECT_EQ(one[k].RegimeText(), three[k].RegimeText()) << k;
  }
  EXPECT_NE(one[0].basevoc, one[1].basevoc);
}

// The table keeps to the report's width: at 132 columns a row's reasons follow it where they fit,
// otherwise (and at 80) they go under it; a reason every row shares is said once below.
TEST(SensitivityTable, KeepsToTheReportsWidth) {
  DravVariation sens;
  sens.Set(EstimateInput::Targ, 0.1f, {});
  sens.Set(EstimateInput::Ratio, 7.0f, {});
  const std::vector<SensRow> rows = SensitivityRows(sens);
  ASSERT_EQ(rows.size(), 5u);
  std::vector<ControlEstimate> estimates(rows.size());
  for (ControlEstimate& e : estimates) {
    e.voc = {EstimateReason::None, 58.1f};
    e.nox = e.equal = {EstimateReason::RisesFirst, 0.0f};
  }
  estimates[1].voc.reason = EstimateReason::FarAbove;
  estimates[3].voc.reason = EstimateReason::Unrealistic;
  estimates[3].voc.cut = 93.4f;
  for (const int width : {80, 132}) {
    std::string text;
    TextOut report(&text);
    WriteSensitivityTable(report, width, rows, estimates);
    std::size_t begin = 0;
    while (begin < text.size()) {
      const std::size_t end = text.find('\n', begin);
      EXPECT_LE(end - begin, static_cast<std::size_t>(width)) << text.substr(begin, end - begin);
      begin = end + 1;
    }
    EXPECT_NE(text.find("VOC: increase_of_100_percent"), std::string::npos) << text;
    EXPECT_NE(text.find("VOC: above_90_percent (93.4)"), std::string::npos) << text;
    EXPECT_NE(text.find(" No NOx cut in any row: rises_first_not_reached"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("NOx: rises_first_not_reached"), std::string::npos) << text;
    EXPECT_NE(text.find(" TARG -0.100 ppm"), std::string::npos) << text;
    EXPECT_NE(text.find(" RATI +7.00"), std::string::npos) << text;
  }
}

}  // namespace
