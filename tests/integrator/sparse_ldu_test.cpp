#include "integrator/sparse_ldu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "integrator/min_degree.h"

// The tests' view of the structure the solver builds, and a way to run its symbolic
// factorisation on a row pattern of their own.
class SparseLDUProbe {
 public:
  explicit SparseLDUProbe(const SparseLDU& s) : s(s) {}

  const PointerVector& IAP() const { return s.IAP; }
  std::int32_t JAP(std::int32_t p) const { return s.IW2[p]; }
  const PointerVector& LPTR() const { return s.LPTR; }
  const PointerVector& UPTR() const { return s.UPTR; }
  // The row of the p-th entry of column k of L, the column of the p-th entry of row k of U.
  std::int32_t LRow(std::int32_t k, std::int32_t p) const {
    return s.IW2[s.NNZ + s.LIDX[k] + p - s.LPTR[k]];
  }
  std::int32_t UColumn(std::int32_t k, std::int32_t p) const {
    return s.IW2[s.NNZ + s.JLROOM + s.UIDX[k] + p - s.UPTR[k]];
  }

  // The symbolic factorisation of n rows given as IAP and JAP, with JLROOM and JUROOM entries.
  static SparseFault Symbolic(SparseLDU& s, int n, const std::vector<int>& iap,
                              const std::vector<int>& jap, int jlroom, int juroom) {
    s.N_ = n;
    for (std::size_t r = 0; r < iap.size(); ++r) s.IAP[r + 1] = iap[r];
    s.NNZ = static_cast<int>(jap.size());
    for (std::size_t p = 0; p < jap.size(); ++p) s.IW2[p + 1] = jap[p];
    s.JLROOM = jlroom;
    s.JUROOM = juroom;
    return s.SymbolicLDU();
  }

 private:
  const SparseLDU& s;
};

namespace {

// Matrices of the tests, indexed from 1 (row and column 0 unused); an entry that is not 0 is in
// the pattern.
using Dense = std::vector<std::vector<double>>;
using Lists = std::vector<std::vector<int>>;  // index lists, the first one for row/column 1

Dense Zero(int n) {
  return Dense(n + 1, std::vector<double>(n + 1, 0.0));
}
int Order(const Dense& a) {
  return static_cast<int>(a.size()) - 1;
}

// The pattern column by column, as a problem hands it over.
struct Pattern {
  std::vector<std::int32_t> IA, JA;

  explicit Pattern(const Dense& a) {
    int n = Order(a);
    IA.push_back(1);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        if (a[i][j] != 0.0) JA.push_back(i);
      }
      IA.push_back(static_cast<int>(JA.size()) + 1);
    }
  }
  explicit Pattern(const Lists& columns) {
    IA.push_back(1);
    for (const std::vector<int>& rows : columns) {
      JA.insert(JA.end(), rows.begin(), rows.end());
      IA.push_back(static_cast<int>(JA.size()) + 1);
    }
  }
  SparsePattern View() const { return {static_cast<std::int32_t>(IA.size()) - 1, IA, JA}; }
};

// The ordering of a pattern on its own, as the solver's set-up runs it.
struct Ordering {
  PointerVector IA;
  PatternTable JA;
  EquationVector PERM, IPERM;
  Table<std::int32_t, maxsparsework> IW2;
  SparseFault fault{"none", -1, ""};

  Ordering(const Pattern& p, int room = maxorderpool) {
    for (std::size_t j = 0; j < p.IA.size(); ++j) IA[j + 1] = p.IA[j];
    for (std::size_t q = 0; q < p.JA.size(); ++q) JA[q + 1] = p.JA[q];
    const int n = static_cast<int>(p.IA.size()) - 1;
    fault = OrderMinDeg(n, IA, JA, PERM, IPERM, room, {IW2, 1, maxorderpool},
                        {IW2, maxorderpool + 1, maxorderpool});
  }
};

// Structures of the classic shapes, with values that make them diagonally dominant by rows.
Dense Shaped(int n, bool (*in)(int, int, int)) {
  Dense a = Zero(n);
  for (int i = 1; i <= n; ++i) {
    double row = 0.0;
    for (int j = 1; j <= n; ++j) {
      if (i == j || !in(n, i, j)) continue;
      a[i][j] = 0.25 * ((i * 7 + j * 3) % 5) - 0.6;
      if (a[i][j] == 0.0) a[i][j] = 0.3;
      row += std::fabs(a[i][j]);
    }
    a[i][i] = (i % 2 ? 1.0 : -1.0) * (row + 0.5 + 0.125 * i);
  }
  return a;
}
bool Diagonal(int, int, int) {
  return false;
}
bool Arrow(int, int i, int j) {
  return i == 1 || j == 1;
}  // the hub is vertex 1
bool Tridiagonal(int, int i, int j) {
  return std::abs(i - j) == 1;
}
bool Full(int, int, int) {
  return true;
}
// X + Y -> P with X = 1, Y = 2, P = 3: rows X, Y and P of columns X and Y, and nothing in
// column P but its diagonal, so the pattern and its transpose differ.
bool Reaction(int, int i, int j) {
  return j <= 2 && i <= 3;
}

Dense RandomDominant(std::mt19937& gen, int n, double density) {
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  Dense a = Zero(n);
  for (int i = 1; i <= n; ++i) {
    double row = 0.0;
    for (int j = 1; j <= n; ++j) {
      if (i == j || chance(gen) >= density) continue;
      a[i][j] = value(gen);
      if (a[i][j] == 0.0) a[i][j] = 0.5;
      row += std::fabs(a[i][j]);
    }
    a[i][i] = (value(gen) < 0 ? -1.0 : 1.0) * static_cast<float>(row + 0.5 + chance(gen));
  }
  return a;
}

// The order and the factors of one Newton matrix, set up as the integrator does it.
struct Factored {
  Pattern pattern;
  SparseLDU s;
  int n = 0;

  explicit Factored(const Dense& a) : pattern(a), n(Order(a)) {
    EXPECT_EQ(s.SetUp(pattern.View()).status, SparseSetUp::Done);
  }
  std::int32_t Factor(const Dense& a) {
    std::span<float> values = s.Values();
    for (int j = 1; j <= n; ++j) {
      for (int p = pattern.IA[j - 1]; p < pattern.IA[j]; ++p) {
        values[p - 1] = static_cast<float>(a[pattern.JA[p - 1]][j]);
      }
    }
    return s.Factor();
  }
  std::vector<double> Solve(const std::vector<double>& b) {
    RealVector x;
    for (int i = 1; i <= n; ++i) x[i] = static_cast<float>(b[i]);
    s.Solve(x);
    std::vector<double> out(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) out[i] = x[i];
    return out;
  }
};

// The largest residual of A*x = b (or of its transpose), relative to the size of the terms.
double Residual(const Dense& a, const std::vector<double>& x, const std::vector<double>& b,
                bool transposed = false) {
  int n = Order(a);
  double worst = 0.0;
  for (int i = 1; i <= n; ++i) {
    double sum = -b[i];
    double scale = std::fabs(b[i]);
    for (int j = 1; j <= n; ++j) {
      double aij = transposed ? a[j][i] : a[i][j];
      sum += aij * x[j];
      scale += std::fabs(aij * x[j]);
    }
    worst = std::max(worst, std::fabs(sum) / scale);
  }
  return worst;
}

std::vector<double> RandomVector(std::mt19937& gen, int n) {
  std::uniform_real_distribution<float> value(-2.0f, 2.0f);
  std::vector<double> b(n + 1, 0.0);
  for (int i = 1; i <= n; ++i) b[i] = value(gen);
  return b;
}

// The permutation check and the reference elimination of the symmetrised graph: every vertex
// the ordering chose must have had the least degree (itself counted) at its turn.
void ExpectMinimumDegree(const Dense& a, const EquationVector& PERM, const EquationVector& IPERM) {
  int n = Order(a);
  std::vector<std::vector<bool>> adj(n + 1, std::vector<bool>(n + 1, false));
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (i != j && a[i][j] != 0.0) adj[i][j] = adj[j][i] = true;
    }
  }
  std::vector<bool> gone(n + 1, false);
  auto degree = [&](int v) {
    int d = 1;
    for (int u = 1; u <= n; ++u) d += (!gone[u] && adj[v][u]) ? 1 : 0;
    return d;
  };
  for (int k = 1; k <= n; ++k) {
    int v = PERM[k];
    ASSERT_TRUE(v >= 1 && v <= n && !gone[v]) << "position " << k;
    ASSERT_EQ(IPERM[v], k);
    int least = n + 1;
    for (int u = 1; u <= n; ++u) {
      if (!gone[u]) least = std::min(least, degree(u));
    }
    ASSERT_EQ(degree(v), least) << "position " << k << " vertex " << v;
    gone[v] = true;
    for (int x = 1; x <= n; ++x) {
      for (int y = 1; y <= n; ++y) {
        if (x != y && !gone[x] && !gone[y] && adj[v][x] && adj[v][y]) adj[x][y] = true;
      }
    }
  }
}

std::vector<int> Perm(const EquationVector& PERM, int n) {
  std::vector<int> p;
  for (int k = 1; k <= n; ++k) p.push_back(PERM[k]);
  return p;
}

// ---- the ordering ----

TEST(OrderMinDeg, OrdersSmallGraphsAsTheirEliminationRequires) {
  struct Case {
    const char* name;
    int n;
    bool (*in)(int, int, int);
    std::vector<int> perm;
  };
  // Ties go to the lower vertex number.
  const Case cases[] = {
      {"diagonal", 5, Diagonal, {1, 2, 3, 4, 5}},
      // Leaves first; the hub waits until it is no busier than the last leaf.
      {"arrow", 5, Arrow, {2, 3, 4, 1, 5}},
      {"tridiagonal", 5, Tridiagonal, {1, 2, 3, 4, 5}},
      {"dense", 4, Full, {1, 2, 3, 4}},
      // Symmetrised, P is coupled to X and Y and is no cheaper than they are.
      {"reaction", 3, Reaction, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Dense a = Shaped(c.n, c.in);
    Ordering o{Pattern(a)};
    EXPECT_FALSE(o.fault) << c.name;
    EXPECT_EQ(Perm(o.PERM, c.n), c.perm) << c.name;
  }
}

TEST(OrderMinDeg, ChoosesALeastDegreeVertexAtEveryStepOfRandomPatterns) {
  std::mt19937 gen(20240601);
  const struct {
    int n;
    double density;
  } sizes[] = {{1, 0.0},   {2, 1.0},  {7, 0.3},   {12, 0.2},
               {20, 0.15}, {33, 0.1}, {65, 0.05}, {65, 0.12}};
  for (auto size : sizes) {
    for (int trial = 0; trial < 6; ++trial) {
      Dense a = RandomDominant(gen, size.n, size.density);
      Ordering o{Pattern(a)};
      ASSERT_FALSE(o.fault) << o.fault.word;
      SCOPED_TRACE(testing::Message() << "n " << size.n << " trial " << trial);
      ExpectMinimumDegree(a, o.PERM, o.IPERM);
    }
  }
}

TEST(OrderMinDeg, TellsEachErrorWithItsPlace) {
  struct Case {
    const char* name;
    Lists columns;        // rows of each column
    std::vector<int> ia;  // when given, replaces the pointers made from the columns
    int room;
    SparseFault fault;
  };
  const Case cases[] = {
      {"list before its predecessor",
       {{1}, {2}, {3}},
       {1, 3, 2, 4},
       1500,
       {"ROW", 2, " OF A IS NULL"}},
      {"diagonal missing", {{1, 3}, {1}, {3}}, {}, 1500, {"COLUMN", 2, ".. DIAGONAL MISSING"}},
      // Three vertices and three couplings need 3 + 6 cells; the third coupling finds one.
      {"pool exhausted", {{1, 2, 3}, {2, 3}, {3}}, {}, 8, {"ROW", 2, " EXCEEDS STORAGE"}},
  };
  for (const Case& c : cases) {
    Pattern p(c.columns);
    if (!c.ia.empty()) p.IA = c.ia;
    Ordering o(p, c.room);
    EXPECT_EQ(o.fault, c.fault) << c.name;
  }
}

TEST(OrderMinDeg, RejectsAPatternWhoseSymmetrisedAdjacencyExceedsThePool) {
  // 65 species, the rates of the next 18 depending on each: within JA, but every coupling is
  // one-sided and needs two cells, which the 1435 free cells cannot give.
  const int n = 65;
  Dense a = Zero(n);
  for (int j = 1; j <= n; ++j) {
    for (int i = j; i <= std::min(n, j + 18); ++i) a[i][j] = 1.0;
  }
  Pattern pattern(a);
  ASSERT_LE(pattern.JA.size(), static_cast<std::size_t>(maxjacentries));
  int cells = n, first = 0;
  for (int j = 1; j <= n && first == 0; ++j) {
    cells += 2 * (std::min(n, j + 18) - j);
    if (cells > maxorderpool) first = j;
  }
  SparseLDU s;
  const SparseOutcome outcome = s.SetUp(pattern.View());
  EXPECT_EQ(outcome.status, SparseSetUp::OrderFailed);
  EXPECT_EQ(outcome.fault, (SparseFault{"ROW", first, " EXCEEDS STORAGE"}));
}

// ---- the permuted pattern and the symbolic factorisation ----

// The reference fill: boolean elimination of M(r, k) = A(PERM(r), PERM(k)).
std::vector<std::vector<bool>> ReferenceFill(const Dense& a, const EquationVector& PERM) {
  int n = Order(a);
  std::vector<std::vector<bool>> f(n + 1, std::vector<bool>(n + 1, false));
  for (int r = 1; r <= n; ++r) {
    for (int k = 1; k <= n; ++k) f[r][k] = a[PERM[r]][PERM[k]] != 0.0;
  }
  for (int i = 1; i <= n; ++i) {
    for (int r = i + 1; r <= n; ++r) {
      if (!f[r][i]) continue;
      for (int c = i + 1; c <= n; ++c) f[r][c] = f[r][c] || f[i][c];
    }
  }
  return f;
}

// Checks the permuted pattern, and the structure of L and U read back through their compressed
// index lists, against the matrix and the reference fill.
void ExpectStructure(const SparseLDU& solver, const Dense& a) {
  int n = Order(a);
  const SparseLDUProbe s(solver);
  const EquationVector& PERM = solver.Permutation();
  for (int r = 1; r <= n; ++r) {
    std::vector<int> row, want;
    for (int p = s.IAP()[r]; p < s.IAP()[r + 1]; ++p) row.push_back(s.JAP(p));
    for (int k = 1; k <= n; ++k) {
      if (a[PERM[r]][PERM[k]] != 0.0) want.push_back(k);
    }
    ASSERT_EQ(row, want) << "row " << r << " of the permuted pattern";
  }
  auto fill = ReferenceFill(a, PERM);
  for (int k = 1; k <= n; ++k) {
    std::vector<int> lcol, ucol, lwant, uwant;
    for (int p = s.LPTR()[k]; p < s.LPTR()[k + 1]; ++p) lcol.push_back(s.LRow(k, p));
    for (int p = s.UPTR()[k]; p < s.UPTR()[k + 1]; ++p) ucol.push_back(s.UColumn(k, p));
    for (int i = k + 1; i <= n; ++i) {
      if (fill[i][k]) lwant.push_back(i);
      if (fill[k][i]) uwant.push_back(i);
    }
    ASSERT_EQ(lcol, lwant) << "column " << k << " of L";
    ASSERT_EQ(ucol, uwant) << "row " << k << " of U";
  }
}

// The matrix shapes every factorisation test runs through.
struct Shape {
  const char* name;
  int n;
  bool (*in)(int, int, int);
};
const Shape kShapes[] = {{"diagonal", 6, Diagonal},
                         {"arrow", 8, Arrow},
                         {"tridiagonal", 9, Tridiagonal},
                         {"dense", 4, Full},
                         {"reaction", 3, Reaction}};

TEST(SymbolicLDU, GivesTheFillOfTheOrderedMatrix) {
  for (const Shape& c : kShapes) {
    Dense a = Shaped(c.n, c.in);
    Factored f(a);
    SCOPED_TRACE(c.name);
    ExpectStructure(f.s, a);
  }
  std::mt19937 gen(77);
  for (int trial = 0; trial < 40; ++trial) {
    int n = 1 + trial * 64 / 39;
    // About two or four couplings per species, the sparseness of a mechanism: denser random
    // patterns fill in beyond what W2 holds.
    Dense a = RandomDominant(gen, n, std::min(1.0, (trial % 2 ? 2.0 : 4.0) / n));
    Factored f(a);
    SCOPED_TRACE(testing::Message() << "random n " << n);
    ExpectStructure(f.s, a);
  }
}

// Runs the symbolic factorisation on a pattern given by rows (IAP as given, JAP the lists run
// together).
struct Symbolic {
  SparseLDU s;
  SparseFault fault;

  Symbolic(int n, const std::vector<int>& iap, const std::vector<int>& jap, int jlroom, int juroom)
      : fault(SparseLDUProbe::Symbolic(s, n, iap, jap, jlroom, juroom)) {}
};

// The rows of the arrow with its hub first, left in this order: everything fills in, and every
// index list after the first is the trailing part of an earlier one.
std::vector<int> ArrowRows(int n, std::vector<int>& iap) {
  std::vector<int> jap;
  iap.clear();
  for (int r = 1; r <= n; ++r) {
    iap.push_back(static_cast<int>(jap.size()) + 1);
    if (r == 1) {
      for (int k = 1; k <= n; ++k) jap.push_back(k);
    } else {
      jap.push_back(1);
      jap.push_back(r);
    }
  }
  iap.push_back(static_cast<int>(jap.size()) + 1);
  return jap;
}

TEST(SymbolicLDU, StoresTrailingIndexListsOnlyOnce) {
  const int n = 9;
  std::vector<int> iap;
  std::vector<int> jap = ArrowRows(n, iap);
  Symbolic fits(n, iap, jap, n - 1, n - 1);
  ASSERT_FALSE(fits.fault) << fits.fault.word;
  const SparseLDUProbe f(fits.s);
  EXPECT_EQ(f.LPTR()[n + 1] - 1, n * (n - 1) / 2);
  EXPECT_EQ(f.UPTR()[n + 1] - 1, n * (n - 1) / 2);
  for (int k = 1; k < n; ++k) {
    for (int p = f.LPTR()[k]; p < f.LPTR()[k + 1]; ++p) {
      EXPECT_EQ(f.LRow(k, p), k + 1 + p - f.LPTR()[k]);
    }
    for (int p = f.UPTR()[k]; p < f.UPTR()[k + 1]; ++p) {
      EXPECT_EQ(f.UColumn(k, p), k + 1 + p - f.UPTR()[k]);
    }
  }
  Symbolic tight(n, iap, jap, n - 2, n - 1);
  EXPECT_EQ(tight.fault, (SparseFault{"COL", 1, " EXCEEDS JL STORAGE"}));
}

TEST(SymbolicLDU, TellsEachErrorWithItsPlace) {
  struct Case {
    const char* name;
    int n;
    std::vector<int> iap, jap;
    int jlroom, juroom;
    SparseFault fault;
  };
  const Case cases[] = {
      {"row before its predecessor", 2, {1, 3, 2}, {1, 2}, 10, 10, {"ROW", 2, " OF A IS NULL"}},
      {"no diagonal and no fill", 2, {1, 2, 4}, {2, 1, 2}, 10, 10, {"COL", 1, " HAS A NULL PIVOT"}},
      {"JL full", 3, {1, 3, 5, 6}, {1, 2, 1, 2, 3}, 0, 10, {"COL", 1, " EXCEEDS JL STORAGE"}},
      {"JU full", 3, {1, 3, 5, 6}, {1, 2, 1, 2, 3}, 10, 0, {"ROW", 1, " EXCEEDS JU STORAGE"}},
      // JU has room for row 1 but not for row 2, whose fill from row 1 is not a trailing part
      // of row 1's list.
      {"JU full later",
       4,
       {1, 4, 7, 8, 9},
       {1, 2, 3, 1, 2, 4, 3, 4},
       10,
       2,
       {"ROW", 2, " EXCEEDS JU STORAGE"}},
      {"repeated entry below",
       2,
       {1, 2, 5},
       {1, 1, 1, 2},
       10,
       10,
       {"COL", 1, " HAS DUPLICATE ENTRY"}},
      {"repeated entry above",
       2,
       {1, 4, 5},
       {1, 2, 2, 2},
       10,
       10,
       {"COL", 2, " HAS DUPLICATE ENTRY"}},
      {"repeated diagonal", 1, {1, 3}, {1, 1}, 10, 10, {"COL", 1, " HAS DUPLICATE ENTRY"}},
  };
  for (const Case& c : cases) {
    Symbolic run(c.n, c.iap, c.jap, c.jlroom, c.juroom);
    EXPECT_EQ(run.fault, c.fault) << c.name;
  }
}

TEST(SymbolicLDU, AcceptsADiagonalMadeByFill) {
  // Row 2 has no diagonal of its own, but eliminating row 1 fills it in.
  Symbolic run(2, {1, 3, 4}, {1, 2, 1}, 10, 10);
  EXPECT_FALSE(run.fault) << run.fault.word;
}

// ---- values, numeric factorisation and solve ----

TEST(SparseSolve, SolvesTheTrueMatrixOfEveryShape) {
  std::mt19937 gen(5);
  for (const Shape& c : kShapes) {
    Dense a = Shaped(c.n, c.in);
    Factored f(a);
    ASSERT_EQ(f.Factor(a), 0) << c.name;
    std::vector<double> b = RandomVector(gen, c.n);
    std::vector<double> x = f.Solve(b);
    EXPECT_LT(Residual(a, x, b), 2e-6) << c.name;
  }
}

TEST(SparseSolve, ReactionPatternIsNotSolvedTransposed) {
  // Species X and Y react to P: the pattern has rows X, Y, P in columns X and Y only.
  Dense a = Zero(3);
  a[1][1] = 2.0;
  a[2][1] = 1.0;
  a[3][1] = -1.5;
  a[1][2] = 0.5;
  a[2][2] = 3.0;
  a[3][2] = 2.0;
  a[3][3] = 1.0;
  Factored f(a);
  ASSERT_EQ(f.Factor(a), 0);
  std::vector<double> b = {0.0, 1.0, -2.0, 0.5};
  std::vector<double> x = f.Solve(b);
  EXPECT_LT(Residual(a, x, b), 1e-6);
  EXPECT_GT(Residual(a, x, b, true), 0.1);
}

TEST(SparseSolve, DiagonalMatrixKeepsItsOrderHasEmptyFactorsAndDividesByItsDiagonal) {
  Dense a = Shaped(4, Diagonal);
  Factored f(a);
  EXPECT_EQ(Perm(f.s.Permutation(), 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(SparseLDUProbe(f.s).LPTR()[5], 1);
  EXPECT_EQ(SparseLDUProbe(f.s).UPTR()[5], 1);
  ASSERT_EQ(f.Factor(a), 0);
  std::vector<double> b = {0.0, 1.0, -3.0, 0.25, 7.0};
  std::vector<double> x = f.Solve(b);
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(x[i], b[i] / a[i][i]) << i;
}

TEST(SparseSolve, SolvesRandomSparseMatricesAfterEachRefactorisation) {
  std::mt19937 gen(123457);
  for (int trial = 0; trial < 60; ++trial) {
    int n = 1 + (trial * 37) % 65;
    double density = (trial % 3 + 1) * 0.04;
    Dense a = RandomDominant(gen, n, density);
    Factored f(a);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n);
    // The structure is reused for new values, as at every Newton-matrix evaluation, and one
    // factorisation serves several right-hand sides, as in the corrector iterations.
    for (int refactor = 0; refactor < 2; ++refactor) {
      Dense values = a;
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
          if (i != j) values[i][j] *= refactor ? -0.5 : 1.0;
        }
      }
      ASSERT_EQ(f.Factor(values), 0);
      for (int rhs = 0; rhs < 2; ++rhs) {
        std::vector<double> b = RandomVector(gen, n);
        std::vector<double> x = f.Solve(b);
        EXPECT_LT(Residual(values, x, b), 1e-5);
      }
    }
  }
}

// The solution of A*x = b in float by the row-by-row elimination of the ordered matrix in its
// reference fill, operation for operation: row k takes the columns i of L ascending, each
// subtracting l * u(i, j) from the entries j of row i of U, and divides its part of U by the
// pivot; the solve subtracts t(i) * l(k, i) for ascending i, scales by the reciprocal pivot, then
// subtracts the sum of u(k, j) * t(j) taken over ascending j.
std::vector<float> EliminationSolve(const Dense& a, const EquationVector& PERM,
                                    const std::vector<double>& b) {
  int n = Order(a);
  auto fill = ReferenceFill(a, PERM);
  std::vector<std::vector<float>> L(n + 1, std::vector<float>(n + 1, 0.0f)), U = L;
  std::vector<float> dinv(n + 1, 0.0f);
  for (int k = 1; k <= n; ++k) {
    std::vector<float> w(n + 1, 0.0f);
    for (int c = 1; c <= n; ++c) w[c] = static_cast<float>(a[PERM[k]][PERM[c]]);
    for (int i = 1; i < k; ++i) {
      if (!fill[k][i]) continue;
      const float l = w[i];
      L[k][i] = l;
      for (int j = i + 1; j <= n; ++j) {
        if (fill[i][j]) w[j] = w[j] - l * U[i][j];
      }
    }
    dinv[k] = 1.0f / w[k];
    for (int j = k + 1; j <= n; ++j) {
      if (fill[k][j]) U[k][j] = w[j] * dinv[k];
    }
  }
  std::vector<float> t(n + 1, 0.0f), x(n + 1, 0.0f);
  for (int k = 1; k <= n; ++k) {
    float tk = static_cast<float>(b[PERM[k]]);
    for (int i = 1; i < k; ++i) {
      if (fill[k][i]) tk = tk - t[i] * L[k][i];
    }
    t[k] = dinv[k] * tk;
  }
  for (int k = n; k >= 1; --k) {
    float sum = 0.0f;
    for (int j = k + 1; j <= n; ++j) {
      if (fill[k][j]) sum = sum + U[k][j] * t[j];
    }
    t[k] = t[k] - sum;
    x[PERM[k]] = t[k];
  }
  return x;
}

TEST(SparseSolve, GivesTheFloatResultsOfTheRowByRowEliminationExactly) {
  // Every rounding of the factors and the solve is fixed by the order of the operations, which
  // the results of the simulations depend on.
  std::mt19937 gen(31337);
  std::vector<Dense> matrices;
  for (const Shape& c : kShapes) matrices.push_back(Shaped(c.n, c.in));
  for (int trial = 0; trial < 30; ++trial) {
    int n = 2 + (trial * 23) % 64;
    matrices.push_back(RandomDominant(gen, n, std::min(1.0, (trial % 2 ? 2.0 : 4.0) / n)));
  }
  for (const Dense& a : matrices) {
    int n = Order(a);
    Factored f(a);
    SCOPED_TRACE(testing::Message() << "n " << n);
    ASSERT_EQ(f.Factor(a), 0);
    // Right-hand sides of zeros of either sign, alone and among other values, decide the sign
    // of the zeros in the solution: those must come out as the elimination gives them, too.
    for (int rhs = 0; rhs < 4; ++rhs) {
      std::vector<double> b = RandomVector(gen, n);
      for (int i = 1; i <= n && rhs >= 2; ++i) {
        if (rhs == 2 || gen() % 3 != 0) b[i] = gen() % 2 ? -0.0 : 0.0;
      }
      std::vector<float> want = EliminationSolve(a, f.s.Permutation(), b);
      std::vector<double> x = f.Solve(b);
      for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(x[i])),
                  std::bit_cast<std::uint32_t>(want[i]))
            << "x " << i << " = " << x[i] << ", want " << want[i];
      }
    }
  }
}

TEST(SparseFactor, FlagsAZeroPivotByItsPermutedRow) {
  // The hub X = 1 of a three-vertex arrow is ordered second, after leaf 2; eliminating the leaf
  // leaves it a pivot of exactly 1 - 1 * (2 / 2) = 0.
  Dense a = Zero(3);
  a[1][1] = 1.0;
  a[1][2] = 1.0;
  a[1][3] = 1.0;
  a[2][1] = 2.0;
  a[2][2] = 2.0;
  a[3][1] = 1.0;
  a[3][3] = 4.0;
  Factored f(a);
  ASSERT_EQ(Perm(f.s.Permutation(), 3), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(f.Factor(a), 2);

  Dense first = Shaped(2, Full);
  first[1][1] = 0.0;  // still in the pattern through the other matrix
  Factored g(Shaped(2, Full));
  EXPECT_EQ(g.Factor(first), 1);
}

TEST(SparseSetUp, NoRoomWhenThePatternOrItsFactorsExceedTheStorage) {
  // 35 coupled species: the pattern and its ordering fit, but the values and the two factor
  // areas of at least NNZ entries each do not.
  SparseLDU s;
  EXPECT_EQ(s.SetUp(Pattern(Shaped(35, Full)).View()).status, SparseSetUp::NoRoom);
  EXPECT_FALSE(s.Ready());
  // 37 coupled species: more entries than JA holds.
  EXPECT_EQ(s.SetUp(Pattern(Shaped(37, Full)).View()).status, SparseSetUp::NoRoom);
  EXPECT_FALSE(s.Ready());
}

}  // namespace

namespace {

struct SignatureList {
  std::vector<std::int32_t> numbers;
  void Put(std::int32_t v) { numbers.push_back(v); }
};

// Kernels that tell they ran: the factorisation by a row no matrix here has, the solve by a
// value it writes.
std::int32_t MarkedFactor(const float*, float*, float*, float*) {
  return 77;
}
void MarkedSolve(const float*, const float*, const float*, float* x) {
  x[1] = 42.0f;
}

TEST(SparseCompiled, TakesKernelsOnlyForItsOwnStructure) {
  const Dense a = Shaped(6, Arrow);
  Factored f(a);
  SignatureList own;
  PutLduSignature(f.s.Structure(), own);
  CompiledLDU kernels{own.numbers, MarkedFactor, MarkedSolve};
  ASSERT_TRUE(f.s.UseCompiled(&kernels));
  EXPECT_EQ(f.Factor(a), 77);
  EXPECT_EQ(f.Solve(std::vector<double>(7, 1.0))[1], 42.0);

  // One number of the structure otherwise, one more or one less: the general code.
  std::vector<std::int32_t> changed = own.numbers;
  changed[changed.size() / 2] += 1;
  std::vector<std::int32_t> longer = own.numbers;
  longer.push_back(1);
  std::vector<std::int32_t> shorter(own.numbers.begin(), own.numbers.end() - 1);
  for (const std::vector<std::int32_t>* other : {&changed, &longer, &shorter}) {
    CompiledLDU wrong{*other, MarkedFactor, MarkedSolve};
    EXPECT_FALSE(f.s.UseCompiled(&wrong));
    EXPECT_FALSE(f.s.RunsCompiled());
    EXPECT_EQ(f.Factor(a), 0);
  }
  EXPECT_FALSE(f.s.UseCompiled(nullptr));

  // A new set-up forgets the kernels of the last.
  ASSERT_TRUE(f.s.UseCompiled(&kernels));
  ASSERT_EQ(f.s.SetUp(f.pattern.View()).status, SparseSetUp::Done);
  EXPECT_FALSE(f.s.RunsCompiled());
  EXPECT_EQ(f.Factor(a), 0);
  const std::vector<double> b = {0.0, 1.0, -2.0, 0.5, 3.0, 1.0, -1.0};
  EXPECT_LT(Residual(a, f.Solve(b), b), 2e-6);
}

}  // namespace
