#pragma once
// A reaction table built from a list of reactions, for the tests of what the chemistry derives
// from one: nspecies species (named S1, S2, ...) and the third body M appended last, the table
// prepared as for a simulation, and the rate constants a simulation would hold for it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/table.h"
#include "mechanism/mechanism.h"

namespace reactiontable {

struct Reaction {
  std::vector<int> reactants;                   // species numbers, at most 3
  std::vector<std::pair<float, int>> products;  // coefficient and species
  float rk = 0.0f;
};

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
  }
  m->nreact = r;
  return m;
}

inline Table<float, maxreactnum> MakeRateConstants(const std::vector<Reaction>& rs) {
  Table<float, maxreactnum> rk;
  rk.Fill(0.0f);
  int r = 0;
  for (const Reaction& x : rs) rk[++r] = x.rk;
  return rk;
}

}  // namespace reactiontable
