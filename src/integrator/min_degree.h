#pragma once
// The minimum-degree ordering of the Newton matrix, made once per pattern: it decides the fill
// of the factors and so the cost of every factorisation and solve that follows.

#include <cstdint>

#include "integrator/sparse_ldu.h"

// Orders the N vertices of the pattern IA/JA by minimum degree of its symmetrised structure: an
// entry in list k for row j links k and j both ways. PERM(k) is the k-th vertex eliminated and
// IPERM its inverse. room cells of the two work areas (vertex and link of each cell; 1500 in the
// integrator) hold the adjacency: cells 1..N head the lists, the rest is the free pool. Ties are
// broken by the lower vertex number, so a pattern without couplings keeps its order.
// Returns no fault, or the first one found, after which the ordering is not usable:
//   "ROW", k, " OF A IS NULL"        IA(k + 1) < IA(k)
//   "ROW", k, " EXCEEDS STORAGE"     the pool runs out while the pattern is entered
//   "COLUMN", k, ".. DIAGONAL MISSING"
//   "VERTEX", v, " EXCEEDS STORAGE"  the pool runs out during the elimination
SparseFault OrderMinDeg(std::int32_t N, const PointerVector& IA, const PatternTable& JA,
                        EquationVector& PERM, EquationVector& IPERM, std::int32_t room,
                        WorkArea<std::int32_t> vertex, WorkArea<std::int32_t> link);
