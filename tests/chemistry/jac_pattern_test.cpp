#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chemistry/newton_matrix.h"
#include "chemistry/reaction_table.h"

namespace {

using reactiontable::MakeMechanism;
using reactiontable::Reaction;

// The pattern as lists of rows, column by column.
std::vector<std::vector<int>> Columns(const JacobianPattern& s, int N) {
  std::vector<std::vector<int>> cols;
  for (int j = 1; j <= N; ++j) {
    std::vector<int> rows;
    for (int p = s.IA[j]; p < s.IA[j + 1]; ++p) rows.push_back(s.JA[p]);
    cols.push_back(rows);
  }
  return cols;
}

TEST(BuildJacPattern, BimolecularReactionFillsItsReactantColumns) {
  // X + Y -> P + Q with X, Y, P, Q the species 1..4.
  auto m = MakeMechanism(4, {{{1, 2}, {{1.0f, 3}, {1.0f, 4}}, 1.0f}});
  auto a = std::make_unique<NewtonAssembly>();
  BuildJacPattern(*m, *a);
  using V = std::vector<std::vector<int>>;
  EXPECT_EQ(a->pattern.N, 4);
  EXPECT_EQ(Columns(a->pattern, 4), (V{{1, 2, 3, 4}, {1, 2, 3, 4}, {3}, {4}}));
  EXPECT_EQ(a->pattern.Entries(), 10);
}

TEST(BuildJacPattern, RowsAreUniqueSortedAndEveryColumnHasItsDiagonal) {
  auto m = MakeMechanism(6, {
                                {{5, 5}, {{1.0f, 2}, {0.5f, 1}}, 2.0f},  // X + X, low products
                                {{}, {{1.0f, 3}}, 0.1f},                 // no reactants
                                {{5}, {{1.0f, 1}, {1.0f, 2}}, 1.0f},     // repeats rows of 5
                                {{4, 6}, {{-1.0f, 2}, {1.0f, 1}}, 1.0f},
                            });
  // A product slot left negative is not part of the pattern; later slots still are.
  m->rxnspec[4][4] = -2;
  auto a = std::make_unique<NewtonAssembly>();
  BuildJacPattern(*m, *a);
  using V = std::vector<std::vector<int>>;
  EXPECT_EQ(Columns(a->pattern, 6), (V{{1}, {2}, {3}, {1, 4, 6}, {1, 2, 5}, {1, 4, 6}}));
}

// A mechanism of 65 species whose pattern has exactly entries entries: first-order reactions of
// species 1, 2, ... each with up to 15 products, the other species untouched.
std::unique_ptr<Mechanism> PatternOfSize(int entries) {
  const int n = maxspecies;
  int pairs = entries - n;  // every column holds its diagonal
  std::vector<Reaction> rs;
  for (int i = 1; pairs > 0; ++i) {
    std::vector<std::pair<float, int>> products;
    for (int j = 1; j <= n && pairs > 0; ++j) {
      if (j == i) continue;
      products.push_back({1.0f, j});
      --pairs;
      if (products.size() == maxproducts) {
        rs.push_back({{i}, products, 1.0f});
        products.clear();
      }
    }
    if (!products.empty()) rs.push_back({{i}, products, 1.0f});
  }
  return MakeMechanism(n, rs);
}

// Whether the integrator can hold a pattern is its caller's question, so the count must be
// exact on either side of the integrator's limit.
TEST(BuildJacPattern, CountsTheEntriesOfLargePatterns) {
  auto a = std::make_unique<NewtonAssembly>();
  for (int entries : {1300, 1301, 2000}) {
    BuildJacPattern(*PatternOfSize(entries), *a);
    EXPECT_EQ(a->pattern.Entries(), entries);
    EXPECT_EQ(a->pattern.IA[maxspecies + 1] - 1, entries);
  }
}

}  // namespace
