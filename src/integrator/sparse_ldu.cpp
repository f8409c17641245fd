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

// The expanded lists of s.lists from the permuted pattern and the structure of the factors;
// false when they do not fit their tables. IWORK1 is scratch.
bool ExpandFactorLists(SparseWork& s, std::int32_t N) {
  FactorLists& f = s.lists;
  const std::int32_t nnz = s.NNZ;
  if (nnz > maxjacentries || s.LPTR[N + 1] - 1 > maxfactorentries ||
      s.UPTR[N + 1] - 1 > maxfactorentries) {
    return false;
  }
  EquationVector& next = s.IWORK1;

  // The entries of the columns of A reach the rows of M in the order PermutePattern gave them.
  for (std::int32_t r = 1; r <= N; ++r) next[r] = s.IAP[r];
  for (std::int32_t k = 1; k <= N; ++k) {
    const std::int32_t j = s.PERM[k];
    for (std::int32_t p = s.IA[j]; p < s.IA[j + 1]; ++p) {
      const std::int32_t r = s.IPERM[s.JA[p]];
      f.MSOURCE[next[r]] = static_cast<std::int16_t>(p);
      ++next[r];
    }
  }

  // The rows of L, their columns ascending as the columns are taken in order.
  const WorkArea<std::int32_t> JL = s.JL();
  auto lrow = [&](std::int32_t i, std::int32_t p) { return JL[s.LIDX[i] + p - s.LPTR[i]]; };
  for (std::int32_t r = 1; r <= N; ++r) next[r] = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    for (std::int32_t p = s.LPTR[i]; p < s.LPTR[i + 1]; ++p) ++next[lrow(i, p)];
  }
  f.LROWPTR[1] = 1;
  for (std::int32_t r = 1; r <= N; ++r) {
    f.LROWPTR[r + 1] = f.LROWPTR[r] + next[r];
    next[r] = f.LROWPTR[r];
  }
  for (std::int32_t i = 1; i <= N; ++i) {
    for (std::int32_t p = s.LPTR[i]; p < s.LPTR[i + 1]; ++p) {
      const std::int32_t r = lrow(i, p);
      f.LCOL[next[r]] = static_cast<std::int16_t>(i);
      ++next[r];
    }
  }

  const WorkArea<std::int32_t> JU = s.JU();
  for (std::int32_t k = 1; k <= N; ++k) {
    for (std::int32_t q = s.UPTR[k]; q < s.UPTR[k + 1]; ++q) {
      f.UCOL[q] = static_cast<std::int16_t>(JU[s.UIDX[k] + q - s.UPTR[k]]);
    }
  }

  for (std::int32_t k = 1; k <= N; ++k) {
    const std::int32_t end = f.LROWPTR[k + 1];
    f.LPLAIN[k] = end > f.LROWPTR[k] && f.LCOL[end - 1] == k - 1 ? end - 1 : end;
    const std::int32_t q = s.UPTR[k];
    f.UPLAIN[k] = q < s.UPTR[k + 1] && f.UCOL[q] == k + 1 ? q + 1 : q;
  }
  return true;
}

}  // namespace

void PermutePattern(std::int32_t N, PointerVector& IAP, WorkArea<std::int32_t> JAP,
                    PointerVector& IACOPY, WorkArea<std::int32_t> rows, const EquationVector& PERM,
                    const EquationVector& IPERM, EquationVector& count) {
  RequireEquations(N);
  const std::int32_t nnz = IACOPY[N + 1] - 1;
  for (std::int32_t p = 1; p <= nnz; ++p) rows[p] = JAP[p];
  for (std::int32_t r = 1; r <= N; ++r) count[r] = 0;
  for (std::int32_t p = 1; p <= nnz; ++p) ++count[IPERM[rows[p]]];
  IAP[1] = 1;
  for (std::int32_t r = 1; r <= N; ++r) {
    IAP[r + 1] = IAP[r] + count[r];
    count[r] = IAP[r];
  }
  // Columns are taken in the new order, so every row receives its columns ascending.
  for (std::int32_t k = 1; k <= N; ++k) {
    std::int32_t j = PERM[k];
    for (std::int32_t p = IACOPY[j]; p < IACOPY[j + 1]; ++p) {
      std::int32_t r = IPERM[rows[p]];
      JAP[count[r]] = k;
      ++count[r];
    }
  }
}

void SymbolicLDU(TextOut& report, std::int32_t N, const PointerVector& IAP,
                 WorkArea<const std::int32_t> JAP, std::int32_t JLROOM, PointerVector& LPTR,
                 WorkArea<std::int32_t> JL, EquationVector& LIDX, std::int32_t JUROOM,
                 PointerVector& UPTR, WorkArea<std::int32_t> JU, EquationVector& UIDX,
                 SymbolicWork& work, std::int32_t& flag) {
  RequireEquations(N);
  if (JLROOM < 0 || JUROOM < 0 || JL.size() < JLROOM || JU.size() < JUROOM) {
    throw std::out_of_range("SymbolicLDU: JLROOM or JUROOM beyond its area");
  }
  auto fail = [&](std::string_view word, std::int32_t number, std::string_view text) {
    SparseError(report, word, number, text);
    flag = 1;
  };
  auto column = [&](std::int32_t c) {
    if (c < 1 || c > N) throw std::out_of_range("SymbolicLDU: a column of JAP outside 1..N");
    return c;
  };
  PointerVector& MHEAD = work.MHEAD;
  PointerVector& MLINK = work.MLINK;
  PointerVector& MNEXT = work.MNEXT;
  PointerVector& LHL = work.LHL;
  PointerVector& LNEXT = work.LNEXT;
  PointerVector& UHL = work.UHL;
  PointerVector& UNEXT = work.UNEXT;
  PointerVector& LIST = work.LIST;
  const std::int32_t end = N + 1;
  flag = 0;

  // Every row of M waits at the column of its first entry; it moves on entry by entry as the
  // columns are reached, which gives the columns of M without a transposed copy.
  for (std::int32_t c = 1; c <= end; ++c) {
    MHEAD[c] = 0;
    LHL[c] = 0;
    UHL[c] = 0;
  }
  for (std::int32_t r = 1; r <= N; ++r) {
    if (IAP[r + 1] < IAP[r]) return fail("ROW", r, " OF A IS NULL");
    MNEXT[r] = IAP[r];
    if (IAP[r] < IAP[r + 1]) {
      std::int32_t c = column(JAP[IAP[r]]);
      MLINK[r] = MHEAD[c];
      MHEAD[c] = r;
    }
  }

  LPTR[1] = 1;
  UPTR[1] = 1;
  std::int32_t jlused = 0;
  std::int32_t juused = 0;
  for (std::int32_t k = 1; k <= N; ++k) {
    // Column k of L: the entries of column k of M from the diagonal down, and the rest of every
    // finished column of L whose row of U reaches column k.
    LIST[end] = end;
    for (std::int32_t r = MHEAD[k]; r != 0;) {
      std::int32_t rnext = MLINK[r];
      if (r >= k) {
        std::int32_t from = end;
        Merge(LIST, from, r);
      }
      std::int32_t p = ++MNEXT[r];
      if (p < IAP[r + 1]) {
        std::int32_t c = column(JAP[p]);
        if (c == k) return fail("COL", k, " HAS DUPLICATE ENTRY");
        if (c < k) throw std::invalid_argument("SymbolicLDU: a row of JAP is not ascending");
        MLINK[r] = MHEAD[c];
        MHEAD[c] = r;
      }
      r = rnext;
    }
    std::int32_t tail = 0;
    std::int32_t tailstart = 0;
    for (std::int32_t i = UHL[k]; i != 0; i = UHL[i]) {
      MergeTail(LIST, end, JL, LIDX[i], LNEXT[i], LPTR[i + 1] - LPTR[i], k, tail, tailstart);
    }
    if (LIST[end] != k) return fail("COL", k, " HAS A NULL PIVOT");
    std::int32_t lcount = 0;
    if (!StoreIndices(LIST, k, end, tail, tailstart, JL, JLROOM, jlused, LIDX[k], lcount)) {
      return fail("COL", k, " EXCEEDS JL STORAGE");
    }
    LPTR[k + 1] = LPTR[k] + lcount;

    // Row k of U: row k of M from the diagonal on, and the rest of every finished row of U whose
    // column of L reaches row k.
    LIST[end] = end;
    for (std::int32_t p = IAP[k]; p < IAP[k + 1]; ++p) {
      std::int32_t c = column(JAP[p]);
      if (c >= k) {
        std::int32_t from = end;
        Merge(LIST, from, c);
      }
    }
    tail = 0;
    for (std::int32_t i = LHL[k]; i != 0; i = LHL[i]) {
      MergeTail(LIST, end, JU, UIDX[i], UNEXT[i], UPTR[i + 1] - UPTR[i], k, tail, tailstart);
    }
    if (LIST[end] != k) return fail("ROW", k, " HAS A NULL PIVOT");
    std::int32_t ucount = 0;
    if (!StoreIndices(LIST, k, end, tail, tailstart, JU, JUROOM, juused, UIDX[k], ucount)) {
      return fail("ROW", k, " EXCEEDS JU STORAGE");
    }
    UPTR[k + 1] = UPTR[k] + ucount;

    // The columns of L waiting at row k and the rows of U waiting at column k move on to their
    // next index; column k of L and row k of U start waiting at their first.
    for (std::int32_t i = LHL[k]; i != 0;) {
      std::int32_t inext = LHL[i];
      std::int32_t t = ++LNEXT[i];
      if (t < LPTR[i + 1] - LPTR[i]) Wait(LHL, JL[LIDX[i] + t], i);
      i = inext;
    }
    for (std::int32_t i = UHL[k]; i != 0;) {
      std::int32_t inext = UHL[i];
      std::int32_t t = ++UNEXT[i];
      if (t < UPTR[i + 1] - UPTR[i]) Wait(UHL, JU[UIDX[i] + t], i);
      i = inext;
    }
    LNEXT[k] = 0;
    if (lcount > 0) Wait(LHL, JL[LIDX[k]], k);
    UNEXT[k] = 0;
    if (ucount > 0) Wait(UHL, JU[UIDX[k]], k);
  }
}

void NumericLDU(std::int32_t N, const PointerVector& IAP, WorkArea<const std::int32_t> JAP,
                WorkArea<const float> values, const FactorLists& lists, WorkArea<float> LVAL,
                RealVector& DINV, const PointerVector& UPTR, WorkArea<float> UVAL, RealVector& ROW,
                std::int32_t& flag) {
  RequireEquations(N);
  const std::int32_t nnz = IAP[N + 1] - 1;
  const std::int32_t nl = lists.LROWPTR[N + 1] - 1;
  const std::int32_t nu = UPTR[N + 1] - 1;
  if (nnz < 0 || nnz > maxjacentries || nnz > JAP.size() || nnz > values.size() || nl < 0 ||
      nl > maxfactorentries || nl > LVAL.size() || nu < 0 || nu > maxfactorentries ||
      nu > UVAL.size()) {
    throw std::out_of_range("NumericLDU: the structure does not fit its areas");
  }
  const std::int32_t* iap = Origin(IAP);
  const std::int32_t* jap = JAP.origin();
  const std::int16_t* source = Origin(lists.MSOURCE);
  const float* a = values.origin();
  const std::int32_t* lrowptr = Origin(lists.LROWPTR);
  const std::int16_t* lcol = Origin(lists.LCOL);
  float* lval = LVAL.origin();
  float* dinv = Origin(DINV);
  const std::int32_t* uptr = Origin(UPTR);
  const std::int16_t* ucol = Origin(lists.UCOL);
  float* uval = UVAL.origin();
  float* w = Origin(ROW);

  // w is 0 outside the row being eliminated: a row's updates stay within its structure, and the
  // row clears every entry of it as it reads the entry.
  flag = 0;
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
    if (pivot == 0.0f) {
      flag = k;
      return;
    }
    const float d = 1.0f / pivot;
    dinv[k] = d;
    for (std::int32_t q = uptr[k]; q < uptr[k + 1]; ++q) {
      const std::int32_t j = ucol[q];
      uval[q] = w[j] * d;
      w[j] = 0.0f;
    }
  }
}

void SolveLDU(std::int32_t N, const EquationVector& RPERM, const EquationVector& CPERM,
              const FactorLists& lists, WorkArea<const float> LVAL, const RealVector& DINV,
              const PointerVector& UPTR, WorkArea<const float> UVAL, RealVector& x,
              const RealVector& b, WorkArea<float> t) {
  RequireEquations(N);
  const std::int32_t nl = lists.LROWPTR[N + 1] - 1;
  const std::int32_t nu = UPTR[N + 1] - 1;
  if (nl < 0 || nl > maxfactorentries || nl > LVAL.size() || nu < 0 || nu > maxfactorentries ||
      nu > UVAL.size() || t.size() < N) {
    throw std::out_of_range("SolveLDU: the factors do not fit their areas");
  }
  const std::int32_t* rperm = Origin(RPERM);
  const std::int32_t* cperm = Origin(CPERM);
  const std::int32_t* lrowptr = Origin(lists.LROWPTR);
  const std::int16_t* lcol = Origin(lists.LCOL);
  const float* lval = LVAL.origin();
  const float* dinv = Origin(DINV);
  const std::int32_t* uptr = Origin(UPTR);
  const std::int16_t* ucol = Origin(lists.UCOL);
  const std::int32_t* lplain = Origin(lists.LPLAIN);
  const std::int32_t* uplain = Origin(lists.UPLAIN);
  const float* uval = UVAL.origin();
  const float* bb = Origin(b);
  float* xx = Origin(x);
  float* tt = t.origin();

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
  // chain from each row to the next. b is read completely before x is written, so x may be b.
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

SparseSetUp SetUpSparse(TextOut& report, SparseWork& s, std::int32_t N) {
  RequireEquations(N);
  std::int32_t flag = 0;
  s.NNZ = 0;
  s.JLROOM = 0;
  s.JUROOM = 0;
  s.LROOM = 0;
  s.UROOM = 0;
  for (std::int32_t k = 1; k <= N + 1; ++k) s.lists.LROWPTR[k] = 1;
  const std::int32_t nnz = s.IA[N + 1] - 1;
  OrderMinDeg(report, N, s.IA, s.JA, s.PERM, s.IPERM, maxorderpool, {s.IW2, 1, maxorderpool},
              {s.IW2, maxorderpool + 1, maxorderpool}, flag);
  if (flag != 0) return SparseSetUp::OrderFailed;
  if (2 * nnz > maxsparsework) return SparseSetUp::NoRoom;

  s.NNZ = nnz;
  for (std::int32_t j = 1; j <= N + 1; ++j) s.IACOPY[j] = s.IA[j];
  for (std::int32_t p = 1; p <= nnz; ++p) s.IW2[p] = s.JA[p];
  PermutePattern(N, s.IAP, s.JAP(), s.IACOPY, {s.IW2, nnz + 1, nnz}, s.PERM, s.IPERM, s.IWORK1);

  s.JLROOM = (maxsparsework - nnz) / 2;
  s.JUROOM = maxsparsework - nnz - s.JLROOM;
  SymbolicLDU(report, N, s.IAP, s.JAP(), s.JLROOM, s.LPTR, s.JL(), s.LIDX, s.JUROOM, s.UPTR, s.JU(),
              s.UIDX, s.SYMWORK, flag);
  if (flag != 0) return SparseSetUp::SymbolicFailed;

  // Each factor area takes at least NNZ entries, so that the mechanisms that fit W2 are the
  // ones that always have.
  const std::int32_t lroom = std::max(nnz, s.LPTR[N + 1]);
  const std::int32_t uroom = std::max(nnz, s.UPTR[N + 1]);
  if (nnz + lroom + uroom > maxsparsework) return SparseSetUp::NoRoom;
  if (!ExpandFactorLists(s, N)) return SparseSetUp::NoRoom;
  s.LROOM = lroom;
  s.UROOM = uroom;
  return SparseSetUp::Done;
}

std::int32_t FactorSparse(SparseWork& s, std::int32_t N) {
  std::int32_t flag = 0;
  NumericLDU(N, s.IAP, s.JAP(), s.VALUES(), s.lists, s.LVAL(), s.DINV, s.UPTR, s.UVAL(), s.ROW,
             flag);
  return flag;
}

void SolveSparse(SparseWork& s, std::int32_t N, RealVector& x) {
  SolveLDU(N, s.PERM, s.PERM, s.lists, s.LVAL(), s.DINV, s.UPTR, s.UVAL(), x, x, {s.W2, 1, N});
}
