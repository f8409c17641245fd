#include "integrator/stiff_step.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr float guardlevel = 1.0e-5f;   // values below it may head for zero unguarded
constexpr float startgrowth = 1.0e4f;   // growth limit until the first change of the step
constexpr float failgrowth = 2.0f;      // ... after a failure
constexpr float changegrowth = 100.0f;  // ... after a successful change
constexpr float noratio = 1.0e20f;      // no step factor for this order
constexpr std::int32_t maxcorrector = 3;
constexpr std::int32_t jacobianage = 20;  // steps a Newton matrix may serve
constexpr std::int32_t lastfailure = 9;   // error-test failures in one call before giving up

// The step factors of the third to eighth error-test failure in a row.
constexpr Table<float, lastfailure - 1> failfactor = [] {
  Table<float, lastfailure - 1> f;
  f[1] = 1.0f;
  f[2] = 1.0f;
  f[3] = 1.0e-3f;
  f[4] = 1.0e-4f;
  f[5] = 1.0e-5f;
  f[6] = 1.0e-6f;
  f[7] = 1.0e-7f;
  f[8] = 1.0e-8f;
  return f;
}();

float Square(float x) {
  return x * x;
}

// The address of entry 0 of a vector, for the loops over species 1..N: Step checks once that N
// lies within every vector.
float* At(RealVector& v) {
  return v.Origin();
}
float* At(StiffVector& v) {
  return v.Origin();
}

// Calls f with the order q (1..QTOP) as a std::integral_constant, so that the loops over the
// history columns of the per-species loops below have constant bounds.
template <typename F>
void WithOrder(std::int32_t q, F f) {
  switch (q) {
    case 1:
      return f(std::integral_constant<std::int32_t, 1>{});
    case 2:
      return f(std::integral_constant<std::int32_t, 2>{});
    case 3:
      return f(std::integral_constant<std::int32_t, 3>{});
    case 4:
      return f(std::integral_constant<std::int32_t, 4>{});
    case 5:
      return f(std::integral_constant<std::int32_t, 5>{});
    default:
      throw std::logic_error("StiffStep: order outside 1..QTOP");
  }
}

// The prediction of the formula of order q: y(j) = y(j) + y(j + 1) for j from q down to j1, for
// j1 = 1..q. Species by species, so that the history of a species stays in registers; every
// value receives the same sums in the same order as column by column.
template <std::int32_t q>
void PredictOrder(History& YHIST, std::int32_t N) {
  float* y[q + 2];
  for (std::int32_t j = 1; j <= q + 1; ++j) y[j] = At(YHIST[j]);
  for (std::int32_t i = 1; i <= N; ++i) {
    float v[q + 2];
#pragma GCC unroll 6
    for (std::int32_t j = 1; j <= q + 1; ++j) v[j] = y[j][i];
#pragma GCC unroll 5
    for (std::int32_t j1 = 1; j1 <= q; ++j1) {
#pragma GCC unroll 5
      for (std::int32_t j = q; j >= j1; --j) v[j] = v[j] + v[j + 1];
    }
#pragma GCC unroll 5
    for (std::int32_t j = 1; j <= q; ++j) y[j][i] = v[j];
  }
}

// The correction of a successful step of order q: y(j) = y(j) + l(j) * ACC for j = 1..q + 1.
template <std::int32_t q>
void CorrectOrder(History& YHIST, const Table<float, maxhistory>& LVEC, RealVector& ACC,
                  std::int32_t N) {
  float* y[q + 2];
  float l[q + 2];
  for (std::int32_t j = 1; j <= q + 1; ++j) {
    y[j] = At(YHIST[j]);
    l[j] = LVEC[j];
  }
  const float* acc = At(ACC);
  for (std::int32_t i = 1; i <= N; ++i) {
    const float a = acc[i];
#pragma GCC unroll 6
    for (std::int32_t j = 1; j <= q + 1; ++j) y[j][i] = y[j][i] + l[j] * a;
  }
}

class Core {
 public:
  Core(Integrator& ig, StiffSystem& system) : g(ig), sys(system) {}

  void Step();

 private:
  enum class Outcome { Converged, Failed };

  void Start(float ratetime);
  void TakeOverChanges();
  bool ErrorTestFailed(float E);
  bool CorrectorFailed();
  void Thresholds();
  void StartHistory();
  void Derive();
  void Rescale(float r, bool lowerlimit);
  void Predict();
  void Retract();
  Outcome Correct();
  float ErrorNorm() const;
  void Success(float E);
  void Select(float E, bool success);
  void Finish();

  Integrator& g;
  StiffSystem& sys;
};

void Core::Thresholds() {
  const float s = static_cast<float>(g.NSIGNIF);
  g.ELOW = Square(g.EPS * g.TVEC[1]) * s;
  g.ESAME = Square(g.EPS * g.TVEC[2]) * s;
  g.EHIGH = Square(g.EPS * g.TVEC[3]) * s;
  g.ECONV = Square(g.EPS * g.TVEC[4]) * s;
  g.EPSPREV = g.EPS;
  g.NSIGPREV = g.NSIGNIF;
}

// The first derivative of the history from the rates at its values.
void Core::StartHistory() {
  const std::int32_t N = g.N;
  const float H = g.H;
  float* y2 = At(g.YHIST[2]);
  const float* fv = At(g.FV);
  for (std::int32_t i = 1; i <= N; ++i) y2[i] = H * fv[i];
}

void Core::Derive() {
  const OrderCoefficients& c = ordercoefficients[g.QORD];
  for (std::int32_t j = 1; j <= maxhistory; ++j) g.LVEC[j] = c.l[j];
  for (std::int32_t k = 1; k <= 3; ++k) g.TVEC[k] = c.t[k];
  g.TVEC[4] = 0.5f * g.TVEC[2] / static_cast<float>(g.QORD + 2);
  g.HLRATIO = g.HLRATIO * g.LVEC[1] / g.L1PREV;
  g.L1PREV = g.LVEC[1];
  Thresholds();
}

void Core::Rescale(float r, bool lowerlimit) {
  const float h = std::fabs(g.H);
  if (lowerlimit) r = std::max(r, g.HLOW / h);
  r = std::min(std::min(r, g.HTOP / h), g.GROWMAX);
  const std::int32_t N = g.N;
  float f = 1.0f;
  for (std::int32_t j = 2; j <= g.QORD + 1; ++j) {
    f = f * r;
    float* y = At(g.YHIST[j]);
    for (std::int32_t i = 1; i <= N; ++i) y[i] = y[i] * f;
  }
  g.H = g.H * r;
  g.HLRATIO = g.HLRATIO * r;
  g.QWAIT = g.QORD + 2;
}

void Core::Predict() {
  WithOrder(g.QORD, [this](auto q) { PredictOrder<decltype(q)::value>(g.YHIST, g.N); });
}

void Core::Retract() {
  g.T = g.TENTRY;
  const std::int32_t q = g.QORD;
  const std::int32_t N = g.N;
  for (std::int32_t j1 = 1; j1 <= q; ++j1) {
    for (std::int32_t j = q; j >= j1; --j) {
      float* y = At(g.YHIST[j]);
      const float* next = At(g.YHIST[j + 1]);
      for (std::int32_t i = 1; i <= N; ++i) y[i] = y[i] - next[i];
    }
  }
}

// The corrector on the predicted history. A failure to converge with a Newton matrix from an
// earlier step is retried once with a fresh one from the same prediction.
Core::Outcome Core::Correct() {
  const std::int32_t N = g.N;
  const float* y1 = At(g.YHIST[1]);
  const float* y2 = At(g.YHIST[2]);
  float* acc = At(g.ACC);
  const float* fv = At(g.FV);
  float* delta = At(g.DELTA);
  const float* ywt = At(g.YWT);
  float* ytry = At(g.YTRY);
  for (;;) {
    for (std::int32_t i = 1; i <= N; ++i) {
      // A value that is not negligible and would cross zero within two such steps: the step is
      // too long for it, whatever the error test would say.
      if (y1[i] >= guardlevel && -2.0f * y2[i] > y1[i]) return Outcome::Failed;
      acc[i] = 0.0f;
    }
    std::int32_t m = 0;
    sys.Rates(N, g.T, g.YHIST[1], g.FV, g.TENTRY);
    ++g.counts.rates;
    if (g.NEWJAC == NewJac::Evaluate) {
      g.NEWJAC = NewJac::Evaluated;
      g.HLRATIO = 1.0f;
      g.JACSTEP = g.STEPNO;
      sys.NewtonMatrix(g.YHIST[1], g.H, g.LVEC[1], g.sparse.Values());
      ++g.counts.factors;
      if (g.sparse.Factor() != 0) return Outcome::Failed;
    }
    float Dprev = 0.0f;
    for (;;) {
      const float H = g.H;
      for (std::int32_t i = 1; i <= N; ++i) delta[i] = H * fv[i] - (y2[i] + acc[i]);
      g.sparse.Solve(g.DELTA);
      ++g.counts.solves;
      const float l1 = g.LVEC[1];
      float D = 0.0f;
      for (std::int32_t i = 1; i <= N; ++i) {
        acc[i] = acc[i] + delta[i];
        D = D + Square(delta[i] / ywt[i]);
        ytry[i] = y1[i] + l1 * acc[i];
      }
      if (m > 0) g.CONV = std::max(0.9f * g.CONV, D / Dprev);
      if (D * std::min(1.0f, 2.0f * g.CONV) <= g.ECONV) return Outcome::Converged;
      Dprev = D;
      ++m;
      if (m == maxcorrector) break;
      sys.Rates(N, g.T, g.YTRY, g.FV, g.TENTRY);
      ++g.counts.rates;
    }
    if (g.NEWJAC != NewJac::Stale) return Outcome::Failed;
    g.NEWJAC = NewJac::Evaluate;
  }
}

float Core::ErrorNorm() const {
  const std::int32_t N = g.N;
  const float* acc = At(g.ACC);
  const float* ywt = At(g.YWT);
  float E = 0.0f;
  for (std::int32_t i = 1; i <= N; ++i) E = E + Square(acc[i] / ywt[i]);
  return E;
}

void Core::Success(float E) {
  g.KFLAG = Kflag::Success;
  ++g.STEPNO;
  ++g.counts.steps;
  g.HLAST = g.H;
  const std::int32_t N = g.N;
  WithOrder(g.QORD,
            [this, N](auto q) { CorrectOrder<decltype(q)::value>(g.YHIST, g.LVEC, g.ACC, N); });
  if (g.QWAIT == 1) {
    Select(E, true);
    return;
  }
  --g.QWAIT;
  // The correction of the step before a selection tells the selection how the next higher
  // derivative behaves.
  if (g.QWAIT == 1 && g.QORD < QTOP) {
    float* y = At(g.YHIST[maxhistory]);
    const float* acc = At(g.ACC);
    std::copy(acc + 1, acc + N + 1, y + 1);
  }
  Finish();
}

// The order (one up, one down or the same) whose formula promises the longest next step, and
// that step. After a failure the factor is always applied and no higher order is considered.
void Core::Select(float E, bool success) {
  const std::int32_t q = g.QORD;
  const std::int32_t N = g.N;
  const float* acc = At(g.ACC);
  const float* ywt = At(g.YWT);
  float pplus = noratio;
  if (success && q < QTOP) {
    const float* y = At(g.YHIST[maxhistory]);
    float D = 0.0f;
    for (std::int32_t i = 1; i <= N; ++i) D = D + Square((acc[i] - y[i]) / ywt[i]);
    pplus = std::pow(D / g.EHIGH, 0.5f / static_cast<float>(q + 2)) * 1.4f + 1.4e-6f;
  }
  const float psame = std::pow(E / g.ESAME, 0.5f / static_cast<float>(q + 1)) * 1.2f + 1.2e-6f;
  float pminus = noratio;
  if (q > 1) {
    const float* y = At(g.YHIST[q + 1]);
    float D = 0.0f;
    for (std::int32_t i = 1; i <= N; ++i) D = D + Square(y[i] / ywt[i]);
    pminus = std::pow(D / g.ELOW, 0.5f / static_cast<float>(q)) * 1.3f + 1.3e-6f;
  }

  enum class Choice { Down, Same, Up };
  Choice choice;
  if (psame > pplus) {
    choice = pplus >= pminus ? Choice::Down : Choice::Up;
  } else {
    choice = psame > pminus ? Choice::Down : Choice::Same;
  }
  // Only an overflowing norm could ask for an order outside 1..5; it keeps the order.
  if ((choice == Choice::Down && q == 1) || (choice == Choice::Up && q == QTOP)) {
    choice = Choice::Same;
  }
  const float r = choice == Choice::Down ? 1.0f / pminus
                  : choice == Choice::Up ? 1.0f / pplus
                                         : 1.0f / psame;

  if (success && r < 1.1f) {
    g.QWAIT = 10;
    Finish();
    return;
  }
  if (choice == Choice::Up) {
    float* y = At(g.YHIST[q + 2]);
    const float l = g.LVEC[q + 1];
    const float order = static_cast<float>(q + 1);
    for (std::int32_t i = 1; i <= N; ++i) y[i] = acc[i] * l / order;
    g.QORD = q + 1;
    Derive();
  } else if (choice == Choice::Down) {
    g.QORD = q - 1;
    Derive();
  }
  Rescale(r, true);
  if (success) {
    g.GROWMAX = changegrowth;
    Finish();
  }
}

void Core::Finish() {
  g.HPREV = g.H;
  g.RESTART = Restart::Continue;
}

// The start of a simulation: order 1 from the rates at the initial values, taken at ratetime.
void Core::Start(float ratetime) {
  sys.Rates(g.N, ratetime, g.YHIST[1], g.FV, g.TENTRY);
  ++g.counts.rates;
  StartHistory();
  g.QORD = 1;
  g.QWAIT = 3;
  g.GROWMAX = startgrowth;
  g.HLRATIO = 0.0f;  // so that the first attempt evaluates the Newton matrix
  g.CONV = 1.0f;
  g.HPREV = g.H;
  g.METHODPREV = g.method;
  g.STEPNO = 0;
  g.JACSTEP = 0;
  Derive();
}

// What the driver changed is taken over: the method, the thresholds of a new EPS or NSIG, and
// a new H, to which the history is rescaled.
void Core::TakeOverChanges() {
  bool derived = false;
  if (g.method != g.METHODPREV) {
    const bool kindchanged = g.method.iteration != g.METHODPREV.iteration;
    const bool methodchanged = g.method.formulas != g.METHODPREV.formulas;
    g.METHODPREV = g.method;
    // Any iteration kind is integrated with the Newton iteration: no other is provided.
    if (kindchanged) g.NEWJAC = NewJac::Evaluate;
    if (methodchanged) {
      g.QWAIT = g.QORD + 2;
      Derive();
      derived = true;
    }
  }
  if (!derived && (g.EPS != g.EPSPREV || g.NSIGNIF != g.NSIGPREV)) Thresholds();
  if (g.H != g.HPREV) {
    const float r = g.H / g.HPREV;
    g.H = g.HPREV;
    Rescale(r, false);
  }
}

// After a failed error test with norm E: false when the step is to be attempted again, true
// when the call ends with a KFLAG of failure.
bool Core::ErrorTestFailed(float E) {
  ++g.NFAIL;
  Retract();
  g.GROWMAX = failgrowth;
  if (std::fabs(g.H) <= g.HLOW * 1.00001f) {
    g.KFLAG = Kflag::ErrorTestAtHlow;
    Finish();
    return true;
  }
  if (g.NFAIL <= 2) {
    Select(E, false);
    return false;
  }
  if (g.NFAIL == lastfailure) {
    g.KFLAG = Kflag::ErrorTooSmall;
    Finish();
    return true;
  }
  // Repeated failures: the history no longer describes the solution, so the step starts
  // again at order 1 from the rates at the step's start.
  const float r = std::max(g.HLOW / std::fabs(g.H), failfactor[g.NFAIL]);
  g.H = g.H * r;
  sys.Rates(g.N, g.T, g.YHIST[1], g.FV, g.TENTRY);
  ++g.counts.rates;
  StartHistory();
  g.NEWJAC = NewJac::Evaluate;
  g.QWAIT = 10;
  if (g.QORD > 1) {
    g.QORD = 1;
    Derive();
  }
  return false;
}

// After the positivity guard, a zero pivot, or a corrector that failed with a fresh matrix:
// false when the step is to be attempted again with a quarter of its length, true when the
// call ends at HLOW.
bool Core::CorrectorFailed() {
  Retract();
  g.GROWMAX = failgrowth;
  if (std::fabs(g.H) <= g.HLOW * 1.00001f) {
    g.KFLAG = Kflag::CorrectorAtHlow;
    Finish();
    return true;
  }
  Rescale(0.25f, true);
  return false;
}

void Core::Step() {
  if (g.N < 0 || g.N > maxequations) {
    throw std::out_of_range("StiffStep: N outside 0..maxequations");
  }
  g.KFLAG = Kflag::Success;
  g.NFAIL = 0;
  g.TENTRY = g.T;
  if (g.RESTART == Restart::Start) {
    Start(g.T);
  } else if (g.RESTART == Restart::Again) {
    // A source that switches on within the step (the rise of the mixing height brings air from
    // aloft) is known to the history only from the rates at the step's end.
    Start(g.T + g.H);
  } else if (g.RESTART == Restart::Changed) {
    TakeOverChanges();
  }

  for (;;) {
    if (std::fabs(g.HLRATIO - 1.0f) > 0.3f || g.STEPNO >= g.JACSTEP + jacobianage) {
      g.NEWJAC = NewJac::Evaluate;
    }
    g.T = g.T + g.H;
    Predict();
    if (Correct() == Outcome::Converged) {
      g.NEWJAC = NewJac::Stale;
      const float E = ErrorNorm();
      // A norm that is not a number fails the test as well.
      if (E <= g.ESAME) {
        Success(E);
        return;
      }
      if (ErrorTestFailed(E)) return;
    } else if (CorrectorFailed()) {
      return;
    }
  }
}

}  // namespace

void StiffStep(Integrator& ig, StiffSystem& system) {
  Core(ig, system).Step();
}
