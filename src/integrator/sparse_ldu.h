#pragma once
// The sparse LDU solver of the Newton matrix. The pattern arrives column by column (list j holds
// the rows whose rate depends on equation j) and the factorisation works row by row on the
// symmetrically permuted matrix M(r, k) = A(PERM(r), PERM(k)), so the permutation of the pattern
// and of the values transposes as it permutes: what is factorised and solved is A itself.
//
// The solver is used in three calls. SetUp does the structural work once per pattern: the
// minimum-degree ordering, the permuted pattern, the symbolic factorisation and the partition of
// the fixed storage. Factor factorises the values written into Values() at every Newton-matrix
// evaluation and Solve solves with the factors at every corrector iteration; those two allocate
// nothing and check their ranges once, before their loops. Nothing here writes: a failure is
// returned, and the caller reports it.
//
// The structure the symbolic factorisation makes has L by columns (column k holds
// LPTR(k + 1) - LPTR(k) rows, the row of its p-th entry in JL(LIDX(k) + p - LPTR(k))) and U by
// rows (UPTR, JU, UIDX alike); index lists that are a trailing part of an earlier list are not
// stored again, LIDX (UIDX) then points into the earlier one. The numeric factors follow
// FactorLists: LVAL holds L by rows (row k in LVAL(LROWPTR(k)..LROWPTR(k + 1) - 1), columns in
// LCOL), the eliminated values not divided by their pivots; UVAL holds U by rows (row k in
// UVAL(UPTR(k)..UPTR(k + 1) - 1), columns in UCOL), the values divided by the pivot of their
// row; DINV the reciprocal pivots.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/table.h"
#include "integrator/compiled_ldu.h"
#include "integrator/stiff_system.h"
#include "integrator/work_area.h"

// Limits of the sparse storage; the pointer vectors need one entry more than the equations.
constexpr std::int32_t maxjacentries = 1300;              // JA
constexpr std::int32_t maxsparsework = 3000;              // IW2, W2
constexpr std::int32_t maxorderpool = 1500;               // cells of the minimum-degree ordering
constexpr std::int32_t maxfactorentries = maxsparsework;  // entries of L, and of U

using EquationVector = Table<std::int32_t, maxequations>;     // N entries
using PointerVector = Table<std::int32_t, maxequations + 1>;  // N + 1 entries
using RealVector = Table<float, maxequations>;                // N reals
using PatternTable = Table<std::int32_t, maxjacentries>;      // JA

// What the ordering or the symbolic factorisation found wrong, and where: the caller's report
// line is 1X, word, I6 (number), text. An empty word means nothing was found.
struct SparseFault {
  std::string_view word;
  std::int32_t number = 0;
  std::string_view text;

  explicit operator bool() const { return !word.empty(); }
  bool operator==(const SparseFault&) const = default;
};

enum class SparseSetUp {
  Done,
  OrderFailed,     // the ordering found the fault
  NoRoom,          // the pattern exceeds JA, 2 * NNZ > 3000, the matrix values and factors
                   // exceed W2, or the factors exceed FactorLists
  SymbolicFailed,  // the symbolic factorisation found the fault
};

struct SparseOutcome {
  SparseSetUp status = SparseSetUp::Done;
  SparseFault fault;  // of OrderFailed and SymbolicFailed
};

// The work vectors of the symbolic factorisation (the linked lists it walks the pattern and the
// finished parts of the factors with).
struct SymbolicWork {
  PointerVector MHEAD;  // by column: the first row of M whose next entry lies in that column
  PointerVector MLINK;  // by row: the next row waiting at the same column
  PointerVector MNEXT;  // by row: the position in JAP of its next entry
  PointerVector LHL;    // heads of the columns of L waiting at a later row, links of the rest
  PointerVector LNEXT;  // by column of L: offset of the row it waits at within its index list
  PointerVector UHL;    // heads of the rows of U waiting at a later column, links of the rest
  PointerVector UNEXT;  // by row of U: offset of the column it waits at within its index list
  PointerVector LIST;   // the sorted list being formed; entry N + 1 is its head and its end
};

// The index lists the numeric factorisation and the solves read, expanded once from the
// structure of the symbolic factorisation, so that their loops index the values directly.
struct FactorLists {
  Table<std::int16_t, maxjacentries> MSOURCE;  // by entry of JAP: its position in JA
  PointerVector LROWPTR;                       // row k of L: entries LROWPTR(k)..LROWPTR(k+1)-1
  Table<std::int16_t, maxfactorentries> LCOL;  // their columns, ascending within each row
  Table<std::int16_t, maxfactorentries> UCOL;  // by entry of U: its column
  // The solves take the value of the neighbouring row from a register: row k of L reads its
  // entries LROWPTR(k)..LPLAIN(k)-1 from memory, and an entry LPLAIN(k) < LROWPTR(k+1) is in
  // column k - 1; row k of U reads UPLAIN(k)..UPTR(k+1)-1 from memory, and an entry UPTR(k) <
  // UPLAIN(k) is in column k + 1.
  EquationVector LPLAIN;
  EquationVector UPLAIN;
};

class SparseLDU {
 public:
  // Takes over the pattern and makes the structure for it: ordering, permuted pattern and
  // symbolic factorisation, the partition of IW2 and W2 and the expanded lists. Until a later
  // SetUp the solver serves matrices of this pattern.
  SparseOutcome SetUp(const SparsePattern& pattern);

  // A structure is set up, for this many equations.
  bool Ready() const { return ready_; }
  std::int32_t Equations() const { return N_; }

  // Where the values of the next matrix go, in the order of the pattern's JA: W2(1..NNZ).
  std::span<float> Values() { return {W2.begin(), static_cast<std::size_t>(NNZ)}; }

  // Factorises the matrix in Values(); the values are not kept. 0, or the row k (in the
  // permuted order) whose pivot is exactly 0, where the factorisation stopped.
  std::int32_t Factor();

  // Replaces x by the solution of A*x = x with the last factorisation. W2(1..N) is its scratch,
  // so the values of the matrix are gone after the first solve.
  void Solve(RealVector& x);

  // The ordering: PERM(k) is the equation at position k.
  const EquationVector& Permutation() const { return PERM; }

  // The structure that SetUp made, as compiled kernels depend on it (valid while Ready()).
  LduStructure Structure() const;

  // Factor and Solve run the kernels from now on when they were made for this very structure
  // (their signature is the structure's), the general code otherwise, or when kernels is null.
  // True when the kernels are taken. A new SetUp returns to the general code.
  bool UseCompiled(const CompiledLDU* kernels);
  bool RunsCompiled() const { return compiled_ != nullptr; }

 private:
  friend class SparseLDUProbe;  // the tests' view of the structure

  void PermutePattern();
  SparseFault SymbolicLDU();
  SparseFault StartRows();
  SparseFault ColumnOfL(std::int32_t k, std::int32_t& used, std::int32_t& count);
  SparseFault RowOfU(std::int32_t k, std::int32_t& used, std::int32_t& count);
  void MoveOn(std::int32_t k, std::int32_t lcount, std::int32_t ucount);
  bool ExpandFactorLists();

  WorkArea<std::int32_t> JAP() { return {IW2, 1, NNZ}; }
  WorkArea<std::int32_t> JL() { return {IW2, NNZ + 1, JLROOM}; }
  WorkArea<std::int32_t> JU() { return {IW2, NNZ + JLROOM + 1, JUROOM}; }
  WorkArea<float> LVAL() { return {W2, NNZ + 1, LROOM}; }
  WorkArea<float> UVAL() { return {W2, NNZ + LROOM + 1, UROOM}; }

  bool ready_ = false;
  std::int32_t N_ = 0;
  const CompiledLDU* compiled_ = nullptr;

  // The pattern, column by column; IA(N + 1) - 1 = NNZ.
  PointerVector IA;
  PatternTable JA;

  Table<std::int32_t, maxsparsework> IW2;
  Table<float, maxsparsework> W2;

  // The ordering: PERM(k) is the equation at position k, IPERM its inverse.
  EquationVector PERM;
  EquationVector IPERM;

  // Row pointers of the permuted pattern and the pointers of the factors.
  PointerVector IAP;
  PointerVector LPTR;
  EquationVector LIDX;
  PointerVector UPTR;
  EquationVector UIDX;
  RealVector DINV;

  // The partition: IW2 holds JAP (NNZ), JL (JLROOM) and JU (JUROOM); W2 holds the matrix values
  // (NNZ), LVAL (LROOM) and UVAL (UROOM).
  std::int32_t NNZ = 0;
  std::int32_t JLROOM = 0;
  std::int32_t JUROOM = 0;
  std::int32_t LROOM = 0;
  std::int32_t UROOM = 0;

  FactorLists lists;

  // Work vectors, kept here so that nothing allocates.
  EquationVector IWORK1;
  RealVector ROW;
  SymbolicWork SYMWORK;
};
