#pragma once
// Small systems for the stiff integrator: a reaction table built from a list of reactions, and
// a StiffSystem whose rates are that table's chemistry plus a fixed dilution and per-species
// deposition, so the analytic Newton matrix is the true one.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/program_stop.h"
#include "common/text_out.h"
#include "integrator/drive_stiff.h"
#include "integrator/integrator.h"
#include "integrator/jac_pattern.h"
#include "integrator/sparse_ldu.h"
#include "integrator/stiff_system.h"
#include "mechanism/mechanism.h"

namespace stifftest {

struct Reaction {
  std::vector<int> reactants;                   // species numbers, at most 3
  std::vector<std::pair<float, int>> products;  // coefficient and species
  float rk = 0.0f;
};

// A mechanism of nspecies species (named S1, S2, ...) and the third body M appended last, with
// the reaction table prepared as for a simulation.
inline std::unique_ptr<Mechanism> MakeMechanism(int nspecies, const std::vector<Reaction>& rs) {
  auto m = std::make_unique<Mechanism>();
  for (int i = 1; i <= nspecies; ++i) m->spname[i] = SpeciesName("S" + std::to_string(i));
  m->spname[nspecies + 1] = SpeciesName("M");
  m->nspecies = nspecies + 1;
  int r = 0;
  for (const Reaction& x : rs) {
    ++r;
    int s = 1;
    for (int sp : x.reactants) m->rxnspec[r][s++] = static_cast<std::int16_t>(sp);
    if (x.reactants.empty()) m->rxnspec[r][1] = noreactant;
    int p = 1;
    for (auto [coef, sp] : x.products) {
      m->rxnspec[r][maxreactants + p] = static_cast<std::int16_t>(sp);
      m->prodcoef[r][p] = coef;
      ++p;
    }
    m->rxnorder[r] = 2;
    if (m->rxnspec[r][2] == 0) m->rxnorder[r] = 1;
    if (m->rxnspec[r][3] != 0) m->rxnorder[r] = 3;
    m->rk[r] = x.rk;
  }
  m->nreact = r;
  return m;
}

// The chemistry of the table, dilution D of every species and deposition K(i) of each.
class TableSystem : public StiffSystem {
 public:
  explicit TableSystem(const Mechanism& m) : mech(m) {}

  void Rates(std::int32_t n, float t, StiffVector& y, StiffVector& dydt, float t0) override {
    ++ratecalls;
    for (std::int32_t i = 1; i <= n; ++i) dydt[i] = -y[i] * D - y[i] * K[i];
    for (std::int32_t r = 1; r <= mech.nreact; ++r) {
      const auto& slot = mech.rxnspec[r];
      if (slot[1] == 0) continue;
      float rate = 1.0f;
      for (int s = 1; s <= mech.rxnorder[r]; ++s) {
        if (slot[s] != 0 && slot[s] != noreactant) rate *= y[slot[s]];
      }
      rate *= mech.rk[r];
      for (int s = 1; s <= mech.rxnorder[r]; ++s) {
        if (slot[s] == 0) break;
        if (slot[s] != noreactant) dydt[slot[s]] -= rate;
      }
      for (int s = firstproductslot; s <= maxrxnslots; ++s) {
        if (slot[s] == 0) break;
        dydt[slot[s]] += mech.prodcoef[r][s - maxreactants] * rate;
      }
    }
    Extra(n, t, y, dydt, t0);
  }
  float DilutionRate() const override { return D; }
  float DepositionRate(std::int32_t i) const override { return K[i]; }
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

  const Mechanism& mech;
  float D = 0.0f;
  StiffVector K;
  long ratecalls = 0;
  float sampleevery = 1.0e30f;  // when the averages want their next call, after the last one
  std::vector<float> starts;    // times of the averages' start calls
  std::vector<float> samples;   // times of their later calls
  std::vector<float> steps;     // times of the steps taken
  int watch = 0;                // a species whose value after every step is kept
  std::vector<float> watched;
};

// The integrator with the pattern of the mechanism and the sparse set-up made, as DriveStiff
// leaves them at INDEX 1.
inline void SetUpPattern(Integrator& ig, const Mechanism& m, TextOut& report) {
  BuildJacPattern(report, m, ig.sparse);
  const std::int32_t N = m.nspecies - 1;
  if (SetUpSparse(report, ig.sparse, N) != SparseSetUp::Done) throw ProgramStop("set-up");
  ig.sparseready = true;
  ig.sparseN = N;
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
