#include "integrator/stiff_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "integrator/stiff_test_system.h"

namespace {

using stifftest::Reaction;
using stifftest::TableSystem;

// The integrator ready for a first step (RESTART 0) from the values y at time 0, as the driver
// leaves it after its set-up.
void Prepare(Integrator& ig, const TableSystem& sys, const std::vector<float>& y, float H,
             float HLOW, float EPS) {
  stifftest::SetUpSolver(ig, sys);
  ig.N = sys.N;
  ig.T = 0.0f;
  ig.H = H;
  ig.HLOW = HLOW;
  ig.HTOP = 20.0f;
  ig.EPS = EPS;
  ig.METHOD = stiffmethod;
  ig.method = MethodCode::Decode(stiffmethod);
  ig.NSIGNIF = 0;
  for (int i = 1; i <= ig.N; ++i) {
    ig.YHIST[1][i] = y[i - 1];
    ig.YWT[i] = std::max(std::fabs(y[i - 1]), minweight);
    if (y[i - 1] > EPS * significance) ++ig.NSIGNIF;
  }
  ig.NSIGNIF = std::max(ig.NSIGNIF, 1);
  ig.RESTART = Restart::Start;
}

// A system whose rates, once switched on, make every attempt fail in a chosen way; it notes
// the step size of every attempt it sees.
class Troubled : public TableSystem {
 public:
  enum class Trouble { None, ErrorTest, NotANumber, NotANumberOnce };
  using TableSystem::TableSystem;

  void Extra(std::int32_t, float t, StiffVector&, StiffVector& dydt, float t0) override {
    if (trouble == Trouble::None || t == t0) return;
    if (attempts.empty() || attempts.back() != t - t0) attempts.push_back(t - t0);
    if (trouble == Trouble::ErrorTest) {
      // A correction of size c whatever the step: the error test fails at every step size.
      dydt[1] += c / (t - t0);
    } else if (trouble == Trouble::NotANumber || badtime < 0.0f ||
               (t == badtime && t0 == badstart)) {
      // NotANumberOnce: only for the first attempt it sees, which then fails even with a fresh
      // Newton matrix.
      if (badtime < 0.0f) {
        badtime = t;
        badstart = t0;
      }
      dydt[1] = std::numeric_limits<float>::quiet_NaN();
    }
  }

  Trouble trouble = Trouble::None;
  float c = 0.1f;
  float badtime = -1.0f;
  float badstart = -1.0f;
  std::vector<float> attempts;
};

TEST(StiffStep, RepeatedErrorTestFailuresShrinkTheStepAndGiveUpAtTheNinth) {
  auto ig = std::make_unique<Integrator>();
  Troubled sys({{{1}, {}, 0.01f}}, 1);
  sys.trouble = Troubled::Trouble::ErrorTest;
  Prepare(*ig, sys, {1.0f}, 1.0f, 1.0e-36f, 1.0e-3f);
  StiffStep(*ig, sys);

  EXPECT_EQ(ig->KFLAG, Kflag::ErrorTooSmall);
  EXPECT_EQ(ig->T, 0.0f);
  EXPECT_EQ(ig->QORD, 1);
  EXPECT_NEAR(ig->YHIST[1][1], 1.0f, 1e-6f);
  ASSERT_EQ(sys.attempts.size(), 9u);
  // The first two cuts are the selection's: an error norm of about 0.01 against 4.0E-6 asks
  // for a factor of about 1/8.5 each time. Then 1e-3, 1e-4, ... 1e-8.
  const double selected = 1.0 / (std::pow(0.01 / 4.0e-6, 0.25) * 1.2);
  EXPECT_NEAR(sys.attempts[1] / sys.attempts[0] / selected, 1.0, 1e-2);
  EXPECT_NEAR(sys.attempts[2] / sys.attempts[1] / selected, 1.0, 1e-2);
  for (int k = 3; k <= 8; ++k) {
    EXPECT_NEAR(sys.attempts[k] / sys.attempts[k - 1] / std::pow(10.0, -k), 1.0, 1e-5) << k;
  }
}

struct AtHlowCase {
  const char* name;
  Troubled::Trouble trouble;
  std::vector<Reaction> reactions;
  Kflag kflag;
};

class StiffStepAtHlow : public testing::TestWithParam<AtHlowCase> {};

TEST_P(StiffStepAtHlow, FailsAtOnceAndLeavesTheStateAsOnEntry) {
  const AtHlowCase& c = GetParam();
  auto ig = std::make_unique<Integrator>();
  Troubled sys(c.reactions, 1);
  sys.trouble = c.trouble;
  Prepare(*ig, sys, {0.5f}, 1.0f, 1.0f, 1.0e-3f);
  StiffStep(*ig, sys);
  EXPECT_EQ(ig->KFLAG, c.kflag);
  EXPECT_EQ(ig->T, 0.0f);
  EXPECT_EQ(ig->H, 1.0f);
  EXPECT_EQ(ig->YHIST[1][1], 0.5f);
  EXPECT_EQ(ig->RESTART, Restart::Continue);
  EXPECT_EQ(ig->QORD, 1);
  EXPECT_LE(sys.attempts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StiffStepAtHlow,
    testing::Values(
        AtHlowCase{
            "ErrorTest", Troubled::Trouble::ErrorTest, {{{1}, {}, 0.01f}}, Kflag::ErrorTestAtHlow},
        AtHlowCase{
            "Corrector", Troubled::Trouble::NotANumber, {{{1}, {}, 0.01f}}, Kflag::CorrectorAtHlow},
        // S1 -> 2 S1 at rate 1 with H*l1 = 1: the Newton matrix is exactly 0.
        AtHlowCase{"ZeroPivot",
                   Troubled::Trouble::None,
                   {{{1}, {{2.0f, 1}}, 1.0f}},
                   Kflag::CorrectorAtHlow}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that would cross zero within two predicted steps is not stepped over: the step is
// tried again with a quarter of its length. Below 1.0E-5 ppm nothing is guarded.
TEST(StiffStep, PositivityGuardQuartersTheStepOfAFallingValue) {
  struct Case {
    float y0;
    float expectedstep;
  };
  for (Case c : {Case{3.1e-5f, 0.25f}, Case{2.0e-5f, 1.0f}}) {
    // The predicted slope H * y' is -1.1E-5, so the predicted value is y0 - 1.1E-5.
    auto ig = std::make_unique<Integrator>();
    TableSystem sys({{{1}, {}, 1.1e-5f / c.y0}}, 1);
    Prepare(*ig, sys, {c.y0}, 1.0f, 1.0e-3f, 0.5f);  // a loose tolerance: only the guard acts
    StiffStep(*ig, sys);
    EXPECT_EQ(ig->KFLAG, Kflag::Success) << c.y0;
    EXPECT_EQ(ig->HLAST, c.expectedstep) << c.y0;
    EXPECT_EQ(ig->T, c.expectedstep) << c.y0;
  }
}

// The step stays at its initial size for three steps, may then grow up to 1.0E4 times, after
// that up to 100 times per change, and after a failure at most twice until a change succeeds;
// it never exceeds HTOP.
TEST(StiffStep, StepGrowthIsLimited) {
  auto ig = std::make_unique<Integrator>();
  Troubled sys({{{1}, {}, 1.0e-3f}}, 1);
  const float H0 = 1.0e-8f;
  Prepare(*ig, sys, {1.0f}, H0, H0, 1.0e-3f);
  std::vector<float> steps;
  auto step = [&] {
    StiffStep(*ig, sys);
    ASSERT_EQ(ig->KFLAG, Kflag::Success);
    steps.push_back(ig->HLAST);
  };
  while (ig->T < 200.0f) step();
  EXPECT_EQ(steps[0], H0);
  EXPECT_EQ(steps[2], H0);
  EXPECT_EQ(steps[3], H0 * 1.0e4f);
  bool grown = false;
  for (std::size_t k = 4; k < steps.size(); ++k) {
    EXPECT_LE(steps[k], 20.0f);
    EXPECT_LE(steps[k] / steps[k - 1], 100.0f * (1.0f + 1e-6f)) << k;
    grown = grown || steps[k] / steps[k - 1] > 50.0f;
  }
  EXPECT_TRUE(grown);
  EXPECT_EQ(steps.back(), 20.0f);

  // A failed attempt in the middle of a leg: the step is quartered, then grows by at most 2
  // until a change has succeeded.
  ig->HTOP = 1.0e4f;
  while (ig->HLAST < 40.0f) step();
  sys.trouble = Troubled::Trouble::NotANumberOnce;
  const float before = ig->H;
  step();
  EXPECT_EQ(steps.back(), before * 0.25f);
  std::size_t first = steps.size() - 1;
  while (steps.back() == steps[first]) step();
  EXPECT_LE(steps.back() / steps[first], 2.0f * (1.0f + 1e-6f));
  EXPECT_GT(steps.back(), steps[first]);
  first = steps.size() - 1;
  while (steps.back() == steps[first] && ig->T < 1.0e6f) step();
  EXPECT_GT(steps.back() / steps[first], 2.0f);
}

}  // namespace
