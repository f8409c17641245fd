#include "integrator/drive_stiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/field_format.h"
#include "integrator/stiff_test_system.h"

namespace {

using stifftest::Reaction;
using stifftest::Stops;
using stifftest::StopText;
using stifftest::TableSystem;

// A system whose rates misbehave once switched on: every attempt fails the error test, or
// gives rates that are not numbers.
class Troubled : public TableSystem {
 public:
  enum class Trouble {
    None,
    ErrorTest,
    NotANumber,
    ConstantLoss,
    SourceAfter50,
    Oscillation,
    OscillationAfter50
  };
  using TableSystem::TableSystem;

  void Extra(std::int32_t, float t, StiffVector&, StiffVector& dydt, float t0) override {
    if (trouble == Trouble::ConstantLoss) dydt[1] -= 1.0f;
    if (trouble == Trouble::SourceAfter50 && t > 50.0f) dydt[1] += 1.0f;
    // A wobble far faster than anything of a day: only steps of some 1E-6 minutes follow it.
    if (trouble == Trouble::Oscillation) dydt[1] += 5.0e4f * std::cos(1.0e5f * t);
    if (trouble == Trouble::OscillationAfter50 && t > 50.0f) {
      dydt[1] += 5.0e4f * std::cos(1.0e5f * t);
    }
    if (t == t0) return;
    if (trouble == Trouble::ErrorTest) dydt[1] += 0.1f / (t - t0);
    if (trouble == Trouble::NotANumber) dydt[1] = std::numeric_limits<float>::quiet_NaN();
  }

  Trouble trouble = Trouble::None;
};

// A box of species with its integrator.
template <typename System = TableSystem>
struct Box {
  explicit Box(const std::vector<Reaction>& reactions, int nspecies)
      : sys(reactions, nspecies), c{*ig, sys, report} {}
  int N() const { return sys.N; }

  // One call of the driver; gives the time returned.
  float Call(StiffIndex index, float tout, float t0 = 0.0f) {
    StiffIndex mode = index;
    const StiffOutcome outcome = DriveStiff(c, N(), t0, h, y, tout, eps, stiffmethod, mode);
    // The failures come back to the caller; a run stops with their text.
    if (!outcome) throw ProgramStop(outcome.why);
    EXPECT_EQ(mode, StiffIndex::Continue);
    return tout;
  }

  std::unique_ptr<Integrator> ig = std::make_unique<Integrator>();
  std::string text;
  TextOut report{&text};
  System sys;
  StiffContext c;
  StiffVector y;
  float h = 1.0e-10f;
  float eps = 1.0e-4f;
};

// A -> B -> C, with dilution of all three and deposition of A and B, against its closed form.
struct Chain {
  double k1, k2, D, KA, KB;

  double A(double t) const { return std::exp(-Alpha() * t); }
  double B(double t) const {
    return k1 / (Beta() - Alpha()) * (std::exp(-Alpha() * t) - std::exp(-Beta() * t));
  }
  double C(double t) const {
    if (k2 == 0.0) return 0.0;
    auto part = [&](double rate) { return (std::exp(-rate * t) - std::exp(-D * t)) / (D - rate); };
    return k2 * k1 / (Beta() - Alpha()) * (part(Alpha()) - part(Beta()));
  }
  double Alpha() const { return k1 + D + KA; }
  double Beta() const { return k2 + D + KB; }
};

class DriveStiffChain : public testing::TestWithParam<Chain> {};

TEST_P(DriveStiffChain, FollowsTheClosedForm) {
  const Chain& ch = GetParam();
  Box box({{{1}, {{1.0f, 2}}, float(ch.k1)}, {{2}, {{1.0f, 3}}, float(ch.k2)}}, 3);
  box.sys.D = float(ch.D);
  box.sys.K[1] = float(ch.KA);
  box.sys.K[2] = float(ch.KB);
  box.y[1] = 1.0f;
  StiffIndex index = StiffIndex::Start;
  for (float tout : {1.0f, 2.0f, 5.0f, 10.0f, 30.0f, 60.0f}) {
    EXPECT_EQ(box.Call(index, tout), tout);
    index = StiffIndex::Continue;
    const double scale = 2e-3;
    EXPECT_NEAR(box.y[1], ch.A(tout), scale * ch.A(tout) + 1e-7) << tout;
    EXPECT_NEAR(box.y[2], ch.B(tout), scale * ch.B(tout) + 1e-7) << tout;
    EXPECT_NEAR(box.y[3], ch.C(tout), scale * ch.C(tout) + 1e-7) << tout;
  }
  EXPECT_EQ(box.text, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveStiffChain,
                         testing::Values(Chain{0.5, 0.0, 0.0, 0.0, 0.0},       // linear decay
                                         Chain{0.5, 0.2, 0.0, 0.0, 0.0},       // A -> B -> C
                                         Chain{0.5, 0.2, 0.01, 0.05, 0.1},     // with losses
                                         Chain{200.0, 0.05, 0.0, 0.0, 0.0}));  // stiff

// Robertson's problem (A -> B, 2 B -> B + C, B + C -> A + C) against the published solution.
TEST(DriveStiff, RobertsonProblemMatchesTheReferenceSolution) {
  Box box({{{1}, {{1.0f, 2}}, 0.04f},
           {{2, 2}, {{1.0f, 2}, {1.0f, 3}}, 3.0e7f},
           {{2, 3}, {{1.0f, 1}, {1.0f, 3}}, 1.0e4f}},
          3);
  box.y[1] = 1.0f;
  box.h = 1.0e-6f;
  struct Reference {
    float t;
    double y1, y2, y3;
  };
  StiffIndex index = StiffIndex::Start;
  for (Reference r : {Reference{0.4f, 0.9851721, 3.386395e-5, 0.01479409},
                      Reference{4.0f, 0.9055186, 2.240466e-5, 0.09446070},
                      Reference{40.0f, 0.7158271, 9.185535e-6, 0.2841637},
                      Reference{400.0f, 0.4505187, 3.222901e-6, 0.5494781}}) {
    box.Call(index, r.t);
    index = StiffIndex::Continue;
    EXPECT_NEAR(box.y[1], r.y1, 1e-3 * r.y1) << r.t;
    EXPECT_NEAR(box.y[2], r.y2, 1e-3 * r.y2) << r.t;
    EXPECT_NEAR(box.y[3], r.y3, 1e-3 * r.y3) << r.t;
  }
}

// The steps never exceed 20 minutes, and the running averages are called at the start and
// after exactly those steps that reached the time they asked for.
TEST(DriveStiff, StepsStayBelowTheTopAndAveragesAreCalledWhenDue) {
  Box box({{{1}, {{1.0f, 2}}, 1.0e-3f}}, 2);
  box.sys.sampleevery = 1.0f;
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 1.0f);
  for (float tout = 60.0f; tout <= 600.0f; tout += 60.0f) box.Call(StiffIndex::Continue, tout);

  const std::vector<float>& steps = box.sys.steps;
  float previous = 0.0f;
  for (float t : steps) {
    EXPECT_LE(t - previous, 20.0f * (1.0f + 1e-6f));
    previous = t;
  }
  EXPECT_GE(steps.back() - steps[steps.size() - 2], 19.0f);  // it does grow to the top
  EXPECT_EQ(box.sys.starts, std::vector<float>{0.0f});
  std::vector<float> due;
  float next = 1.0f;
  for (float t : steps) {
    if (t >= next) {
      due.push_back(t);
      next = t + 1.0f;
    }
  }
  EXPECT_EQ(box.sys.samples, due);
}

TEST(DriveStiff, OneStepModeReturnsTheTimeOfTheStep) {
  Box box({{{1}, {{1.0f, 2}}, 0.5f}}, 2);
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 1.0e-10f);
  const float t = box.Call(StiffIndex::OneStep, 100.0f);
  EXPECT_EQ(t, box.ig->T);
  EXPECT_EQ(box.sys.steps.size(), 2u);
  EXPECT_EQ(box.y[1], box.ig->YHIST[1][1]);
  EXPECT_EQ(box.h, box.ig->HLAST);
}

// A target the integrator has already passed is served from the history without a step.
TEST(DriveStiff, ContinueToATimeAlreadyPassedInterpolatesWithoutAStep) {
  const Chain ch{0.5, 0.2, 0.0, 0.0, 0.0};
  Box box({{{1}, {{1.0f, 2}}, 0.5f}, {{2}, {{1.0f, 3}}, 0.2f}}, 3);
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 3.0f);
  const Integrator& ig = *box.ig;
  ASSERT_GT(ig.T, 3.0f);
  const std::size_t steps = box.sys.steps.size();
  const float tout = 3.0f + 0.5f * (ig.T - 3.0f);
  EXPECT_EQ(box.Call(StiffIndex::Continue, tout), tout);
  EXPECT_EQ(box.sys.steps.size(), steps);
  const double s = (double(tout) - ig.T) / ig.HPREV;
  for (int i = 1; i <= 3; ++i) {
    double v = 0.0;
    for (int j = ig.QORD + 1; j >= 1; --j) v = v * s + ig.YHIST[j][i];
    EXPECT_NEAR(box.y[i], v, 1e-6 * std::fabs(v)) << i;
  }
  EXPECT_NEAR(box.y[2], ch.B(tout), 2e-3 * ch.B(tout));
}

// The exact-stop mode lands on TOUT (within the few roundoffs it adds) in the first minute,
// and later within a minute past it; the next step starts at most a minute long.
TEST(DriveStiff, ExactStopLandsOnTheTargetInTheFirstMinuteAndWithinAMinuteLater) {
  Box box({{{1}, {{1.0f, 2}}, 0.01f}}, 2);
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 1.0e-3f);
  const float first = box.Call(StiffIndex::Exact, 0.5f);
  EXPECT_GE(first, 0.5f);
  EXPECT_LE(first, 0.5f * (1.0f + 6.0e-7f));
  EXPECT_EQ(box.y[1], box.ig->YHIST[1][1]);
  EXPECT_LE(box.ig->H, 1.0f);
  EXPECT_EQ(box.ig->RESTART, Restart::Changed);

  box.Call(StiffIndex::Continue, 100.0f);
  ASSERT_GT(box.ig->H, 5.0f);
  for (float tout : {107.3f, 131.0f, 131.5f}) {
    const float t = box.Call(StiffIndex::Exact, tout);
    EXPECT_GE(t, tout);
    EXPECT_LE(t - tout, 1.0f + 1e-5f);
    EXPECT_LE(box.ig->H, 1.0f);
    EXPECT_NEAR(box.y[1], std::exp(-0.01 * t), 1e-3);
  }
}

// After an exact stop has cut H for the next step, the history still describes the last step:
// a target within it is interpolated correctly.
TEST(DriveStiff, InterpolationAfterAnExactStopUsesTheStepOfTheHistory) {
  Box box({{{1}, {{1.0f, 2}}, 0.01f}}, 2);
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 1.0f);
  box.Call(StiffIndex::Continue, 100.0f);
  Integrator& ig = *box.ig;
  ASSERT_GT(ig.H, 5.0f);
  // A target half a minute short of where the next step ends: the step is taken as it is.
  const float target = ig.T + ig.H - 0.5f;
  const float reached = box.Call(StiffIndex::Exact, target);
  ASSERT_GT(reached, target);
  ASSERT_NE(ig.H, ig.HPREV);
  const float back = reached - 0.25f;
  box.Call(StiffIndex::Continue, back);
  EXPECT_NEAR(box.y[1], std::exp(-0.01 * back), 2e-4);
}

TEST(DriveStiff, ChangedToleranceIsTakenOverAtTheNextStep) {
  const Chain ch{0.5, 0.2, 0.0, 0.0, 0.0};
  Box box({{{1}, {{1.0f, 2}}, 0.5f}, {{2}, {{1.0f, 3}}, 0.2f}}, 3);
  box.y[1] = 1.0f;
  box.eps = 0.05f;
  box.Call(StiffIndex::Start, 1.0f);
  box.eps = 1.0e-4f;
  box.Call(StiffIndex::Changed, 2.0f);
  const Integrator& ig = *box.ig;
  EXPECT_EQ(ig.EPS, 1.0e-4f);
  const float same = 1.0e-4f * ig.TVEC[2];
  EXPECT_EQ(ig.ESAME, same * same * float(ig.NSIGNIF));
  box.Call(StiffIndex::Continue, 10.0f);
  EXPECT_NEAR(box.y[2], ch.B(10.0), 3e-3 * ch.B(10.0));

  // A changed tolerance with a target not ahead of the integrator is refused.
  const float T = ig.T, H = ig.H;
  EXPECT_TRUE(Stops([&] { box.Call(StiffIndex::Changed, 5.0f); }));
  const std::string fields = FormatText(Format(R"(" T =", E16.8, "   TOUT =", E16.8,)"
                                               R"( "   H =", E16.8)"),
                                        {T, 5.0f, H});
  EXPECT_EQ(box.text, "\n\n INDEX = -1 ON INPUT WITH (T-TOUT)*H .GE. 0.\n" + fields);
}

// A simulation started with INDEX 4 on the set-up of an earlier INDEX 1 start repeats it
// exactly; without one it is started as with INDEX 1.
TEST(DriveStiff, ReusedSetUpGivesTheSameSimulation) {
  const std::vector<Reaction> reactions = {{{1, 2}, {{1.0f, 3}}, 2.0f}, {{3}, {{1.0f, 1}}, 0.3f}};
  auto simulate = [&](Box<>& box, StiffIndex first) {
    box.y = StiffVector();
    box.y[1] = 1.0f;
    box.y[2] = 0.5f;
    box.h = 1.0e-10f;
    std::vector<float> out;
    box.Call(first, 1.0f);
    for (float tout : {10.0f, 30.0f}) {
      box.Call(StiffIndex::Continue, tout);
      for (int i = 1; i <= 3; ++i) out.push_back(box.y[i]);
    }
    return out;
  };
  Box box(reactions, 3);
  const std::vector<float> first = simulate(box, StiffIndex::Start);
  EXPECT_EQ(simulate(box, StiffIndex::Reuse), first);
  Box fresh(reactions, 3);
  EXPECT_EQ(simulate(fresh, StiffIndex::Reuse), first);
}

// A value the step took below zero is reset to zero with its whole history, and no longer
// counts as significant.
TEST(DriveStiff, NegativeValueIsClearedWithItsHistory) {
  Box<Troubled> box({}, 2);
  box.sys.trouble = Troubled::Trouble::ConstantLoss;
  box.sys.watch = 1;
  box.y[1] = 1.0e-6f;  // below the guard, so the step goes through zero
  box.y[2] = 1.0f;
  box.h = 1.0e-5f;
  box.Call(StiffIndex::Start, 1.0e-5f);
  const Integrator& ig = *box.ig;
  EXPECT_EQ(box.sys.watched, std::vector<float>{0.0f});
  EXPECT_EQ(box.y[1], 0.0f);
  for (int j = 1; j <= maxhistory; ++j) EXPECT_EQ(ig.YHIST[j][1], 0.0f) << j;
  EXPECT_EQ(ig.YWT[1], minweight);
  EXPECT_EQ(ig.NSIGNIF, 1);
  EXPECT_EQ(ig.RESTART, Restart::Changed);  // the core is told the new NSIG
}

struct IllegalCase {
  const char* name;
  std::int32_t N;
  float T0, HSTART, TOUT, EPS;
  StiffIndex INDEX;
  const char* text;
  const char* stop;
};

class DriveStiffIllegal : public testing::TestWithParam<IllegalCase> {};

TEST_P(DriveStiffIllegal, StopsWithItsMessage) {
  const IllegalCase& c = GetParam();
  Box box({{{1}, {{1.0f, 2}}, 0.5f}}, 2);
  box.y[1] = 1.0f;
  float h = c.HSTART, tout = c.TOUT;
  StiffIndex index = c.INDEX;
  // The call returns its failure instead of ending the program.
  const StiffOutcome outcome =
      DriveStiff(box.c, c.N, c.T0, h, box.y, tout, c.EPS, stiffmethod, index);
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.why, c.stop);
  EXPECT_EQ(box.text, c.text);
  EXPECT_TRUE(box.sys.steps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DriveStiffIllegal,
    testing::Values(
        IllegalCase{"Eps", 1, 0, 1e-10f, 1, 0.0f, StiffIndex::Start,
                    "\n\n ILLEGAL INPUT.. EPS .LE. 0.\n\n\n",
                    " Integrator refused its input: tolerance EPS = 0.0E+00 is not above 0"},
        IllegalCase{"EpsBeforeN", 0, 0, 1e-10f, 1, -1.0f, StiffIndex::Start,
                    "\n\n ILLEGAL INPUT.. EPS .LE. 0.\n\n\n",
                    " Integrator refused its input: tolerance EPS = -1.0E+00 is not above 0"},
        IllegalCase{"N", 0, 0, 1e-10f, 1, 1e-3f, StiffIndex::Start,
                    "\n\n ILLEGAL INPUT.. N .LE. 0\n\n\n",
                    " Integrator refused its input: no equations to integrate"},
        IllegalCase{"NoLeg", 1, 1, 1e-10f, 1, 1e-3f, StiffIndex::Start,
                    "\n\n ILLEGAL INPUT.. (T0-TOUT)*H .GE. 0.\n\n\n",
                    " Integrator refused its input: the target time is not ahead of the start"},
        IllegalCase{"WrongDirection", 1, 0, -1e-10f, 1, 1e-3f, StiffIndex::Start,
                    "\n\n ILLEGAL INPUT.. (T0-TOUT)*H .GE. 0.\n\n\n",
                    " Integrator refused its input: the target time is not ahead of the start"},
        IllegalCase{"TooManyEquations", maxequations + 1, 0, 1e-10f, 1, 1e-3f, StiffIndex::Start,
                    "\n\n INSUFFICIENT WORKING STORAGE IN IW2 OR W2\n\n\n",
                    " Mechanism too large for the integrator's sparse storage (IW2 and W2)"},
        IllegalCase{"Index", 1, 0, 1e-10f, 1, 1e-3f, static_cast<StiffIndex>(5),
                    "\n\n ILLEGAL INPUT.. INDEX =    5\n\n\n",
                    " Integrator refused its input: unknown mode INDEX = 5"},
        IllegalCase{"NegativeIndex", 1, 0, 1e-10f, 1, 1e-3f, static_cast<StiffIndex>(-2),
                    "\n\n ILLEGAL INPUT.. INDEX =   -2\n\n\n",
                    " Integrator refused its input: unknown mode INDEX = -2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveStiff, ToleranceBelowThePrecisionStopsAfterTheFirstStep) {
  Box box({{{1}, {{1.0f, 2}}, 0.5f}}, 2);
  box.y[1] = 1.0f;
  box.y[2] = 1.0f;
  box.eps = 1.0e-8f;
  EXPECT_EQ(StopText([&] { box.Call(StiffIndex::Start, 1.0f); }),
            " Integrator halted at T = 0.00 min (step 1.0E-10 min): tolerance EPS = 1.0E-08 is "
            "too small for single precision");
  EXPECT_EQ(box.text,
            "\n\n INTEGRATION HALTED BY DRIVER AT T =   0.10000000E-09\n"
            "  EPS TOO SMALL TO BE ATTAINED FOR THE MACHINE PRECISION\n\n");
  EXPECT_EQ(box.ig->KFLAG, Kflag::ErrorTooSmall);
  EXPECT_EQ(box.sys.steps.size(), 1u);
}

// Steps that fail at the smallest step size are cut ten times by a factor of 10; the
// eleventh failure stops the program. The report keeps its lines; the console's last line
// says why.
TEST(DriveStiff, TenCutsThenTheProblemIsUnsolvable) {
  struct Case {
    Troubled::Trouble trouble;
    const char* text;
    const char* stop;
  };
  for (Case c :
       {Case{Troubled::Trouble::ErrorTest, "\n\n PROBLEM APPEARS UNSOLVABLE WITH GIVEN INPUT\n\n\n",
             " Integrator failed at T = 0.00 min (step 1.0E-20 min): error test failed "
             "at the smallest step (KFLAG = -1)"},
        Case{Troubled::Trouble::NotANumber,
             "\n\n PROBLEM APPEARS UNSOLVABLE WITH GIVEN INPUT\n\n\n"
             "\n\n KFLAG = -3 FROM INTEGRATOR AT T =   0.00000000E+00\n"
             "  CORRECTOR CONVERGENCE COULD NOT BE ACHIEVED\n\n",
             " Integrator failed at T = 0.00 min (step 1.0E-20 min): corrector did not "
             "converge at the smallest step (KFLAG = -3)"}}) {
    Box<Troubled> box({{{1}, {}, 0.01f}}, 1);
    box.sys.trouble = c.trouble;
    box.y[1] = 1.0f;
    EXPECT_EQ(StopText([&] { box.Call(StiffIndex::Start, 1.0f); }), c.stop);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.ig->NCUT, maxcuts);
    EXPECT_NEAR(box.ig->HLOW / 1.0e-20f, 1.0f, 1e-5f);
  }
}

TEST(DriveStiff, NinthErrorTestFailureStopsWithTheRequestedErrorMessage) {
  Box<Troubled> box({{{1}, {}, 0.01f}}, 1);
  box.y[1] = 1.0f;
  box.Call(StiffIndex::Start, 1.0f);
  // Nine failures in a row need a step far above HLOW that still moves the time, so the state
  // is put back to time 0 with a small HLOW.
  Integrator& ig = *box.ig;
  ig.T = 0.0f;
  ig.HLOW = 1.0e-36f;
  const float H = ig.H;
  box.sys.trouble = Troubled::Trouble::ErrorTest;
  const std::string stop = StopText([&] { box.Call(StiffIndex::OneStep, 100.0f); });
  EXPECT_EQ(stop, " Integrator failed at T = 0.00 min (step " +
                      FormatText(Format("1PE7.1, \\"), {ig.H}) +
                      " min): error test failed repeatedly (KFLAG = -2)");
  EXPECT_EQ(box.text, "\n\n KFLAG = -2 FROM INTEGRATOR AT T =   0.00000000E+00  H =" +
                          FormatText(Format("E16.8, \\"), {ig.H}) +
                          "\n  THE REQUESTED ERROR IS SMALLER THAN CAN BE HANDLED\n\n\n");
  EXPECT_LT(ig.H, H * 1.0e-30f);
}

// A source switched on at t = 50 within a leg, as the air from aloft comes in when the mixing
// height starts to rise, with a tolerance too tight to step across it from a history that
// knows nothing of it: the steps shrink until they no longer move the time, then the history
// begins again from the rates beyond the switch and the integration follows the solution.
TEST(DriveStiff, ASourceSwitchedOnWithinALegIsFollowed) {
  Box<Troubled> box({{{1}, {{1.0f, 2}}, 0.05f}, {{2}, {}, 0.01f}}, 2);
  box.sys.trouble = Troubled::Trouble::SourceAfter50;
  box.y[1] = 1.0f;
  box.y[2] = 0.1f;
  box.eps = 1.0e-5f;
  box.Call(StiffIndex::Start, 1.0f);
  EXPECT_EQ(StopText([&] { box.Call(StiffIndex::Continue, 100.0f); }), stifftest::kNoStop);
  EXPECT_EQ(box.text, "");
  // dA/dt = -0.05 A, plus 1 after t = 50: A(100) = A(50) e^(-2.5) + 20 (1 - e^(-2.5)).
  const double a50 = std::exp(-0.05 * 50.0);
  const double a100 = a50 * std::exp(-2.5) + 20.0 * (1.0 - std::exp(-2.5));
  EXPECT_NEAR(box.y[1] / a100, 1.0, 1.0e-3);
  EXPECT_EQ(box.ig->KFLAG, Kflag::Success);
}

// What a new history does not cure still ends: a wobble from t = 50 on far faster than the
// single-precision time can follow stops the steps again at the same time, and the driver
// stops instead of looping.
TEST(DriveStiff, StepsThatStillDoNotMoveTheTimeStopTheProgram) {
  Box<Troubled> box({{{1}, {{1.0f, 2}}, 0.05f}, {{2}, {}, 0.01f}}, 2);
  box.sys.trouble = Troubled::Trouble::OscillationAfter50;
  box.y[1] = 1.0f;
  box.y[2] = 0.1f;
  box.Call(StiffIndex::Start, 1.0f);
  const std::string stop = StopText([&] { box.Call(StiffIndex::Continue, 100.0f); });
  const std::string start = "\n\n KFLAG = -2 FROM INTEGRATOR AT T =   0.50000000E+02  H =";
  EXPECT_EQ(box.text.substr(0, start.size()), start);
  EXPECT_EQ(box.ig->KFLAG, Kflag::ErrorTooSmall);
  EXPECT_EQ(stop.substr(0, 32), " Integrator failed at T = 50.00 ");
  EXPECT_TRUE(stop.ends_with("steps too short to advance the time (KFLAG = -2)")) << stop;
}

// Steps that succeed but follow something far too fast to be a day's chemistry: the simulation
// ends at the step budget, in a fraction of a second, with the report line and the console line
// that say so. The next simulation has its full budget again.
TEST(DriveStiff, ASimulationThatMakesNoProgressEndsAtTheStepBudget) {
  Box<Troubled> box({{{1}, {}, 0.01f}}, 1);
  box.sys.trouble = Troubled::Trouble::Oscillation;
  box.y[1] = 1.0f;
  const std::string stop = StopText([&] { box.Call(StiffIndex::Start, 1.0f); });
  const Integrator& ig = *box.ig;
  EXPECT_EQ(ig.NSTEPS, maxsteps);
  EXPECT_LT(ig.T, 1.0f);
  // The step that used up the budget is not handed on.
  EXPECT_EQ(box.sys.steps.size(), static_cast<std::size_t>(maxsteps - 1));
  EXPECT_EQ(box.text,
            FormatText(Format(R"(//" STEP BUDGET USED UP AT T = ", E16.8, "  H =", E16.8)"),
                       {ig.T, ig.H}) +
                "  50000 STEPS TAKEN: THE SIMULATION MAKES NO PROGRESS\n\n\n");
  EXPECT_EQ(stop,
            " Integrator gave up at T = 0.12 min (step 2.5E-06 min): no progress in 50000 steps "
            "(step budget)");

  box.sys.trouble = Troubled::Trouble::None;
  box.sys.steps.clear();
  box.y[1] = 1.0f;
  box.h = 1.0e-10f;
  box.Call(StiffIndex::Reuse, 1.0f);
  EXPECT_EQ(ig.NSTEPS, static_cast<std::int32_t>(box.sys.steps.size()));
}

TEST(DriveStiff, SparseSetUpFailuresStopTheProgram) {
  // 35 species that all react into each other: 1225 entries fit JA and the ordering, but the
  // matrix and its factors do not fit W2.
  std::vector<Reaction> dense;
  for (int i = 1; i <= 35; ++i) {
    std::vector<std::pair<float, int>> products;
    for (int j = 1; j <= 35; ++j) {
      if (j != i) products.push_back({1.0f, j});
    }
    dense.push_back({{i}, products, 1.0f});
  }
  Box full(dense, 35);
  full.y[1] = 1.0f;
  EXPECT_TRUE(Stops([&] { full.Call(StiffIndex::Start, 1.0f); }));
  EXPECT_EQ(full.text, "\n\n INSUFFICIENT WORKING STORAGE IN IW2 OR W2\n\n\n");

  // A broken pattern: the ordering's line is written and the program stops after it.
  Box broken({{{1}, {{1.0f, 2}}, 0.5f}}, 2);
  broken.sys.IA[1] = 0;
  broken.y[1] = 1.0f;
  EXPECT_TRUE(Stops([&] { broken.Call(StiffIndex::Start, 1.0f); }));
  EXPECT_EQ(broken.text, " ROW     1 OF A IS NULL\n");
  EXPECT_TRUE(broken.sys.steps.empty());
}

}  // namespace
