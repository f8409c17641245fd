#include "chemistry/newton_matrix.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "chemistry/compiled_chemistry.h"

namespace {

// Row i in column j, unless it is there already; later columns move up by one entry.
void AddEntry(JacobianPattern& s, std::int32_t i, std::int32_t j) {
  const std::int32_t N = s.N;
  const std::int32_t end = s.IA[j + 1];
  for (std::int32_t p = s.IA[j]; p < end; ++p) {
    if (s.JA[p] == i) return;
  }
  const std::int32_t nnz = s.IA[N + 1] - 1;
  if (nnz == maxpatternentries) throw std::logic_error("Jacobian pattern: more entries than pairs");
  for (std::int32_t p = nnz; p >= end; --p) s.JA[p + 1] = s.JA[p];
  s.JA[end] = i;
  for (std::int32_t c = j + 1; c <= N + 1; ++c) ++s.IA[c];
}

void BuildPattern(const Mechanism& mech, JacobianPattern& s) {
  const std::int32_t N = mech.nspecies > 0 ? mech.nspecies - 1 : 0;
  if (N > maxspecies) throw std::logic_error("Jacobian pattern: more species than the table");
  s.N = N;
  for (std::int32_t j = 1; j <= N + 1; ++j) s.IA[j] = 1;

  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    const std::int32_t k = mech.rxnorder[r];
    for (std::int32_t p = 1; p <= k; ++p) {
      const std::int32_t j = slot[p];
      if (j == 0) continue;
      for (std::int32_t q = 1; q <= k; ++q) {
        if (slot[q] != 0) AddEntry(s, slot[q], j);
      }
      for (std::int32_t q = firstproductslot; q <= maxrxnslots; ++q) {
        if (slot[q] == 0) break;
        if (slot[q] > 0) AddEntry(s, slot[q], j);
      }
    }
  }

  for (std::int32_t j = 1; j <= N; ++j) {
    const std::int32_t first = s.IA[j];
    const std::int32_t last = s.IA[j + 1] - 1;
    for (std::int32_t pass = first; pass <= last; ++pass) {
      for (std::int32_t p = first; p < last; ++p) {
        if (s.JA[p] > s.JA[p + 1]) std::swap(s.JA[p], s.JA[p + 1]);
      }
    }
  }

  // A species that is no reactant keeps a column of its own diagonal, so that the matrix has a
  // pivot for it.
  for (std::int32_t j = 1; j <= N; ++j) {
    if (s.IA[j] == s.IA[j + 1]) AddEntry(s, j, j);
  }
}

// The position of (row i, column j) in the pattern.
std::int32_t Entry(const JacobianPattern& s, std::int32_t i, std::int32_t j) {
  for (std::int32_t p = s.IA[j]; p < s.IA[j + 1]; ++p) {
    if (s.JA[p] == i) return p;
  }
  throw std::logic_error("Newton matrix entry outside the Jacobian pattern");
}

// Calls term(position, partial rate, coefficient) for every term of the Newton matrix in the
// order the assembly applies them: reaction by reaction, and within a reaction the
// reactant-by-reactant terms before the product-by-reactant ones. The partial rates are
// numbered as in NewtonPlan::reactant, m counting the reactions with reactants.
template <typename F>
void ForEachTerm(const Mechanism& mech, const JacobianPattern& s, F term) {
  std::int32_t m = 0;
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    const std::int32_t base = maxreactants * m;
    ++m;
    const std::int32_t k = mech.rxnorder[r];
    for (std::int32_t a = 1; a <= k; ++a) {
      if (slot[a] == 0) continue;
      for (std::int32_t b = 1; b <= k; ++b) {
        if (slot[b] != 0) term(Entry(s, slot[a], slot[b]), base + b, -1.0f);
      }
    }
    for (std::int32_t a = 1; a <= k; ++a) {
      if (slot[a] == 0) continue;
      for (std::int32_t q = firstproductslot; q <= maxrxnslots; ++q) {
        if (slot[q] == 0) break;
        if (slot[q] < 0) continue;
        term(Entry(s, slot[q], slot[a]), base + a, mech.prodcoef[r][q - maxreactants]);
      }
    }
  }
}

// Where every reaction's terms go in the pattern, with the product coefficients of the
// reaction table.
void BuildPlan(const Mechanism& mech, const JacobianPattern& s, NewtonPlan& plan) {
  const std::int32_t N = s.N;
  const std::int32_t nnz = s.Entries();
  // No pattern matches the plan until it is complete.
  plan.N = -1;
  plan.nnz = -1;
  plan.nreact = 0;

  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    const std::int32_t m = ++plan.nreact;
    plan.reaction[m] = static_cast<std::int16_t>(r);
    for (std::int32_t a = 1; a <= maxreactants; ++a) {
      const std::int32_t sp = slot[a];
      if (sp < 0 || sp > N) throw std::logic_error("Newton matrix: a reactant outside 1..N");
      plan.reactant[maxreactants * (m - 1) + a] =
          static_cast<std::int16_t>(sp == 0 ? emptyslot : sp);
    }
  }

  // The terms by entry, each entry's in the order they come: counted, then placed.
  for (std::int32_t p = 1; p <= nnz + 1; ++p) plan.termptr[p] = 0;
  std::int32_t nterms = 0;
  ForEachTerm(mech, s, [&](std::int32_t p, std::int32_t, float) {
    ++plan.termptr[p];
    ++nterms;
  });
  if (nterms > maxnewtonterms) throw std::logic_error("Newton matrix: more terms than planned");
  std::int32_t start = 1;
  for (std::int32_t p = 1; p <= nnz + 1; ++p) {
    const std::int32_t count = plan.termptr[p];
    plan.termptr[p] = start;
    start += count;
  }
  // termptr(p) is the next free place of entry p while the terms are placed, and then the start
  // of entry p + 1.
  ForEachTerm(mech, s, [&](std::int32_t p, std::int32_t rate, float coef) {
    const std::int32_t t = plan.termptr[p]++;
    plan.termrate[t] = static_cast<std::int16_t>(rate);
    plan.termcoef[t] = coef;
  });
  for (std::int32_t p = nnz + 1; p >= 2; --p) plan.termptr[p] = plan.termptr[p - 1];
  plan.termptr[1] = 1;

  for (std::int32_t j = 1; j <= N; ++j) {
    plan.diagonal[j] = 0;
    for (std::int32_t p = s.IA[j]; p < s.IA[j + 1]; ++p) {
      if (s.JA[p] == j) plan.diagonal[j] = p;
    }
  }
  plan.N = N;
  plan.nnz = nnz;
}

}  // namespace

void BuildJacPattern(const Mechanism& mech, NewtonAssembly& a) {
  a.compiled = nullptr;
  BuildPattern(mech, a.pattern);
  BuildPlan(mech, a.pattern, a.plan);
}

void BuildNewtonMatrix(NewtonAssembly& a, const Table<float, maxreactnum>& rkt,
                       const SpeciesVector& y, float H, float l1, float D,
                       const Table<float, maxspname>& K, std::span<float> values) {
  NewtonPlan& plan = a.plan;
  const std::int32_t N = a.pattern.N;
  const std::int32_t nnz = a.pattern.Entries();
  if (N != plan.N || nnz != plan.nnz) {
    throw std::logic_error("Newton matrix: the assembly plan is not of this pattern");
  }
  if (values.size() != static_cast<std::size_t>(nnz)) {
    throw std::out_of_range("Newton matrix: the values are not of the pattern's entries");
  }
  if (a.compiled != nullptr) {
    a.compiled->assemble(rkt.Origin(), y.Origin(), -H * l1, D, K.Origin(), values.data());
    return;
  }
  // The plan's numbers were checked as it was made: reactions in 1..nreact, species in 1..N or
  // emptyslot, partial rates in 1..3 * nreact and positions in 1..NNZ.
  float* conc = plan.conc.Origin();
  const float* yy = y.Origin();
  std::copy(yy + 1, yy + N + 1, conc + 1);
  conc[emptyslot] = 1.0f;

  // The partial rate of each reaction by the concentration of each reactant: the product of the
  // other two slots, so that X + X gives rk * y(X) for either slot.
  const float* rk = rkt.Origin();
  const std::int16_t* reaction = plan.reaction.Origin();
  const std::int16_t* reactant = plan.reactant.Origin();
  float* g = plan.rates.Origin();
  for (std::int32_t m = 1; m <= plan.nreact; ++m) {
    const std::int16_t* slot = reactant + maxreactants * (m - 1);
    const float c1 = conc[slot[1]];
    const float c2 = conc[slot[2]];
    const float c3 = conc[slot[3]];
    const float k = rk[reaction[m]];
    float* gm = g + maxreactants * (m - 1);
    gm[1] = k * c2 * c3;
    gm[2] = k * c3 * c1;
    gm[3] = k * c1 * c2;
  }

  // Every entry sums its terms from 0 in the order of the reaction table, then takes the step.
  const float w = -H * l1;
  const std::int32_t* termptr = plan.termptr.Origin();
  const std::int16_t* termrate = plan.termrate.Origin();
  const float* termcoef = plan.termcoef.Origin();
  float* v = values.data();  // entry p at v[p - 1]
  for (std::int32_t p = 1; p <= nnz; ++p) {
    float sum = 0.0f;
    for (std::int32_t t = termptr[p]; t < termptr[p + 1]; ++t) {
      sum = sum + termcoef[t] * g[termrate[t]];
    }
    v[p - 1] = w * sum;
  }
  const float* k = K.Origin();
  for (std::int32_t j = 1; j <= N; ++j) {
    const std::int32_t p = plan.diagonal[j];
    if (p != 0) v[p - 1] = v[p - 1] - w * D - w * k[j] + 1.0f;
  }
}
