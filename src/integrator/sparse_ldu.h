#pragma once
// The sparse LDU factorisation of the Newton matrix. The pattern arrives column by column (list j
// of IA/JA holds the rows whose rate depends on species j) and the factorisation works row by row
// on the symmetrically permuted matrix M(r, k) = A(PERM(r), PERM(k)), so the permutation of the
// pattern and of the values transposes as it permutes: what is factorised and solved is A itself.
// The structural work (PermutePattern, SymbolicLDU) is done once per mechanism; ScatterValues and
// NumericLDU run at every Newton-matrix evaluation and SolveLDU at every corrector iteration, so
// those three allocate nothing and check their ranges once, before their loops.
//
// M = L*D*U with L stored by columns (values of column k in LVAL(LPTR(k)..LPTR(k+1)-1), the row of
// LVAL(p) in JL(LIDX(k) + p - LPTR(k))) and U by rows (UVAL, UPTR, JU, UIDX alike). LVAL holds the
// eliminated values not divided by their pivots, UVAL the values divided by the pivot of their
// row, DINV the reciprocal pivots.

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

// Rearranges the Newton-matrix values, given in the order of JA, into the order of JAP. The two
// scratch areas (NNZ entries each; the integrator lends the UVAL and LVAL areas) take the rows
// and the values in between; IPERMW and next are scratch.
void ScatterValues(std::int32_t N, const PointerVector& IA, const PatternTable& JA,
                   WorkArea<float> values, const PointerVector& IAP, WorkArea<float> rowscratch,
                   WorkArea<float> valuescratch, const EquationVector& PERM, EquationVector& IPERMW,
                   EquationVector& next);

// The numeric factorisation in the structure of SymbolicLDU, row by row. flag is 0, or k when the
// pivot of row k (in the permuted order) is exactly 0; the factorisation stops there and writes
// nothing. ROW, next and waiting are scratch.
void NumericLDU(std::int32_t N, const PointerVector& IAP, WorkArea<const std::int32_t> JAP,
                WorkArea<const float> values, const PointerVector& LPTR,
                WorkArea<const std::int32_t> JL, const EquationVector& LIDX, WorkArea<float> LVAL,
                RealVector& DINV, const PointerVector& UPTR, WorkArea<const std::int32_t> JU,
                const EquationVector& UIDX, WorkArea<float> UVAL, RealVector& ROW,
                EquationVector& next, EquationVector& waiting, std::int32_t& flag);

// x with A*x = b, numbered like the species: RPERM permutes the rows and CPERM the columns (both
// PERM in the integrator). x may be b itself; t (N reals) is scratch.
void SolveLDU(std::int32_t N, const EquationVector& RPERM, const EquationVector& CPERM,
              const PointerVector& LPTR, WorkArea<const std::int32_t> JL,
              const EquationVector& LIDX, WorkArea<const float> LVAL, const RealVector& DINV,
              const PointerVector& UPTR, WorkArea<const std::int32_t> JU,
              const EquationVector& UIDX, WorkArea<const float> UVAL, RealVector& x,
              const RealVector& b, WorkArea<float> t);

// The three uses the integrator makes of the routines above, on its SparseWork.

enum class SparseSetUp {
  Done,
  OrderFailed,     // the ordering wrote its error line
  NoRoom,          // 2 * NNZ > 3000, or the matrix values and factors exceed W2
  SymbolicFailed,  // the symbolic factorisation wrote its error line
};

// The set-up of the first call of a simulation, for N equations and the pattern in s.IA/s.JA:
// ordering, permuted pattern and symbolic factorisation, and the partition of IW2 and W2. The
// storage message of NoRoom is the caller's to write.
SparseSetUp SetUpSparse(TextOut& report, SparseWork& s, std::int32_t N);

// Factorises the Newton matrix whose values the caller has put into s.W2(1..NNZ) in the order of
// JA; returns the flag of NumericLDU. The values are not kept.
std::int32_t FactorSparse(SparseWork& s, std::int32_t N);

// Replaces x by the solution of A*x = x with the last factorisation. s.W2(1..N) is its scratch.
void SolveSparse(SparseWork& s, std::int32_t N, RealVector& x);
