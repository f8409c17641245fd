#pragma once
// The fixed storage of the sparse Newton-matrix solver: the Jacobian pattern, the integer and
// real working storage IW2 and W2 that the ordering, the factors and the matrix values share, the
// ordering itself, the pointers into the factors and the index lists and assembly plan the
// per-step routines read. One instance belongs to the integrator; the set-up of the first call of
// a simulation partitions IW2 and W2, and the later calls reuse that partition.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/mechanism.h"

// Limits of the sparse storage. N counts the species besides M, so it reaches maxspecies, and
// the pointer vectors need one entry more.
constexpr std::int32_t maxequations = maxspecies;
constexpr std::int32_t maxjacentries = 1300;              // JA
constexpr std::int32_t maxsparsework = 3000;              // IW2, W2
constexpr std::int32_t maxorderpool = 1500;               // cells of the minimum-degree ordering
constexpr std::int32_t maxfactorentries = maxsparsework;  // entries of L, and of U
// The Newton-matrix assembly: three partial rates per reaction, and at most one term for every
// pair of reactant slots and every reactant slot and product slot.
constexpr std::int32_t maxpartialrates = maxreactnum * maxreactants;
constexpr std::int32_t maxnewtonterms = maxreactnum * maxreactants * (maxreactants + maxproducts);
constexpr std::int32_t emptyslot = maxequations + 1;  // the concentration of an empty slot

using EquationVector = Table<std::int32_t, maxequations>;     // N entries
using PointerVector = Table<std::int32_t, maxequations + 1>;  // N + 1 entries
using RealVector = Table<float, maxequations>;                // N reals
using PatternTable = Table<std::int32_t, maxjacentries>;      // JA

// A run of consecutive entries of a larger table, indexed from 1 like a table of its own: the
// routines receive their parts of IW2 and W2 this way. Indexing is checked; origin() gives the
// address of entry 0 for the per-step loops, which check their ranges once before they start.
template <typename T>
class WorkArea {
 public:
  constexpr WorkArea() = default;

  // Entries first..first + size - 1 of table (size may be 0).
  template <std::size_t M>
  constexpr WorkArea(Table<std::remove_const_t<T>, M>& table, std::int32_t first, std::int32_t size)
      : origin_(Origin(table, first, size)), size_(size) {}
  template <std::size_t M>
  requires std::is_const_v<T>
  constexpr WorkArea(const Table<std::remove_const_t<T>, M>& table, std::int32_t first,
                     std::int32_t size)
      : origin_(Origin(table, first, size)), size_(size) {}

  // A writable area is also a readable one.
  constexpr operator WorkArea<const T>() const requires(!std::is_const_v<T>) {
    return WorkArea<const T>(origin_, size_);
  }

  constexpr T& operator[](std::int32_t i) const {
    if (i < 1 || i > size_) throw std::out_of_range("work area index outside 1..size");
    return origin_[i];
  }
  constexpr std::int32_t size() const { return size_; }
  constexpr T* origin() const { return origin_; }

 private:
  template <typename U>
  friend class WorkArea;
  constexpr WorkArea(T* origin, std::int32_t size) : origin_(origin), size_(size) {}

  template <typename Tab>
  static constexpr T* Origin(Tab& table, std::int32_t first, std::int32_t size) {
    if (first < 1 || size < 0 || static_cast<std::size_t>(first - 1) + size > Tab::capacity) {
      throw std::out_of_range("work area outside its table");
    }
    // begin() is the address of entry 1 and the table keeps an entry 0, so this stays inside.
    return table.begin() + (first - 2);
  }

  T* origin_ = nullptr;
  std::int32_t size_ = 0;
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

// The Newton-matrix assembly as a gather, planned once per pattern (BuildNewtonPlan): the
// reactions that have reactants with the species of their three slots, and for every entry of
// JA the partial rates it receives, in the order of the reaction table and, within a reaction,
// the reactant-by-reactant terms before the product-by-reactant ones. A term adds its
// coefficient times its partial rate: -1 for a reactant, the product coefficient for a product.
struct NewtonPlan {
  std::int32_t nreact = 0;                         // reactions with reactants
  std::int32_t nnz = 0;                            // the entries of the pattern planned for
  std::int32_t N = 0;                              // ... and its equations
  Table<std::int16_t, maxreactnum> reaction;       // their numbers, ascending
  Table<std::int16_t, maxpartialrates> reactant;   // slot a of reaction m at 3(m - 1) + a;
                                                   // emptyslot for an empty slot
  Table<std::int32_t, maxjacentries + 1> termptr;  // entry p: terms termptr(p)..termptr(p+1)-1
  Table<std::int16_t, maxnewtonterms> termrate;    // the partial rate, numbered like reactant
  Table<float, maxnewtonterms> termcoef;
  EquationVector diagonal;  // the position of (j, j) in JA, 0 when the pattern lacks it

  // Work of one assembly: the concentrations with 1 for an empty slot, the partial rates.
  Table<float, emptyslot> conc;
  Table<float, maxpartialrates> rates;
};

// The index lists the numeric factorisation and the solves read, expanded once from the
// structure SymbolicLDU made (SetUpSparse), so that their loops index the values directly.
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

// The sparse storage of the integrator.
struct SparseWork {
  // The Jacobian pattern, column by column (BuildJacPattern); IA(N + 1) - 1 = NNZ.
  PointerVector IA;
  PatternTable JA;

  Table<std::int32_t, maxsparsework> IW2;
  Table<float, maxsparsework> W2;

  // The ordering: PERM(k) is the species at position k, IPERM its inverse.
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

  // The assembly plan of the Newton matrix (BuildJacPattern) and the expanded factor lists
  // (SetUpSparse).
  NewtonPlan newton;
  FactorLists lists;

  // Work vectors of the routines, kept here so that no step allocates.
  PointerVector IACOPY;
  EquationVector IWORK1;
  RealVector ROW;
  SymbolicWork SYMWORK;

  WorkArea<std::int32_t> JAP() { return {IW2, 1, NNZ}; }
  WorkArea<std::int32_t> JL() { return {IW2, NNZ + 1, JLROOM}; }
  WorkArea<std::int32_t> JU() { return {IW2, NNZ + JLROOM + 1, JUROOM}; }
  WorkArea<float> VALUES() { return {W2, 1, NNZ}; }
  WorkArea<float> LVAL() { return {W2, NNZ + 1, LROOM}; }
  WorkArea<float> UVAL() { return {W2, NNZ + LROOM + 1, UROOM}; }
};

// One error line of the ordering or the symbolic factorisation: 1X, the word, I6, the text.
void SparseError(TextOut& report, std::string_view word, std::int32_t number,
                 std::string_view text);
