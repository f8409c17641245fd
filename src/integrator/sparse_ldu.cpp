#include "integrator/sparse_ldu.h"

#include <algorithm>
#include <stdexcept>

#include "integrator/min_degree.h"

namespace {

void RequireEquations(std::int32_t N) {
  if (N < 1 || N > maxequations) throw std::out_of_range("sparse LDU: N outside 1..maxequations");
}

// The sorted list of SymbolicLDU lives in LIST with entry N + 1 (end) as its head: LIST(end) is the
// first entry and the last one links back to end, which is above every index, so a search needs
// no test for the end of the list. Merges x, searching from the entry from (the head, or an entry
// below x); from moves on to x, so an ascending run merges in one pass.
void Merge(PointerVector& LIST, std::int32_t& from, std::int32_t x) {
  std::int32_t prev = from;
  std::int32_t q = LIST[prev];
  while (q < x) {
    prev = q;
    q = LIST[q];
  }
  if (q != x) {
    LIST[x] = q;
    LIST[prev] = x;
  }
  from = x;
}

// Stores the entries after the diagonal k of the list as the index list of column (row) k:
// by pointing into an earlier list when they are its trailing part tail entries from tailstart,
// else in the next free entries of the area. count is their number; false when the area is full.
bool StoreIndices(const PointerVector& LIST, std::int32_t k, std::int32_t end, std::int32_t tail,
                  std::int32_t tailstart, WorkArea<std::int32_t> area, std::int32_t room,
                  std::int32_t& used, std::int32_t& index, std::int32_t& count) {
  count = 0;
  for (std::int32_t x = LIST[k]; x != end; x = LIST[x]) ++count;
  if (count > 0 && count == tail) {
    index = tailstart;
    return true;
  }
  if (count > room - used) return false;
  index = used + 1;
  for (std::int32_t x = LIST[k]; x != end; x = LIST[x]) area[++used] = x;
  return true;
}

// Merges the trailing part of an index list from offset start (its entries not below k) into
// LIST, and records it as the candidate for compression when its part after k is the longest.
void MergeTail(PointerVector& LIST, std::int32_t end, WorkArea<std::int32_t> area,
               std::int32_t base, std::int32_t start, std::int32_t length, std::int32_t k,
               std::int32_t& tail, std::int32_t& tailstart) {
  std::int32_t from = end;
  for (std::int32_t s = start; s < length; ++s) Merge(LIST, from, area[base + s]);
  if (start < length && area[base + start] == k) ++start;
  if (length - start > tail) {
    tail = length - start;
    tailstart = base + start;
  }
}

// Puts the column i of L (or row i of U) at the head of the waiting list of index r, which is
// later than every index linked in the same vector.
void Wait(PointerVector& HL, std::int32_t r, std::int32_t i) {
  HL[i] = HL[r];
  HL[r] = i;
}

template <typename T, std::size_t M>
T* Origin(Table<T, M>& table) {
  return table.begin() - 1;
}
template <typename T, std::size_t M>
const T* Origin(const Table<T, M>& table) {
  return table.begin() - 1;
}

}  // namespace

SparseOutcome SparseLDU::SetUp(const SparsePattern& pattern) {
  const std::int32_t N = pattern.N;
  RequireEquations(N);
  if (pattern.IA.size() != static_cast<std::size_t>(N) + 1) {
    throw std::invalid_argument("SparseLDU: the pattern's IA is not of N + 1 entries");
  }
  ready_ = false;
  compiled_ = nullptr;
  N_ = N;
  NNZ = 0;
  JLROOM = 0;
  JUROOM = 0;
  LROOM = 0;
  UROOM = 0;
  for (std::int32_t k = 1; k <= N + 1; ++k) lists.LROWPTR[k] = 1;
  const std::int32_t nnz = pattern.IA[N] - 1;
  if (nnz < 0 || pattern.JA.size() < static_cast<std::size_t>(nnz)) {
    throw std::invalid_argument("SparseLDU: the pattern's JA is shorter than IA says");
  }
  if (nnz > maxjacentries) return {SparseSetUp::NoRoom, {}};
  for (std::int32_t j = 1; j <= N + 1; ++j) IA[j] = pattern.IA[j - 1];
  for (std::int32_t p = 1; p <= nnz; ++p) JA[p] = pattern.JA[p - 1];

  if (SparseFault fault = OrderMinDeg(N, IA, JA, PERM, IPERM, maxorderpool, {IW2, 1, maxorderpool},
                                      {IW2, maxorderpool + 1, maxorderpool})) {
    return {SparseSetUp::OrderFailed, fault};
  }
  if (2 * nnz > maxsparsework) return {SparseSetUp::NoRoom, {}};

  NNZ = nnz;
  PermutePattern();
  JLROOM = (maxsparsework - nnz) / 2;
  JUROOM = maxsparsework - nnz - JLROOM;
  if (SparseFault fault = SymbolicLDU()) return {SparseSetUp::SymbolicFailed, fault};

  // Each factor area takes at least NNZ entries, so that the mechanisms that fit W2 are the
  // ones that always have.
  const std::int32_t lroom = std::max(nnz, LPTR[N + 1]);
  const std::int32_t uroom = std::max(nnz, UPTR[N + 1]);
  if (nnz + lroom + uroom > maxsparsework) return {SparseSetUp::NoRoom, {}};
  if (!ExpandFactorLists()) return {SparseSetUp::NoRoom, {}};
  LROOM = lroom;
  UROOM = uroom;
  ready_ = true;
  return {};
}

// The permuted pattern by rows: row r of M holds the columns JAP(IAP(r)..IAP(r + 1) - 1) in
// ascending order. IWORK1 is scratch.
void SparseLDU::PermutePattern() {
  const std::int32_t N = N_;
  const WorkArea<std::int32_t> jap = JAP();
  EquationVector& count = IWORK1;
  for (std::int32_t r = 1; r <= N; ++r) count[r] = 0;
  for (std::int32_t p = 1; p <= NNZ; ++p) ++count[IPERM[JA[p]]];
  IAP[1] = 1;
  for (std::int32_t r = 1; r <= N; ++r) {
    IAP[r + 1] = IAP[r] + count[r];
    count[r] = IAP[r];
  }
  // Columns are taken in the new order, so every row receives its columns ascending.
  for (std::int32_t k = 1; k <= N; ++k) {
    const std::int32_t j = PERM[k];
    for (std::int32_t p = IA[j]; p < IA[j + 1]; ++p) {
      const std::int32_t r = IPERM[JA[p]];
      jap[count[r]] = k;
      ++count[r];
    }
  }
}

namespace {

// A column index of JAP, which must lie in 1..N.
std::int32_t Column(std::int32_t c, std::int32_t N) {
  if (c < 1 || c > N) throw std::out_of_range("SymbolicLDU: a column of JAP outside 1..N");
  return c;
}

}  // namespace

// The structure of L and U from the permuted pattern, row by row: column k of L and row k of U
// are formed as sorted lists and stored, then everything waiting at k moves on. The rows of JAP
// must be ascending, as PermutePattern leaves them. On a fault the structure is incomplete:
//   "ROW", k, " OF A IS NULL"          IAP(k + 1) < IAP(k)
//   "COL", k, " HAS A NULL PIVOT"      no diagonal in the structure of column k of L
//   "COL", k, " EXCEEDS JL STORAGE"
//   "ROW", k, " HAS A NULL PIVOT"      no diagonal in the structure of row k of U
//   "ROW", k, " EXCEEDS JU STORAGE"
//   "COL", k, " HAS DUPLICATE ENTRY"   an entry of column k of M repeated
SparseFault SparseLDU::SymbolicLDU() {
  RequireEquations(N_);
  if (JLROOM < 0 || JUROOM < 0 || NNZ + JLROOM + JUROOM > maxsparsework) {
    throw std::out_of_range("SymbolicLDU: JLROOM or JUROOM beyond IW2");
  }
  if (SparseFault fault = StartRows()) return fault;
  LPTR[1] = 1;
  UPTR[1] = 1;
  std::int32_t jlused = 0;
  std::int32_t juused = 0;
  for (std::int32_t k = 1; k <= N_; ++k) {
    std::int32_t lcount = 0;
    std::int32_t ucount = 0;
    if (SparseFault fault = ColumnOfL(k, jlused, lcount)) return fault;
    if (SparseFault fault = RowOfU(k, juused, ucount)) return fault;
    MoveOn(k, lcount, ucount);
  }
  return {};
}

// Every row of M waits at the column of its first entry; it moves on entry by entry as the
// columns are reached, which gives the columns of M without a transposed copy.
SparseFault SparseLDU::StartRows() {
  SymbolicWork& w = SYMWORK;
  const std::int32_t N = N_;
  const WorkArea<std::int32_t> jap = JAP();
  for (std::int32_t c = 1; c <= N + 1; ++c) {
    w.MHEAD[c] = 0;
    w.LHL[c] = 0;
    w.UHL[c] = 0;
  }
  for (std::int32_t r = 1; r <= N; ++r) {
    if (IAP[r + 1] < IAP[r]) return {"ROW", r, " OF A IS NULL"};
    w.MNEXT[r] = IAP[r];
    if (IAP[r] < IAP[r + 1]) {
      const std::int32_t c = Column(jap[IAP[r]], N);
      w.MLINK[r] = w.MHEAD[c];
      w.MHEAD[c] = r;
    }
  }
  return {};
}

// Column k of L: the entries of column k of M from the diagonal down, and the rest of every
// finished column of L whose row of U reaches column k. used counts the entries of JL taken,
// count receives the column's length.
SparseFault SparseLDU::ColumnOfL(std::int32_t k, std::int32_t& used, std::int32_t& count) {
  SymbolicWork& w = SYMWORK;
  PointerVector& LIST = w.LIST;
  const std::int32_t N = N_;
  const std::int32_t end = N + 1;
  const WorkArea<std::int32_t> jap = JAP();
  const WorkArea<std::int32_t> jl = JL();
  LIST[end] = end;
  for (std::int32_t r = w.MHEAD[k]; r != 0;) {
    const std::int32_t rnext = w.MLINK[r];
    if (r >= k) {
      std::int32_t from = end;
      Merge(LIST, from, r);
    }
    const std::int32_t p = ++w.MNEXT[r];
    if (p < IAP[r + 1]) {
      const std::int32_t c = Column(jap[p], N);
      if (c == k) return {"COL", k, " HAS DUPLICATE ENTRY"};
      if (c < k) throw std::invalid_argument("SymbolicLDU: a row of JAP is not ascending");
      w.MLINK[r] = w.MHEAD[c];
      w.MHEAD[c] = r;
    }
    r = rnext;
  }
  std::int32_t tail = 0;
  std::int32_t tailstart = 0;
  for (std::int32_t i = w.UHL[k]; i != 0; i = w.UHL[i]) {
    MergeTail(LIST, end, jl, LIDX[i], w.LNEXT[i], LPTR[i + 1] - LPTR[i], k, tail, tailstart);
  }
  if (LIST[end] != k) return {"COL", k, " HAS A NULL PIVOT"};
  if (!StoreIndices(LIST, k, end, tail, tailstart, jl, JLROOM, used, LIDX[k], count)) {
    return {"COL", k, " EXCEEDS JL STORAGE"};
  }
  LPTR[k + 1] = LPTR[k] + count;
  return {};
}

// Row k of U: row k of M from the diagonal on, and the rest of every finished row of U whose
// column of L reaches row k.
SparseFault SparseLDU::RowOfU(std::int32_t k, std::int32_t& used, std::int32_t& count) {
  SymbolicWork& w = SYMWORK;
  PointerVector& LIST = w.LIST;
  const std::int32_t N = N_;
  const std::int32_t end = N + 1;
  const WorkArea<std::int32_t> jap = JAP();
  const WorkArea<std::int32_t> ju = JU();
  LIST[end] = end;
  for (std::int32_t p = IAP[k]; p < IAP[k + 1]; ++p) {
    const std::int32_t c = Column(jap[p], N);
    if (c >= k) {
      std::int32_t from = end;
      Merge(LIST, from, c);
    }
  }
  std::int32_t tail = 0;
  std::int32_t tailstart = 0;
  for (std::int32_t i = w.LHL[k]; i != 0; i = w.LHL[i]) {
    MergeTail(LIST, end, ju, UIDX[i], w.UNEXT[i], UPTR[i + 1] - UPTR[i], k, tail, tailstart);
  }
  if (LIST[end] != k) return {"ROW", k, " HAS A NULL PIVOT"};
  if (!StoreIndices(LIST, k, end, tail, tailstart, ju, JUROOM, used, UIDX[k], count)) {
    return {"ROW", k, " EXCEEDS JU STORAGE"};
  }
  UPTR[k + 1] = UPTR[k] + count;
  return {};
}

// The columns of L waiting at row k and the rows of U waiting at column k move on to their
// next index; column k of L and row k of U start waiting at their first.
void SparseLDU::MoveOn(std::int32_t k, std::int32_t lcount, std::int32_t ucount) {
  SymbolicWork& w = SYMWORK;
  const WorkArea<std::int32_t> jl = JL();
  const WorkArea<std::int32_t> ju = JU();
  for (std::int32_t i = w.LHL[k]; i != 0;) {
    const std::int32_t inext = w.LHL[i];
    const std::int32_t t = ++w.LNEXT[i];
    if (t < LPTR[i + 1] - LPTR[i]) Wait(w.LHL, jl[LIDX[i] + t], i);
    i = inext;
  }
  for (std::int32_t i = w.UHL[k]; i != 0;) {
    const std::int32_t inext = w.UHL[i];
    const std::int32_t t = ++w.UNEXT[i];
    if (t < UPTR[i + 1] - UPTR[i]) Wait(w.UHL, ju[UIDX[i] + t], i);
    i = inext;
  }
  w.LNEXT[k] = 0;
  if (lcount > 0) Wait(w.LHL, jl[LIDX[k]], k);
  w.UNEXT[k] = 0;
  if (ucount > 0) Wait(w.UHL, ju[UIDX[k]], k);
}

// The expanded lists from the permuted pattern and the structure of the factors; false when
// they do not fit their tables. IWORK1 is scratch.
bool SparseLDU::ExpandFactorLists() {
  FactorLists& f = lists;
  const std::int32_t N = N_;
  if (NNZ > maxjacentries || LPTR[N + 1] - 1 > maxfactorentries ||
      UPTR[N + 1] - 1 > maxfactorentries) {
    return false;
  }
  EquationVector& next = IWORK1;

  // The entries of the columns of A reach the rows of M in the order PermutePattern gave them.
  for (std::int32_t r = 1; r <= N; ++r) next[r] = IAP[r];
  for (std::int32_t k = 1; k <= N; ++k) {
    const std::int32_t j = PERM[k];
    for (std::int32_t p = IA[j]; p < IA[j + 1]; ++p) {
      const std::int32_t r = IPERM[JA[p]];
      f.MSOURCE[next[r]] = static_cast<std::int16_t>(p);
      ++next[r];
    }
  }

  // The rows of L, their columns ascending as the columns are taken in order.
  const WorkArea<std::int32_t> jl = JL();
  auto lrow = [&](std::int32_t i, std::int32_t p) { return jl[LIDX[i] + p - LPTR[i]]; };
  for (std::int32_t r = 1; r <= N; ++r) next[r] = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    for (std::int32_t p = LPTR[i]; p < LPTR[i + 1]; ++p) ++next[lrow(i, p)];
  }
  f.LROWPTR[1] = 1;
  for (std::int32_t r = 1; r <= N; ++r) {
    f.LROWPTR[r + 1] = f.LROWPTR[r] + next[r];
    next[r] = f.LROWPTR[r];
  }
  for (std::int32_t i = 1; i <= N; ++i) {
    for (std::int32_t p = LPTR[i]; p < LPTR[i + 1]; ++p) {
      const std::int32_t r = lrow(i, p);
      f.LCOL[next[r]] = static_cast<std::int16_t>(i);
      ++next[r];
    }
  }

  const WorkArea<std::int32_t> ju = JU();
  for (std::int32_t k = 1; k <= N; ++k) {
    for (std::int32_t q = UPTR[k]; q < UPTR[k + 1]; ++q) {
      f.UCOL[q] = static_cast<std::int16_t>(ju[UIDX[k] + q - UPTR[k]]);
    }
  }

  for (std::int32_t k = 1; k <= N; ++k) {
    const std::int32_t end = f.LROWPTR[k + 1];
    f.LPLAIN[k] = end > f.LROWPTR[k] && f.LCOL[end - 1] == k - 1 ? end - 1 : end;
    const std::int32_t q = UPTR[k];
    f.UPLAIN[k] = q < UPTR[k + 1] && f.UCOL[q] == k + 1 ? q + 1 : q;
  }
  return true;
}

LduStructure SparseLDU::Structure() const {
  const std::int32_t N = N_;
  const auto n = static_cast<std::size_t>(N);
  const auto nnz = static_cast<std::size_t>(NNZ);
  return {N,
          NNZ,
          {IA.begin(), n + 1},
          {JA.begin(), nnz},
          {PERM.begin(), n},
          {IAP.begin(), n + 1},
          {IW2.begin(), nnz},
          {lists.MSOURCE.begin(), nnz},
          {lists.LROWPTR.begin(), n + 1},
          {lists.LCOL.begin(), static_cast<std::size_t>(lists.LROWPTR[N + 1] - 1)},
          {UPTR.begin(), n + 1},
          {lists.UCOL.begin(), static_cast<std::size_t>(UPTR[N + 1] - 1)}};
}

bool SparseLDU::UseCompiled(const CompiledLDU* kernels) {
  compiled_ = nullptr;
  if (!ready_ || kernels == nullptr) return false;
  SignatureCheck check(kernels->signature);
  PutLduSignature(Structure(), check);
  if (check.Matches()) compiled_ = kernels;
  return compiled_ != nullptr;
}

// Row by row in the structure of the symbolic factorisation, the values read in the order of JA
// through MSOURCE. ROW is scratch.
std::int32_t SparseLDU::Factor() {
  if (!ready_) throw std::logic_error("SparseLDU: Factor before a successful SetUp");
  const std::int32_t N = N_;
  const WorkArea<const std::int32_t> JAPAREA = JAP();
  const WorkArea<const float> VALUES{W2, 1, NNZ};
  const WorkArea<float> LVALAREA = LVAL();
  const WorkArea<float> UVALAREA = UVAL();
  const std::int32_t nnz = IAP[N + 1] - 1;
  const std::int32_t nl = lists.LROWPTR[N + 1] - 1;
  const std::int32_t nu = UPTR[N + 1] - 1;
  if (nnz < 0 || nnz > maxjacentries || nnz > JAPAREA.size() || nnz > VALUES.size() || nl < 0 ||
      nl > maxfactorentries || nl > LVALAREA.size() || nu < 0 || nu > maxfactorentries ||
      nu > UVALAREA.size()) {
    throw std::out_of_range("NumericLDU: the structure does not fit its areas");
  }
  const std::int32_t* iap = Origin(IAP);
  const std::int32_t* jap = JAPAREA.origin();
  const std::int16_t* source = Origin(lists.MSOURCE);
  const float* a = VALUES.origin();
  const std::int32_t* lrowptr = Origin(lists.LROWPTR);
  const std::int16_t* lcol = Origin(lists.LCOL);
  float* lval = LVALAREA.origin();
  float* dinv = Origin(DINV);
  const std::int32_t* uptr = Origin(UPTR);
  const std::int16_t* ucol = Origin(lists.UCOL);
  float* uval = UVALAREA.origin();
  float* w = Origin(ROW);
  if (compiled_ != nullptr) return compiled_->factor(a, lval, uval, dinv);

  // w is 0 outside the row being eliminated: a row's updates stay within its structure, and the
  // row clears every entry of it as it reads the entry.
  for (std::int32_t c = 1; c <= N; ++c) w[c] = 0.0f;
  for (std::int32_t k = 1; k <= N; ++k) {
    for (std::int32_t p = iap[k]; p < iap[k + 1]; ++p) w[jap[p]] = a[source[p]];

    // The columns of L ascending, so that every w(i) has received the updates of the columns
    // before it.
    for (std::int32_t m = lrowptr[k]; m < lrowptr[k + 1]; ++m) {
      const std::int32_t i = lcol[m];
      const float l = w[i];
      w[i] = 0.0f;
      lval[m] = l;
      for (std::int32_t q = uptr[i]; q < uptr[i + 1]; ++q) {
        const std::int32_t j = ucol[q];
        w[j] = w[j] - l * uval[q];
      }
    }

    const float pivot = w[k];
    w[k] = 0.0f;
    if (pivot == 0.0f) return k;
    const float d = 1.0f / pivot;
    dinv[k] = d;
    for (std::int32_t q = uptr[k]; q < uptr[k + 1]; ++q) {
      const std::int32_t j = ucol[q];
      uval[q] = w[j] * d;
      w[j] = 0.0f;
    }
  }
  return 0;
}

void SparseLDU::Solve(RealVector& x) {
  if (!ready_) throw std::logic_error("SparseLDU: Solve before a successful SetUp");
  const std::int32_t N = N_;
  const WorkArea<const float> LVALAREA = LVAL();
  const WorkArea<const float> UVALAREA = UVAL();
  const WorkArea<float> t{W2, 1, N};
  const std::int32_t nl = lists.LROWPTR[N + 1] - 1;
  const std::int32_t nu = UPTR[N + 1] - 1;
  if (nl < 0 || nl > maxfactorentries || nl > LVALAREA.size() || nu < 0 || nu > maxfactorentries ||
      nu > UVALAREA.size() || t.size() < N) {
    throw std::out_of_range("SolveLDU: the factors do not fit their areas");
  }
  const std::int32_t* rperm = Origin(PERM);
  const std::int32_t* cperm = Origin(PERM);
  const std::int32_t* lrowptr = Origin(lists.LROWPTR);
  const std::int16_t* lcol = Origin(lists.LCOL);
  const float* lval = LVALAREA.origin();
  const float* dinv = Origin(DINV);
  const std::int32_t* uptr = Origin(UPTR);
  const std::int16_t* ucol = Origin(lists.UCOL);
  const std::int32_t* lplain = Origin(lists.LPLAIN);
  const std::int32_t* uplain = Origin(lists.UPLAIN);
  const float* uval = UVALAREA.origin();
  const float* bb = Origin(x);
  float* xx = Origin(x);
  float* tt = t.origin();
  if (compiled_ != nullptr) {
    compiled_->solve(lval, uval, dinv, xx);
    return;
  }

  // Row k of L subtracts the finished values of its columns in ascending order: the same
  // differences, in the same order, as the columns of L applied one after the other. The value
  // of the row just finished is taken from a register rather than read back from memory: most
  // rows end with the column before them (and most rows of U begin with the column after them),
  // and that read would wait for the store of the row before. The rows of L follow one another,
  // so one index runs through all of them.
  float last = 0.0f;  // the value of row k - 1 (k + 1 going back)
  std::int32_t m = lrowptr[1];
  for (std::int32_t k = 1; k <= N; ++k) {
    float tk = bb[rperm[k]];
    for (const std::int32_t stop = lplain[k]; m < stop; ++m) tk = tk - tt[lcol[m]] * lval[m];
    if (m < lrowptr[k + 1]) {
      tk = tk - last * lval[m];
      ++m;
    }
    last = dinv[k] * tk;
    tt[k] = last;
  }
  // Row k of U sums its products from 0 in ascending order of columns. The sum starts from the
  // first product instead: 0 + p is p except that 0 + (-0) is +0, and from there on the two sums
  // can differ only in a -0 where the true sum is +0. Of tt(k) - sum that changes only a
  // difference of 0, which is then taken again with the true sum. The add saved is on the
  // chain from each row to the next. x is read completely before it is written.
  std::int32_t end = uptr[N + 1];  // the end of row k, the start of row k + 1
  for (std::int32_t k = N; k >= 1; --k) {
    const std::int32_t first = uptr[k];
    const float tk = tt[k];
    if (first < end) {
      std::int32_t q = uplain[k];
      float sum = 0.0f;
      if (q > first) {
        sum = uval[first] * last;
      } else {
        sum = uval[first] * tt[ucol[first]];
        ++q;
      }
      for (; q < end; ++q) sum = sum + uval[q] * tt[ucol[q]];
      last = tk - sum;
      if (last == 0.0f) last = tk - (sum + 0.0f);
    } else {
      last = tk;
    }
    end = first;
    tt[k] = last;
    xx[cperm[k]] = last;
  }
}
