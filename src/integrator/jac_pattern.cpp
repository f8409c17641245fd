#include "integrator/jac_pattern.h"

#include <cstdint>
#include <utility>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "integrator/newton_matrix.h"

namespace {

constexpr Format kInsufficientStorage(R"(//" INSUFFICIENT WORKING STORAGE IN IW2 OR W2"//)");

// Row i in column j, unless it is there already; later columns move up by one entry.
void AddEntry(TextOut& report, SparseWork& s, std::int32_t N, std::int32_t i, std::int32_t j) {
  const std::int32_t end = s.IA[j + 1];
  for (std::int32_t p = s.IA[j]; p < end; ++p) {
    if (s.JA[p] == i) return;
  }
  const std::int32_t nnz = s.IA[N + 1] - 1;
  // Rejected before anything moves, so JA is never written past its end.
  if (nnz == maxjacentries) InsufficientStorage(report);
  for (std::int32_t p = nnz; p >= end; --p) s.JA[p + 1] = s.JA[p];
  s.JA[end] = i;
  for (std::int32_t c = j + 1; c <= N + 1; ++c) ++s.IA[c];
}

}  // namespace

void InsufficientStorage(TextOut& report) {
  Write(report, kInsufficientStorage);
  throw ProgramStop(" Mechanism too large for the integrator's sparse storage (IW2 and W2)");
}

void BuildJacPattern(TextOut& report, const Mechanism& mech, SparseWork& s) {
  const std::int32_t N = mech.nspecies > 0 ? mech.nspecies - 1 : 0;
  if (N > maxequations) InsufficientStorage(report);
  for (std::int32_t j = 1; j <= N + 1; ++j) s.IA[j] = 1;

  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const auto& slot = mech.rxnspec[r];
    if (slot[1] == 0 || slot[1] == noreactant) continue;
    const std::int32_t k = mech.rxnorder[r];
    for (std::int32_t p = 1; p <= k; ++p) {
      const std::int32_t j = slot[p];
      if (j == 0) continue;
      for (std::int32_t q = 1; q <= k; ++q) {
        if (slot[q] != 0) AddEntry(report, s, N, slot[q], j);
      }
      for (std::int32_t q = firstproductslot; q <= maxrxnslots; ++q) {
        if (slot[q] == 0) break;
        if (slot[q] > 0) AddEntry(report, s, N, slot[q], j);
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
    if (s.IA[j] == s.IA[j + 1]) AddEntry(report, s, N, j, j);
  }
  BuildNewtonPlan(mech, s);
}
