#include "chemistry/newton_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "chemistry/reaction_table.h"

namespace {

using reactiontable::MakeMechanism;
using reactiontable::MakeRateConstants;
using reactiontable::Reaction;

// The assembly of a reaction table, with the values it writes in the order of the pattern.
struct Assembled {
  std::unique_ptr<NewtonAssembly> a = std::make_unique<NewtonAssembly>();
  std::vector<float> values;
  float D = 0.0f;
  Table<float, maxspname> K;

  explicit Assembled(const Mechanism& m) {
    BuildJacPattern(m, *a);
    values.assign(a->pattern.Entries(), -1.0f);
  }
  void Build(const Table<float, maxreactnum>& rk, const SpeciesVector& y, float H, float l1) {
    BuildNewtonMatrix(*a, rk, y, H, l1, D, K, values);
  }
  // The value at (row i, column j).
  float At(int i, int j) const {
    const JacobianPattern& s = a->pattern;
    for (int p = s.IA[j]; p < s.IA[j + 1]; ++p) {
      if (s.JA[p] == i) return values[p - 1];
    }
    ADD_FAILURE() << i << "," << j << " not in the pattern";
    return 0.0f;
  }
};

// A + B -> 2 C, C -> A, A + A -> B + 0.5 C and A + B + C -> A, whose Jacobian is written out
// by hand below; A and C are deposited, everything is diluted.
TEST(BuildNewtonMatrix, IsIdentityMinusHL1TimesJacobianLessLosses) {
  const double k1 = 3.0, k2 = 0.5, k3 = 1.5, k4 = 0.7;
  const std::vector<Reaction> reactions = {
      {{1, 2}, {{2.0f, 3}}, float(k1)},
      {{3}, {{1.0f, 1}}, float(k2)},
      {{1, 1}, {{1.0f, 2}, {0.5f, 3}}, float(k3)},
      {{1, 2, 3}, {{1.0f, 1}}, float(k4)},
  };
  auto m = MakeMechanism(3, reactions);
  Assembled n(*m);
  n.D = 0.1f;
  n.K[1] = 0.2f;
  n.K[3] = 0.05f;

  SpeciesVector y;
  y[1] = 0.3f;
  y[2] = 0.7f;
  y[3] = 1.1f;
  const float H = 0.5f;
  const float l1 = 2.0f / 3.0f;
  n.Build(MakeRateConstants(reactions), y, H, l1);

  const double A = y[1], B = y[2], C = y[3];
  const double J[4][4] = {
      {},
      {0, -k1 * B - 4 * k3 * A, -k1 * A, k2},
      {0, -k1 * B + 2 * k3 * A - k4 * B * C, -k1 * A - k4 * A * C, -k4 * A * B},
      {0, 2 * k1 * B + k3 * A - k4 * B * C, 2 * k1 * A - k4 * A * C, -k2 - k4 * A * B},
  };
  const double hl1 = double(H) * double(l1);
  ASSERT_EQ(n.values.size(), 9u);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      double expected = -hl1 * J[i][j];
      if (i == j) expected += 1.0 + hl1 * (n.D + n.K[i]);
      EXPECT_NEAR(n.At(i, j), expected, 1e-6 * (1.0 + std::fabs(expected))) << i << "," << j;
    }
  }
}

TEST(BuildNewtonMatrix, AddsTheTermsOfAnEntryInTheOrderOfTheReactionTable) {
  // A = 1, B = 2, C = 3, D = 4, all at 1 ppm. A term of 5 is absorbed or not by the terms of 1e8
  // depending on the order they are added in: (B, A) receives +5, +1e8 and -1e8 from the first
  // three reactions in turn, and (C, D) the reactant terms -5 and -1e8 of the last two before
  // the product term +0.5e8.
  const std::vector<Reaction> reactions = {
      {{1}, {{1.0f, 2}}, 5.0f},    {{1}, {{1.0f, 2}}, 1.0e8f},    {{1}, {{-1.0f, 2}}, 1.0e8f},
      {{3, 4}, {{1.0f, 2}}, 5.0f}, {{3, 4}, {{0.5f, 3}}, 1.0e8f},
  };
  auto m = MakeMechanism(4, reactions);
  Assembled n(*m);
  SpeciesVector y;
  for (int i = 1; i <= 4; ++i) y[i] = 1.0f;
  const float H = 0.5f;
  n.Build(MakeRateConstants(reactions), y, H, 1.0f);

  float ba = 0.0f;
  ba = ba + 5.0f;
  ba = ba + 1.0e8f;
  ba = ba - 1.0e8f;
  float cd = 0.0f;
  cd = cd - 5.0f;
  cd = cd - 1.0e8f;
  cd = cd + 0.5f * 1.0e8f;
  EXPECT_EQ(n.At(2, 1), -H * ba);
  EXPECT_EQ(n.At(3, 4), -H * cd);
}

}  // namespace
