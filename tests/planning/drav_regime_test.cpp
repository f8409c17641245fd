// The measured regime of a base point on ozone surfaces of known shape: the levels simulated,
// and which cut lowers the peak more.

#include "planning/drav_regime.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/program_stop.h"

namespace {

struct Surface {
  float (*ozone)(float voc, float nox);
  std::vector<std::pair<float, float>> simulated;
  BaseYearSimulation Simulation() {
    return [this](float voc, float nox) {
      simulated.emplace_back(voc, nox);
      return DravRun{voc, nox, ozone(voc, nox), 1400.0f, false};
    };
  }
};

// Ozone that VOC limits (NOx titrates it) and ozone that NOx limits.
float VocLimited(float voc, float nox) {
  return 0.3f * voc - 0.5f * nox;
}
float NoxLimited(float voc, float nox) {
  return 0.01f * voc + 2.0f * nox;
}

TEST(DravRegime, TheCutThatLowersThePeakMore) {
  Surface s{VocLimited, {}};
  RegimeMeasure m = MeasureRegime(s.Simulation(), 1.0f, 0.1f, VocLimited(1.0f, 0.1f));
  EXPECT_TRUE(m.regime.voclimited);
  EXPECT_FALSE(m.base.has_value());
  ASSERT_EQ(s.simulated.size(), 2u);
  EXPECT_FLOAT_EQ(s.simulated[0].first, 0.9f);
  EXPECT_FLOAT_EQ(s.simulated[0].second, 0.1f);
  EXPECT_FLOAT_EQ(s.simulated[1].first, 1.0f);
  EXPECT_FLOAT_EQ(s.simulated[1].second, 0.09f);
  EXPECT_NEAR(m.regime.voccut, -0.03f, 1e-6f);
  EXPECT_NEAR(m.regime.noxcut, 0.005f, 1e-6f);

  // Without a known peak the base point is simulated first, and the changes are from it.
  Surface n{NoxLimited, {}};
  m = MeasureRegime(n.Simulation(), 1.0f, 0.1f, std::nullopt);
  EXPECT_FALSE(m.regime.voclimited);
  ASSERT_TRUE(m.base.has_value());
  EXPECT_EQ(n.simulated.size(), 3u);
  EXPECT_FLOAT_EQ(m.regime.basepeak, NoxLimited(1.0f, 0.1f));
  EXPECT_NEAR(m.regime.noxcut, -0.02f, 1e-6f);
}

// A simulation that stops (the integrator gives up) ends the measure there: the regime is not
// known, the figures measured before it are kept, and the answer of the estimate stands.
TEST(DravRegime, ASimulationThatStopsLeavesTheRegimeUnknownWithItsReason) {
  constexpr const char* kStop =
      " Integrator failed at T = 60.00 min (step 3.8E-07 min): steps too short to advance the "
      "time (KFLAG = -2)";
  struct Case {
    std::optional<float> basepeak;
    int failing;  // the simulation that stops, counted from 1
    RegimeRun failed;
    bool voc, nox;  // the figures measured
  } cases[] = {
      {std::nullopt, 1, RegimeRun::Base, false, false},
      {0.2f, 1, RegimeRun::VocCut, false, false},
      {0.2f, 2, RegimeRun::NoxCut, true, false},
      {std::nullopt, 3, RegimeRun::NoxCut, true, false},
  };
  for (const Case& c : cases) {
    int made = 0;
    const BaseYearSimulation simulate = [&](float voc, float nox) {
      if (++made == c.failing) throw ProgramStop(kStop);
      return DravRun{voc, nox, VocLimited(voc, nox), 1400.0f, false};
    };
    const RegimeMeasure m = MeasureRegime(simulate, 1.0f, 0.1f, c.basepeak);
    EXPECT_EQ(made, c.failing) << "no simulation after the one that stopped";
    EXPECT_FALSE(m.regime.Known());
    EXPECT_EQ(m.regime.failed, c.failed);
    EXPECT_EQ(m.regime.why, kStop);
    EXPECT_EQ(m.regime.Measured(RegimeRun::Base), c.failed != RegimeRun::Base);
    EXPECT_EQ(m.regime.Measured(RegimeRun::VocCut), c.voc);
    EXPECT_EQ(m.regime.Measured(RegimeRun::NoxCut), c.nox);
    if (c.voc) {
      EXPECT_NEAR(m.regime.voccut, VocLimited(0.9f, 0.1f) - m.regime.basepeak, 1e-6f);
    }
  }
}

}  // namespace
