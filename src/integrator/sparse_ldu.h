#pragma once
// The sparse LDU factorisation of the Newton matrix. The pattern arrives column by column (list j
// of IA/JA holds the rows whose rate depends on species j) and the factorisation works row by row
// on the symmetrically permuted matrix M(r, k) = A(PERM(r), PERM(k)), so the permutation of the
// pattern and of the values transposes as it permutes: what is factorised and solved is A itself.
// The structural work (PermutePattern, SymbolicLDU, and the expanded lists of FactorLists made
// from their results) is done once per mechanism; NumericLDU runs at every Newton-matrix
// evaluation and SolveLDU at every corrector iteration, so those two allocate nothing and check
// their ranges once, before their loops.
//
// The structure SymbolicLDU makes has L by columns (column k holds LPTR(k + 1) - LPTR(k) rows,
// the row of its p-th entry in JL(LIDX(k) + p - LPTR(k))) and U by rows (UPTR, JU, UIDX alike).
// The numeric factors follow FactorLists: LVAL holds L by rows (row k in
// LVAL(LROWPTR(k)..LROWPTR(k + 1) - 1), columns in LCOL), the eliminated values not divided by
// their pivots; UVAL holds U by rows (row k in UVAL(UPTR(k)..UPTR(k + 1) - 1), columns in UCOL),
// the values divided by the pivot of their row; DINV the reciprocal pivots.

#include <cstdint>

#include "common/text_out.h"
#include "integrator/sparse_storage.h"

// The permuted pattern by rows: on entry JAP holds a copy of JA and IACOPY a copy of IA; on return
// row r of M holds the columns JAP(IAP(r)..IAP(r + 1) - 1) in ascending order. The work index
// area (NNZ entries) receives the copy of JA; count is scratch.
void PermutePattern(std::int32_t N, PointerVector& IAP, WorkArea<std::int32_t> JAP,
                    PointerVector& IACOPY, WorkArea<std::int32_t> rows, const EquationVector& PERM,
                    const EquationVector& IPERM, EquationVector& count);

// The structure of L and U from the permuted pattern. Index lists that are a trailing part of an
// earlier list are not stored again: LIDX (UIDX) then points into the earlier list, so JL (JU)
// may need fewer than the LPTR(N + 1) - 1 (UPTR(N + 1) - 1) entries the values take. JLROOM and
// JUROOM are the entries the areas JL and JU may use. The rows of JAP must be ascending, as
// PermutePattern leaves them. On an error flag is 1 after its line in report:
//   "ROW", k, " OF A IS NULL"          IAP(k + 1) < IAP(k)
//   "COL", k, " HAS A NULL PIVOT"      no diagonal in the structure of column k of L
//   "COL", k, " EXCEEDS JL STORAGE"
//   "ROW", k, " HAS A NULL PIVOT"      no diagonal in the structure of row k of U
//   "ROW", k, " EXCEEDS JU STORAGE"
//   "COL", k, " HAS DUPLICATE ENTRY"   an entry of column k of M repeated
// and flag 0 otherwise.
void SymbolicLDU(TextOut& report, std::int32_t N, const PointerVector& IAP,
                 WorkArea<const std::int32_t> JAP, std::int32_t JLROOM, PointerVector& LPTR,
                 WorkArea<std::int32_t> JL, EquationVector& LIDX, std::int32_t JUROOM,
                 PointerVector& UPTR, WorkArea<std::int32_t> JU, EquationVector& UIDX,
                 SymbolicWork& work, std::int32_t& flag);

// The numeric factorisation in the structure of SymbolicLDU, row by row, of the values given in
// the order of JA (MSOURCE maps JAP to JA). flag is 0, or k when the pivot of row k (in the
// permuted order) is exactly 0; the factorisation stops there and writes nothing. ROW is scratch.
void NumericLDU(std::int32_t N, const PointerVector& IAP, WorkArea<const std::int32_t> JAP,
                WorkArea<const float> values, const FactorLists& lists, WorkArea<float> LVAL,
                RealVector& DINV, const PointerVector& UPTR, WorkArea<float> UVAL, RealVector& ROW,
                std::int32_t& flag);

// x with A*x = b, numbered like the species: RPERM permutes the rows and CPERM the columns (both
// PERM in the integrator). x may be b itself; t (N reals) is scratch.
void SolveLDU(std::int32_t N, const EquationVector& RPERM, const EquationVector& CPERM,
              const FactorLists& lists, WorkArea<const float> LVAL, const RealVector& DINV,
              const PointerVector& UPTR, WorkArea<const float> UVAL, RealVector& x,
              const RealVector& b, WorkArea<float> t);

// The three uses the integrator makes of the routines above, on its SparseWork.

enum class SparseSetUp {
  Done,
  OrderFailed,     // the ordering wrote its error line
  NoRoom,          // 2 * NNZ > 3000, the matrix values and factors exceed W2, or the factors
                   // exceed FactorLists
  SymbolicFailed,  // the symbolic factorisation wrote its error line
};

// The set-up of the first call of a simulation, for N equations and the pattern in s.IA/s.JA:
// ordering, permuted pattern and symbolic factorisation, the partition of IW2 and W2 and the
// expanded lists of s.lists. The storage message of NoRoom is the caller's to write.
SparseSetUp SetUpSparse(TextOut& report, SparseWork& s, std::int32_t N);

// Factorises the Newton matrix whose values the caller has put into s.W2(1..NNZ) in the order of
// JA; returns the flag of NumericLDU. The values are not kept.
std::int32_t FactorSparse(SparseWork& s, std::int32_t N);

// Replaces x by the solution of A*x = x with the last factorisation. s.W2(1..N) is its scratch.
void SolveSparse(SparseWork& s, std::int32_t N, RealVector& x);
