#pragma once
// The minimum-degree ordering of the Newton matrix, made once per mechanism: it decides the fill
// of the factors and so the cost of every factorisation and solve that follows.

#include <cstdint>

#include "common/text_out.h"
#include "integrator/sparse_storage.h"

// Orders the N vertices of the pattern IA/JA by minimum degree of its symmetrised structure: an
// entry in list k for row j links k and j both ways. PERM(k) is the k-th vertex eliminated and
// IPERM its inverse. room cells of the two work areas (vertex and link of each cell; 1500 in the
// integrator) hold the adjacency: cells 1..N head the lists, the rest is the free pool. Ties are
// broken by the lower vertex number, so a pattern without couplings keeps its order.
// On an error flag is 1 after its line in report:
//   "ROW", k, " OF A IS NULL"        IA(k + 1) < IA(k)
//   "ROW", k, " EXCEEDS STORAGE"     the pool runs out while the pattern is entered
//   "COLUMN", k, ".. DIAGONAL MISSING"
//   "VERTEX", v, " EXCEEDS STORAGE"  the pool runs out during the elimination
// and flag 0 otherwise.
void OrderMinDeg(TextOut& report, std::int32_t N, const PointerVector& IA, const PatternTable& JA,
                 EquationVector& PERM, EquationVector& IPERM, std::int32_t room,
                 WorkArea<std::int32_t> vertex, WorkArea<std::int32_t> link, std::int32_t& flag);
