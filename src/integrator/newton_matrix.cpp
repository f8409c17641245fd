/*
 * Turns the reaction table into the values of the corrector's sparse matrix in two stages. The
 * plan looks up, once per pattern, where each reaction's loss and production terms land and keeps
 * those positions in s.entries. The assembly then runs over the same reactions and adds the
 * current partial rates into W2 through the stored positions, with no search. The plan must
 * therefore come from the same table and pattern as the assembly.
 */
#include "integrator/newton_matrix.h"

#include <stdexcept>

namespace {

// The position of (row i, column j) in the pattern.
std::int32_t Entry(const SparseWork& s, std::int32_t i, std::int32_t j) {
  for (std::int32_t p = s.IA[j]; p < s.IA[j + 1]; ++p) {
    if (s.JA[p] == i) return p;
  }
  throw std::logic_error("Newton matrix entry outside the Jacobian pattern");
}

}  // namespace

void BuildNewtonPlan(const Mechanism& mech, SparseWork& s) {
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    ReactionEntries& e = s.entries[r];
    // Reset before the skip below, so a reaction that is passed over keeps no terms from an
    // earlier table.
    e = ReactionEntries{};
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    const std::int32_t k = mech.rxnorder[r];
    for (std::int32_t a = 1; a <= k; ++a) {
      if (slot[a] == 0) continue;
      for (std::int32_t b = 1; b <= k; ++b) {
        if (slot[b] == 0) continue;
        // Row a loses at the rate's slope in reactant b. For X + X all four pairs share one
        // diagonal entry: with rk = 2 and y(X) = 3 each subtracts 6, giving -24, the slope of -2 *
        // rk * y * y.
        e.pairpos[e.npair] = static_cast<std::int16_t>(Entry(s, slot[a], slot[b]));
        e.pairslot[e.npair] = static_cast<std::int8_t>(b);
        ++e.npair;
      }
    }
    for (std::int32_t a = 1; a <= k; ++a) {
      if (slot[a] == 0) continue;
      for (std::int32_t q = firstproductslot; q <= maxrxnslots; ++q) {
        if (slot[q] == 0) break;
        if (slot[q] < 0) continue;
        e.prodpos[e.nprod] = static_cast<std::int16_t>(Entry(s, slot[q], slot[a]));
        e.prodslot[e.nprod] = static_cast<std::int8_t>(a);
        e.prodnum[e.nprod] = static_cast<std::int8_t>(q - maxreactants);
        ++e.nprod;
      }
    }
  }
}

void BuildNewtonMatrix(const Mechanism& mech, const StiffSystem& system, const StiffVector& y,
                       float H, float l1, std::int32_t N, SparseWork& s) {
  const std::int32_t nnz = s.IA[N + 1] - 1;
  for (std::int32_t p = 1; p <= nnz; ++p) s.W2[p] = 0.0f;

  // The positions were found in the pattern (BuildNewtonPlan), so they lie in 1..NNZ.
  float* values = s.W2.Origin();
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    float c[maxreactants + 1];
    // An empty slot counts as 1 and so drops out of the products.
    for (std::int32_t a = 1; a <= maxreactants; ++a) c[a] = slot[a] != 0 ? y[slot[a]] : 1.0f;
    // The partial rate of the reaction by the concentration of each reactant: the product of
    // the other two slots, so that X + X gives rk * y(X) for either slot.
    float g[maxreactants + 1];
    const float rk = mech.rk[r];
    g[1] = rk * c[2] * c[3];
    g[2] = rk * c[3] * c[1];
    g[3] = rk * c[1] * c[2];

    const ReactionEntries& e = s.entries[r];
    for (std::int32_t m = 0; m < e.npair; ++m) values[e.pairpos[m]] -= g[e.pairslot[m]];
    const auto& coef = mech.prodcoef[r];
    for (std::int32_t m = 0; m < e.nprod; ++m) {
      values[e.prodpos[m]] += coef[e.prodnum[m]] * g[e.prodslot[m]];
    }
  }

  const float w = -H * l1;
  const float D = system.DilutionRate();
  for (std::int32_t j = 1; j <= N; ++j) {
    for (std::int32_t p = s.IA[j]; p < s.IA[j + 1]; ++p) {
      s.W2[p] = w * s.W2[p];
      // Only the diagonal takes the loss rates and the identity. With H * l1 = 0.5, a chemistry
      // term of -4 and D and K of 0.1 each, it becomes 2 + 0.05 + 0.05 + 1 = 3.1.
      if (s.JA[p] == j) s.W2[p] = s.W2[p] - w * D - w * system.DepositionRate(j) + 1.0f;
    }
  }
}
