// The search of a lever's requirement on ozone curves of known shape along the cut: falling
// curves, a curve that rises before it falls (a NOx cut in NOx-saturated air), curves that never
// reach the target, a target met without a cut, a step no refinement can meet, and a simulation
// that fails.

#include "planning/lever_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/program_stop.h"

namespace {

constexpr float T = 0.12f;

float Linear(float c) {
  return 0.2f - 0.0013f * c;  // the target at 61.5 percent
}
float Curved(float c) {
  const float x = c / 100.0f;
  return 0.25f - 0.2f * x * x;  // at 80.6 percent
}
// Up to its maximum near 33 percent, then down through the target at 73.5 percent.
float RisesThenFalls(float c) {
  return 0.15f + 0.004f * c - 0.00006f * c * c;
}
// ... and back to 0.15 ppm at 100 percent.
float RisesNeverReaches(float c) {
  return 0.15f + 0.002f * c - 0.00002f * c * c;
}
float FallsNeverReaches(float c) {
  return 0.2f - 0.0005f * c;
}
float MetWithoutCut(float c) {
  return 0.11f - 0.0001f * c;
}
// Within the tolerance of the target without a cut.
float NearlyMetWithoutCut(float) {
  return 0.1201f;
}
// From above the target to far below it at 47.3 percent: no cut gives the target itself.
float Step(float c) {
  return c < 47.3f ? 0.2f : 0.1f;
}
// The target on a cut of the scan.
float OnTheScan(float c) {
  return 0.2f - 0.001f * c;
}

TEST(LeverSearch, EndsAsTheCurveAllows) {
  struct Case {
    const char* name;
    float (*ozone)(float);
    LeverEnd end;
    float cut;  // the requirement, or the cut the end reports
    bool rosefirst;
  } cases[] = {
      {"linear", Linear, LeverEnd::Requirement, 61.54f, false},
      {"curved", Curved, LeverEnd::Requirement, 80.62f, false},
      {"on the scan", OnTheScan, LeverEnd::Requirement, 80.0f, false},
      {"rises then falls", RisesThenFalls, LeverEnd::Requirement, 73.47f, true},
      {"rises, never reaches", RisesNeverReaches, LeverEnd::RisesFirst, 100.0f, true},
      {"falls, never reaches", FallsNeverReaches, LeverEnd::NotReached, 100.0f, false},
      {"met without a cut", MetWithoutCut, LeverEnd::AlreadyMet, 0.0f, false},
      {"nearly met without a cut", NearlyMetWithoutCut, LeverEnd::AlreadyMet, 0.0f, false},
      {"a step", Step, LeverEnd::OutOfTries, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> tried;
    const LeverResult r = SearchLever(T, [&](float cut) {
      tried.push_back(cut);
      return c.ozone(cut);
    });
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.rosefirst, c.rosefirst);
    EXPECT_EQ(r.made, static_cast<std::int32_t>(tried.size()));
    EXPECT_LE(r.made, maxleverruns);
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(tried.front(), 0.0f);
    EXPECT_EQ(r.uncut, c.ozone(0.0f));
    for (float cut : tried) {
      EXPECT_GE(cut, 0.0f);
      EXPECT_LE(cut, 100.0f);
    }
    switch (r.end) {
      case LeverEnd::Requirement:
        EXPECT_NEAR(r.cut, c.cut, 0.3f);
        EXPECT_EQ(r.o3, c.ozone(r.cut));
        EXPECT_LE(std::fabs(r.o3 - T) / T, 0.002f);
        // The smallest cut: every smaller cut tried left the peak above the target.
        for (float cut : tried) {
          if (cut < r.cut) {
            EXPECT_GT(c.ozone(cut), T) << cut;
          }
        }
        break;
      case LeverEnd::OutOfTries:
        EXPECT_LT(r.low, 47.3f);
        EXPECT_GE(r.high, 47.3f);
        EXPECT_EQ(r.made, maxleverruns - 2);  // 0 to 60 percent, then every refinement
        break;
      case LeverEnd::AlreadyMet:
        EXPECT_EQ(r.made, 1);
        EXPECT_EQ(r.o3, c.ozone(0.0f));
        break;
      default:
        EXPECT_EQ(r.cut, c.cut);
        EXPECT_EQ(r.o3, c.ozone(100.0f));
        EXPECT_EQ(r.made, 1 + leversteps);
        break;
    }
    if (c.rosefirst) {
      EXPECT_GT(r.highest, c.ozone(0.0f));
      EXPECT_EQ(r.highest, c.ozone(r.highestcut));
    }
  }
}

// A simulation that stops is the search's answer, naming its cut and its stop text; the ones
// before it were made.
TEST(LeverSearch, AFailingSimulationIsAResult) {
  std::vector<float> tried;
  const LeverResult r = SearchLever(T, [&](float cut) {
    tried.push_back(cut);
    if (cut > 50.0f) throw ProgramStop(" Integrator failed at T = 0.5");
    return Linear(cut);
  });
  EXPECT_EQ(r.end, LeverEnd::Failed);
  EXPECT_EQ(r.cut, 60.0f);
  EXPECT_EQ(r.why, " Integrator failed at T = 0.5");
  EXPECT_EQ(r.made, 4);
  EXPECT_EQ(tried, (std::vector<float>{0.0f, 20.0f, 40.0f, 60.0f}));
  EXPECT_FALSE(r.HasRequirement());
  EXPECT_EQ(LeverEndCode(r.end), "simulation_failed");
}

}  // namespace
