#pragma once
// The state of the stiff integrator: the driver's (DriveStiff) and the stepping core's
// (StiffStep), kept from call to call and from step to step, with the work vectors and the
// sparse solver of the Newton matrix, so that no step allocates anything.

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "common/table.h"
#include "integrator/sparse_ldu.h"
#include "integrator/stiff_system.h"

constexpr std::int32_t QTOP = 5;               // highest order of the formulas
constexpr std::int32_t maxhistory = QTOP + 1;  // columns of the Nordsieck history
constexpr float ROUNDOFF = 1.25e-7f;           // unit roundoff of single precision
constexpr std::int32_t maxcuts = 10;           // step-size cuts the driver makes per simulation
// Successful steps one simulation may take: a simulation that has not reached its end by then
// no longer makes progress and is stopped. Measured: no simulation of the examples (their
// variants, every point of their isopleth grids, every DRAV run) takes more than 241 steps, nor
// one of the test fixtures more than 433; with the tolerance tightened to ACCU=5E-6 the
// examples need at most 1669. The budget is 50000, 115 times the largest of the first and about
// 30 times the last, and a crawl with steps of 1E-7 minutes and less gets through it in well
// under a second.
constexpr std::int32_t maxsteps = 50000;
constexpr std::int32_t stiffmethod = 21;  // backward differentiation, Newton iteration

// KFLAG, the outcome of the last step, with the codes the messages quote.
enum class Kflag : std::int32_t {
  Success = 0,
  ErrorTestAtHlow = -1,  // the error test failed at the smallest step HLOW
  ErrorTooSmall = -2,    // the requested error is smaller than can be handled
  CorrectorAtHlow = -3,  // the corrector did not converge at HLOW
};

// RESTART, how the core takes its next step.
enum class Restart : std::int32_t {
  Start = 0,     // the first step of a simulation
  Changed = -1,  // H, EPS, NSIG or METHOD changed: the history is rescaled to the new H
  Continue = 1,  // at the order and step the last call left
  // The history begins again at order 1, with the rates at the end of the first step: the way
  // out of a step the error test cannot pass because the rates change within it.
  Again = 2,
};

// NEWJAC, the state of the Newton matrix.
enum class NewJac : std::int32_t {
  Evaluate = 1,   // evaluate it before the next corrector iteration
  Evaluated = 0,  // evaluated during the current step
  Stale = -1,     // not evaluated since the last successful step
};

// METHOD, 10 * formulas + iteration kind, decoded into its digits.
struct MethodCode {
  std::int32_t formulas = 2;   // 2: backward differentiation, the only ones provided
  std::int32_t iteration = 1;  // 1: Newton on the problem's Newton matrix; any kind gets it

  static MethodCode Decode(std::int32_t METHOD) { return {METHOD / 10, METHOD % 10}; }
  bool operator==(const MethodCode&) const = default;
};
constexpr float minweight = 1.0e-10f;     // floor of the error weights
constexpr float significance = 1.0e-10f;  // times EPS: the least significant value

// Column j of the history holds h^(j-1)/(j-1)! times the (j-1)-th derivative: YHIST[j][i] is
// that value of species i. Columns are whole species vectors so that column 1 is handed to the
// rates as it stands.
using History = Table<StiffVector, maxhistory>;

// Method coefficients l1..l6 and error constants t1..t3 of the formulas of orders 1..5: the
// published values, the error constants rounded as the method has always used them.
struct OrderCoefficients {
  Table<float, maxhistory> l;  // l2 = 1; entries past q + 1 unused
  Table<float, 3> t;
};
constexpr Table<OrderCoefficients, QTOP> ordercoefficients = [] {
  Table<OrderCoefficients, QTOP> c;
  auto set = [&c](int q, std::initializer_list<float> l, std::initializer_list<float> t) {
    int j = 1;
    for (float v : l) c[q].l[j++] = v;
    j = 1;
    for (float v : t) c[q].t[j++] = v;
  };
  set(1, {1.0f, 1.0f}, {1.0f, 2.0f, 3.0f});
  set(2, {2.0f / 3.0f, 1.0f, 1.0f / 3.0f}, {1.0f, 4.5f, 6.0f});
  set(3, {6.0f / 11.0f, 1.0f, 6.0f / 11.0f, 1.0f / 11.0f}, {0.5f, 7.333f, 9.167f});
  set(4, {0.48f, 1.0f, 0.7f, 0.2f, 0.02f}, {0.1667f, 10.42f, 12.5f});
  set(5, {60.0f / 137.0f, 1.0f, 225.0f / 274.0f, 85.0f / 274.0f, 15.0f / 274.0f, 1.0f / 274.0f},
      {0.04167f, 13.7f, 1.0f});
  return c;
}();

// What the integration of one simulation cost, for the benchmarks.
struct StiffCounts {
  std::int64_t steps = 0;    // successful steps
  std::int64_t rates = 0;    // right-hand-side evaluations
  std::int64_t factors = 0;  // Newton-matrix assemblies and factorisations
  std::int64_t solves = 0;   // solves with the factors
};

struct Integrator {
  StiffCounts counts;
  // Shared by the driver and the core.
  float T = 0.0f;     // minutes
  float H = 0.0f;     // step size for the next step
  float HLOW = 0.0f;  // smallest step allowed
  float HTOP = 0.0f;  // largest step allowed
  float EPS = 0.0f;
  std::int32_t N = 0;
  std::int32_t METHOD = stiffmethod;
  MethodCode method = MethodCode::Decode(stiffmethod);  // its digits
  Kflag KFLAG = Kflag::Success;
  Restart RESTART = Restart::Start;
  RealVector YWT;  // error weights
  // NSIG, the number of significant components (the short name is a macro of <signal.h>).
  std::int32_t NSIGNIF = 1;
  History YHIST;
  float HLAST = 0.0f;  // step of the last successful step

  // The driver's own.
  std::int32_t NCUT = 0;
  std::int32_t NSTEPS = 0;      // successful steps since the start of the simulation
  std::int32_t STALLS = 0;      // successful steps in a row that left T unchanged
  float TOUTPREV = 0.0f;        // TOUT of the previous return
  float threshold = 0.0f;       // EPS * 1.0E-10: values above it are significant
  std::int32_t NSIGDRIVER = 1;  // NSIG as the core was last told it
  float nextsample = 0.0f;      // when the running averages want their next call
  // The time at which the history was last begun again because the steps could not go on
  // (the lowest float: not yet in this simulation).
  float TRESTARTED = std::numeric_limits<float>::lowest();

  // The core's own.
  std::int32_t QORD = 1;
  Table<float, maxhistory> LVEC;  // l1..l(q+1) of the current order
  Table<float, 4> TVEC;           // its error constants; TVEC(4) bounds the corrector
  float ELOW = 0.0f;
  float ESAME = 0.0f;
  float EHIGH = 0.0f;
  float ECONV = 0.0f;
  float EPSPREV = 0.0f;  // EPS and NSIG the thresholds were computed with
  std::int32_t NSIGPREV = 0;
  float L1PREV = 1.0f;
  float HLRATIO = 0.0f;
  float CONV = 1.0f;
  float GROWMAX = 1.0e4f;
  float HPREV = 0.0f;  // H at the end of the last call: the step the history is scaled to
  float TENTRY = 0.0f;
  std::int32_t QWAIT = 0;
  NewJac NEWJAC = NewJac::Evaluated;
  std::int32_t NFAIL = 0;  // error-test failures of the step under way
  std::int32_t STEPNO = 0;
  std::int32_t JACSTEP = 0;
  MethodCode METHODPREV = MethodCode::Decode(stiffmethod);

  // Work vectors of one step.
  RealVector ACC;    // correction accumulated over the corrector iterations
  StiffVector FV;    // rates
  StiffVector YTRY;  // corrected values
  RealVector DELTA;  // right-hand side and solution of the Newton system

  SparseLDU sparse;  // the Newton matrix's
};
