#include "integrator/drive_stiff.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "integrator/interp.h"
#include "integrator/sparse_ldu.h"
#include "integrator/stiff_step.h"

namespace {

constexpr Format kIndexMinusOne(
    R"(//" INDEX = -1 ON INPUT WITH (T-TOUT)*H .GE. 0."/" T =", E16.8, "   TOUT =", E16.8,)"
    R"( "   H =", E16.8)");
constexpr Format kEpsIllegal(R"(//" ILLEGAL INPUT.. EPS .LE. 0."//)");
constexpr Format kNIllegal(R"(//" ILLEGAL INPUT.. N .LE. 0"//)");
constexpr Format kDirectionIllegal(R"(//" ILLEGAL INPUT.. (T0-TOUT)*H .GE. 0."//)");
constexpr Format kIndexIllegal(R"(//" ILLEGAL INPUT.. INDEX =", I5//)");
constexpr Format kInsufficientStorage(R"(//" INSUFFICIENT WORKING STORAGE IN IW2 OR W2"//)");
// A fault the sparse solver's set-up found in the pattern: 1X, the word, I6, the text.
constexpr Format kSparseFault(R"(1X, A, I6, A)");
constexpr Format kUnsolvable(R"(//" PROBLEM APPEARS UNSOLVABLE WITH GIVEN INPUT"//)");
constexpr Format kNoConvergence(R"(//" KFLAG = -3 FROM INTEGRATOR AT T = ", E16.8/)"
                                R"("  CORRECTOR CONVERGENCE COULD NOT BE ACHIEVED"/)");
constexpr Format kErrorTooSmall(R"(//" KFLAG = -2 FROM INTEGRATOR AT T = ", E16.8, "  H =", E16.8/)"
                                R"("  THE REQUESTED ERROR IS SMALLER THAN CAN BE HANDLED"//)");
constexpr Format kEpsTooSmall(R"(//" INTEGRATION HALTED BY DRIVER AT T = ", E16.8/)"
                              R"("  EPS TOO SMALL TO BE ATTAINED FOR THE MACHINE PRECISION"/)");
constexpr Format kNoProgress(R"(//" STEP BUDGET USED UP AT T = ", E16.8, "  H =", E16.8/)"
                             R"("  ", I0, " STEPS TAKEN: THE SIMULATION MAKES NO PROGRESS"//)");

// The console line that ends an integrator stop: where the integration stood and why it ended,
// for a user who sees no report.
// The texts are pieces of one line, left open.
constexpr Format kWhereWhy(
    R"(" Integrator ", A, " at T = ", A, " min (step ", 1PE7.1, " min): ", A, \)");
constexpr Format kMinutes(R"(F12.2, \)");
constexpr Format kRefused(R"(" Integrator refused its input: ", A, \)");
constexpr Format kTolerance(R"("tolerance EPS = ", 1PE7.1, A, \)");
constexpr Format kNegativeTolerance(R"("tolerance EPS = ", 1PE8.1, A, \)");
constexpr Format kBudgetReason(R"f("no progress in ", I0, " steps (step budget)", \)f");
constexpr Format kModeReason(R"("unknown mode INDEX = ", I0, \)");

constexpr float maxstep = 20.0f;       // minutes
constexpr float legsteps = 10.0f;      // the largest step is at most this many times the leg
constexpr float cutfactor = 0.1f;      // of H and HLOW at each cut
constexpr float exactzone = 1.0f;      // minutes: exact stops always land here, elsewhere
                                       // they may overshoot by this much
constexpr float exactstretch = 4.03f;  // roundoffs added to an exact stop, so that it arrives
// Successful steps in a row that leave T where it was: a step below the resolution of T.
constexpr std::int32_t maxstalls = 100;
// The least step of a history begun again, as a fraction of T: some hundred roundoffs of T, so
// that the first step after it moves the time.
constexpr float restartfraction = 1.0e-5f;

[[noreturn]] void Stop(TextOut& report, const Format& format,
                       std::initializer_list<FieldValue> values, const std::string& why) {
  Write(report, format, values);
  throw ProgramStop(why);
}

std::string WhereWhy(std::string_view what, float T, float H, std::string_view reason) {
  std::string minutes = FormatText(kMinutes, {T});
  minutes.erase(0, minutes.find_first_not_of(' '));
  return FormatText(kWhereWhy, {what, minutes, H, reason});
}

std::string Refused(std::string_view reason) {
  return FormatText(kRefused, {reason});
}

std::string Tolerance(float EPS, std::string_view rest) {
  return FormatText(EPS < 0.0f ? kNegativeTolerance : kTolerance, {EPS, rest});
}

float Square(float x) {
  return x * x;
}

class Driver {
 public:
  Driver(StiffContext& c, float& HSTART, StiffVector& Y, float& TOUT, StiffIndex& INDEX)
      : c(c), g(c.ig), HSTART(HSTART), Y(Y), TOUT(TOUT), INDEX(INDEX) {}

  // The call; returns when TOUT is served.
  void Run(std::int32_t N, float T0, float EPS, std::int32_t METHOD);

 private:
  enum class Next { Step, ReturnTest, ExactStopEntry };

  void CheckInput(std::int32_t N, float T0, float EPS);
  void SetUp(std::int32_t N);
  void Initialise(std::int32_t N, float T0, float EPS, std::int32_t METHOD);
  bool StepTaken();  // false when the step failed and is to be taken again
  bool BeginHistoryAgain();
  void AfterStep();
  bool ExactStop(bool entry);  // true when the call returns
  void Return(bool interpolated);
  void LegTop();

  StiffContext& c;
  Integrator& g;
  float& HSTART;
  StiffVector& Y;
  float& TOUT;
  StiffIndex& INDEX;  // the mode until the call returns, then KFLAG
};

void Driver::CheckInput(std::int32_t N, float T0, float EPS) {
  if (EPS <= 0.0f) Stop(c.report, kEpsIllegal, {}, Refused(Tolerance(EPS, " is not above 0")));
  if (N <= 0) Stop(c.report, kNIllegal, {}, Refused("no equations to integrate"));
  if ((T0 - TOUT) * HSTART >= 0.0f) {
    Stop(c.report, kDirectionIllegal, {}, Refused("the target time is not ahead of the start"));
  }
  // More equations than the integrator's tables hold is a storage shortage like any other.
  if (N > maxequations) InsufficientStorage(c.report);
}

void Driver::SetUp(std::int32_t N) {
  const SparsePattern pattern = c.system.Pattern();
  if (pattern.N != N) throw std::logic_error("DriveStiff: the pattern is not of N equations");
  const SparseOutcome outcome = g.sparse.SetUp(pattern);
  switch (outcome.status) {
    case SparseSetUp::Done:
      g.sparse.UseCompiled(c.system.CompiledSolver());
      return;
    case SparseSetUp::NoRoom:
      InsufficientStorage(c.report);
    case SparseSetUp::OrderFailed:
    case SparseSetUp::SymbolicFailed:
      break;
  }
  // The factors the set-up left are not usable.
  const SparseFault& f = outcome.fault;
  Write(c.report, kSparseFault, {f.word, f.number, f.text});
  if (outcome.status == SparseSetUp::OrderFailed) {
    throw ProgramStop(" Integrator set-up failed: the Jacobian pattern could not be ordered");
  }
  throw ProgramStop(" Integrator set-up failed: the Jacobian pattern could not be factorised");
}

void Driver::Initialise(std::int32_t N, float T0, float EPS, std::int32_t METHOD) {
  for (std::int32_t i = 1; i <= N; ++i) {
    g.YWT[i] = std::fabs(Y[i]);
    if (g.YWT[i] == 0.0f) g.YWT[i] = minweight;
    g.YHIST[1][i] = Y[i];
  }
  g.N = N;
  g.T = T0;
  g.H = HSTART;
  g.threshold = EPS * significance;
  std::int32_t nsig = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    if (Y[i] > g.threshold) ++nsig;
  }
  g.NSIGNIF = std::max(nsig, 1);
  g.NSIGDRIVER = g.NSIGNIF;
  g.HLOW = std::fabs(HSTART);
  g.HTOP = std::min(legsteps * std::fabs(T0 - TOUT), maxstep);
  g.EPS = EPS;
  g.METHOD = METHOD;
  g.method = MethodCode::Decode(METHOD);
  g.RESTART = Restart::Start;
  g.nextsample = c.system.TrackAverages(g, true);
  g.NCUT = 0;
  g.NSTEPS = 0;
  g.STALLS = 0;
  g.TRESTARTED = std::numeric_limits<float>::lowest();
}

bool Driver::StepTaken() {
  const float before = g.T;
  StiffStep(g, c.system);
  switch (g.KFLAG) {
    case Kflag::Success:
      // Steps too short to move the time in single precision "succeed" without advancing, and
      // after a discontinuity that the error test cannot resolve they can do so for ever: the
      // requested error is then smaller than can be handled.
      g.STALLS = g.T == before ? g.STALLS + 1 : 0;
      if (g.STALLS == maxstalls && BeginHistoryAgain()) {
        g.STALLS = 0;
      } else if (g.STALLS == maxstalls) {
        g.KFLAG = Kflag::ErrorTooSmall;
        Stop(c.report, kErrorTooSmall, {g.T, g.H},
             WhereWhy("failed", g.T, g.H, "steps too short to advance the time (KFLAG = -2)"));
      }
      // However well each step goes, a simulation that has not reached its end after so many
      // no longer gets anywhere.
      ++g.NSTEPS;
      if (g.NSTEPS == maxsteps) {
        Stop(c.report, kNoProgress, {g.T, g.H, g.NSTEPS},
             WhereWhy("gave up", g.T, g.H, FormatText(kBudgetReason, {g.NSTEPS})));
      }
      return true;
    case Kflag::ErrorTooSmall:
      Stop(c.report, kErrorTooSmall, {g.T, g.H},
           WhereWhy("failed", g.T, g.H, "error test failed repeatedly (KFLAG = -2)"));
    case Kflag::ErrorTestAtHlow:
    case Kflag::CorrectorAtHlow:
      break;
  }
  if (g.NCUT == maxcuts) {
    Write(c.report, kUnsolvable);
    if (g.KFLAG == Kflag::CorrectorAtHlow) {
      Write(c.report, kNoConvergence, {g.T});
      throw ProgramStop(WhereWhy("failed", g.T, g.H,
                                 "corrector did not converge at the smallest step (KFLAG = -3)"));
    }
    throw ProgramStop(
        WhereWhy("failed", g.T, g.H, "error test failed at the smallest step (KFLAG = -1)"));
  }
  ++g.NCUT;
  g.HLOW = cutfactor * g.HLOW;
  g.H = cutfactor * g.H;
  g.RESTART = Restart::Changed;
  return false;
}

// The way out of a step that cannot be taken because the history describes the rates before a
// sudden change that a step crossed: a species at zero that gets a source from aloft when the
// mixing height starts to rise has a weight of 1.0E-10 ppm, and a prediction that knows nothing
// of the source misses it by more than that at any step the single-precision time can resolve.
// The history begins again at order 1 from the rates at the present values, as at the start of
// a simulation, once at any one time: a second stall at the same time fails as before. A run
// that never gets stuck never comes here, so it keeps every number it had.
bool Driver::BeginHistoryAgain() {
  if (g.T == g.TRESTARTED) return false;
  g.TRESTARTED = g.T;
  g.H = std::max(std::fabs(g.H), restartfraction * std::fabs(g.T));
  g.RESTART = Restart::Again;
  return true;
}

void Driver::AfterStep() {
  if (g.T >= g.nextsample) g.nextsample = c.system.TrackAverages(g, false);

  const std::int32_t N = g.N;
  if (N < 0 || N > maxequations) throw std::out_of_range("DriveStiff: N outside 0..maxequations");
  float* y1 = g.YHIST[1].Origin();
  float* ywt = g.YWT.Origin();
  const float threshold = g.threshold;
  // A concentration below zero is no solution of the chemistry: it restarts from zero, with a
  // history that does not drive it further down.
  for (std::int32_t i = 1; i <= N; ++i) {
    if (y1[i] < 0.0f) {
      for (std::int32_t j = 1; j <= maxhistory; ++j) g.YHIST[j][i] = 0.0f;
    }
  }
  float D = 0.0f;
  std::int32_t nsig = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    const float y = y1[i];
    if (y > threshold) ++nsig;
    ywt[i] = std::max(std::fabs(y), minweight);
    D = D + Square(std::fabs(y) / ywt[i]);
  }
  g.NSIGNIF = std::max(nsig, 1);
  float* out = Y.Origin();
  std::copy(y1 + 1, y1 + N + 1, out + 1);
  c.system.StepTaken(g.T, Y);
  if (g.NSIGNIF != g.NSIGDRIVER) {
    g.RESTART = Restart::Changed;
    g.NSIGDRIVER = g.NSIGNIF;
  }
  D = D * Square(ROUNDOFF / g.EPS);
  if (D > static_cast<float>(N)) {
    g.KFLAG = Kflag::ErrorTooSmall;
    Stop(c.report, kEpsTooSmall, {g.T},
         WhereWhy("halted", g.T, g.H, Tolerance(g.EPS, " is too small for single precision")));
  }
}

bool Driver::ExactStop(bool entry) {
  if (entry && (g.T - TOUT) * g.H >= 0.0f) {
    TOUT = g.T;
    Return(false);
    return true;
  }
  if (TOUT <= g.T) {
    g.RESTART = Restart::Changed;
    g.H = std::min(g.H, exactzone);
    TOUT = g.T;
    Return(false);
    return true;
  }
  // In the first minute, when the step is still far below its working size, the stop is hit
  // exactly; later a step that ends within a minute past TOUT is taken as it is.
  if (g.T + g.H - TOUT > exactzone || g.T <= exactzone) {
    g.H = (TOUT - g.T) * (1.0f + exactstretch * ROUNDOFF);
    g.RESTART = Restart::Changed;
  }
  return false;
}

void Driver::Return(bool interpolated) {
  if (!interpolated) {
    for (std::int32_t i = 1; i <= g.N; ++i) Y[i] = g.YHIST[1][i];
  }
  INDEX = static_cast<StiffIndex>(g.KFLAG);
  g.TOUTPREV = TOUT;
  HSTART = g.HLAST;
}

// The largest step from the length of the leg. A leg of no length leaves the top as it was: a
// top of 0 would make every later step 0 long.
void Driver::LegTop() {
  const float leg = std::fabs(TOUT - g.TOUTPREV);
  if (leg > 0.0f) g.HTOP = std::min(legsteps * leg, maxstep);
}

void Driver::Run(std::int32_t N, float T0, float EPS, std::int32_t METHOD) {
  Next next = Next::Step;
  switch (INDEX) {
    case StiffIndex::Reuse:
      if (g.sparse.Ready() && g.sparse.Equations() == N && N >= 1 && N <= maxequations) {
        Initialise(N, T0, EPS, METHOD);
        break;
      }
      [[fallthrough]];
    case StiffIndex::Start:
      CheckInput(N, T0, EPS);
      SetUp(N);
      Initialise(N, T0, EPS, METHOD);
      break;
    case StiffIndex::Continue:
      LegTop();
      next = Next::ReturnTest;
      break;
    case StiffIndex::Exact:
      LegTop();
      next = Next::ExactStopEntry;
      break;
    case StiffIndex::Changed:
      if ((g.T - TOUT) * g.H >= 0.0f) {
        Stop(c.report, kIndexMinusOne, {g.T, TOUT, g.H},
             Refused("a restart (INDEX = -1) with the target time not ahead"));
      }
      if (N != g.sparse.Equations()) {
        throw std::logic_error("DriveStiff: N changed beyond the sparse set-up");
      }
      g.N = N;
      g.EPS = EPS;
      g.METHOD = METHOD;
      g.method = MethodCode::Decode(METHOD);
      g.threshold = EPS * significance;
      g.RESTART = Restart::Changed;
      break;
    case StiffIndex::OneStep:
      break;
    default: {
      const std::int32_t code = static_cast<std::int32_t>(INDEX);
      Stop(c.report, kIndexIllegal, {code}, Refused(FormatText(kModeReason, {code})));
    }
  }

  for (;;) {
    if (next == Next::ExactStopEntry) {
      if (ExactStop(true)) return;
    } else if (next == Next::ReturnTest) {
      if (INDEX == StiffIndex::OneStep) {
        TOUT = g.T;
        Return(false);
        return;
      }
      if (INDEX == StiffIndex::Exact) {
        if (ExactStop(false)) return;
      } else if ((g.T - TOUT) * g.H >= 0.0f) {
        Interp(g, TOUT, g.N, Y);
        Return(true);
        return;
      }
    }
    while (!StepTaken()) {
    }
    AfterStep();
    next = Next::ReturnTest;
  }
}

}  // namespace

void InsufficientStorage(TextOut& report) {
  Write(report, kInsufficientStorage);
  throw ProgramStop(" Mechanism too large for the integrator's sparse storage (IW2 and W2)");
}

// The stops inside the driver unwind to here, so that a failure is the caller's to judge: a
// single calculation ends the run with it, a member of a batch of estimates records it.
StiffOutcome DriveStiff(StiffContext& c, std::int32_t N, float T0, float& HSTART, StiffVector& Y,
                        float& TOUT, float EPS, std::int32_t METHOD, StiffIndex& INDEX) {
  Driver driver(c, HSTART, Y, TOUT, INDEX);
  try {
    driver.Run(N, T0, EPS, METHOD);
  } catch (const ProgramStop& stop) {
    return {true, std::string(stop.StopText())};
  }
  return {};
}
