#pragma once
// Small systems for the stiff integrator: mass-action kinetics written as a list of reactions
// among n species, plus a fixed dilution and per-species deposition, with the analytic Newton
// matrix of those rates and its pattern, so the integrator meets them as it meets any problem.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/program_stop.h"
#include "integrator/integrator.h"
#include "integrator/stiff_system.h"

namespace stifftest {

struct Reaction {
  std::vector<int> reactants;                   // species numbers, at most 3
  std::vector<std::pair<float, int>> products;  // coefficient and species
  float rk = 0.0f;
};

// The rates of the reactions, dilution D of every species and deposition K(i) of each.
class TableSystem : public StiffSystem {
 public:
  TableSystem(std::vector<Reaction> reactions, int n) : N(n), reactions(std::move(reactions)) {
    // Column j: the reactants and products of the reactions that species j is a reactant of;
    // a column no reaction touches holds its diagonal.
    IA.push_back(1);
    for (int j = 1; j <= N; ++j) {
      std::vector<int> rows;
      for (const Reaction& r : this->reactions) {
        if (std::find(r.reactants.begin(), r.reactants.end(), j) == r.reactants.end()) continue;
        for (int sp : r.reactants) rows.push_back(sp);
        for (auto [coef, sp] : r.products) rows.push_back(sp);
      }
      if (rows.empty()) rows.push_back(j);
      std::sort(rows.begin(), rows.end());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
      JA.insert(JA.end(), rows.begin(), rows.end());
      IA.push_back(static_cast<int>(JA.size()) + 1);
    }
  }

  void Rates(std::int32_t n, float t, StiffVector& y, StiffVector& dydt, float t0) override {
    ++ratecalls;
    for (std::int32_t i = 1; i <= n; ++i) dydt[i] = -y[i] * D - y[i] * K[i];
    for (const Reaction& r : reactions) {
      float rate = 1.0f;
      for (int sp : r.reactants) rate *= y[sp];
      rate *= r.rk;
      for (int sp : r.reactants) dydt[sp] -= rate;
      for (auto [coef, sp] : r.products) dydt[sp] += coef * rate;
    }
    Extra(n, t, y, dydt, t0);
  }
  SparsePattern Pattern() const override { return {N, IA, JA}; }
  void NewtonMatrix(const StiffVector& y, float H, float l1, std::span<float> values) override {
    ++newtoncalls;
    // J by the concentration of each reactant: the rate with that reactant's factor left out.
    std::vector<std::vector<float>> J(N + 1, std::vector<float>(N + 1, 0.0f));
    for (const Reaction& r : reactions) {
      for (std::size_t b = 0; b < r.reactants.size(); ++b) {
        float g = r.rk;
        for (std::size_t c = 0; c < r.reactants.size(); ++c) {
          if (c != b) g *= y[r.reactants[c]];
        }
        const int j = r.reactants[b];
        for (int sp : r.reactants) J[sp][j] -= g;
        for (auto [coef, sp] : r.products) J[sp][j] += coef * g;
      }
    }
    const float w = -H * l1;
    for (int j = 1; j <= N; ++j) {
      for (int p = IA[j - 1]; p < IA[j]; ++p) {
        const int i = JA[p - 1];
        float v = w * J[i][j];
        if (i == j) v = v - w * D - w * K[i] + 1.0f;
        values[p - 1] = v;
      }
    }
  }
  float TrackAverages(const Integrator& ig, bool start) override {
    if (start) {
      starts.push_back(ig.T);
    } else {
      samples.push_back(ig.T);
    }
    return ig.T + sampleevery;
  }
  void StepTaken(float T, const StiffVector& Y) override {
    steps.push_back(T);
    if (watch > 0) watched.push_back(Y[watch]);
  }

  // Terms a test adds to the rates.
  virtual void Extra(std::int32_t, float, StiffVector&, StiffVector&, float) {}

  const int N;
  const std::vector<Reaction> reactions;
  std::vector<std::int32_t> IA, JA;  // the pattern, which a test may break
  float D = 0.0f;
  StiffVector K;
  long ratecalls = 0;
  long newtoncalls = 0;
  float sampleevery = 1.0e30f;  // when the averages want their next call, after the last one
  std::vector<float> starts;    // times of the averages' start calls
  std::vector<float> samples;   // times of their later calls
  std::vector<float> steps;     // times of the steps taken
  int watch = 0;                // a species whose value after every step is kept
  std::vector<float> watched;
};

// The integrator with its sparse solver set up for the system, as DriveStiff leaves it at
// INDEX 1.
inline void SetUpSolver(Integrator& ig, const StiffSystem& sys) {
  if (ig.sparse.SetUp(sys.Pattern()).status != SparseSetUp::Done) throw ProgramStop("set-up");
}

// Runs a step that is expected to stop the program; gives whether it did.
template <typename F>
bool Stops(F step) {
  try {
    step();
  } catch (const ProgramStop&) {
    return true;
  }
  return false;
}

// Runs a step that is expected to stop the program; gives the stop text, or kNoStop when the
// step returns.
inline constexpr const char* kNoStop = "(no stop)";
template <typename F>
std::string StopText(F step) {
  try {
    step();
  } catch (const ProgramStop& stop) {
    return std::string(stop.StopText());
  }
  return kNoStop;
}

}  // namespace stifftest
