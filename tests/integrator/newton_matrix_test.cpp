#include "integrator/newton_matrix.h"

#include <gtest/gtest.h>

#include <string>

#include "integrator/jac_pattern.h"
#include "integrator/stiff_test_system.h"

namespace {

using stifftest::MakeMechanism;

// A + B -> 2 C, C -> A, A + A -> B + 0.5 C and A + B + C -> A, whose Jacobian is written out
// by hand below; A and C are deposited, everything is diluted.
TEST(BuildNewtonMatrix, IsIdentityMinusHL1TimesJacobianLessLosses) {
  const double k1 = 3.0, k2 = 0.5, k3 = 1.5, k4 = 0.7;
  auto m = MakeMechanism(3, {
                                {{1, 2}, {{2.0f, 3}}, float(k1)},
                                {{3}, {{1.0f, 1}}, float(k2)},
                                {{1, 1}, {{1.0f, 2}, {0.5f, 3}}, float(k3)},
                                {{1, 2, 3}, {{1.0f, 1}}, float(k4)},
                            });
  stifftest::TableSystem sys(*m);
  sys.D = 0.1f;
  sys.K[1] = 0.2f;
  sys.K[3] = 0.05f;
  SparseWork s;
  std::string text;
  TextOut report(&text);
  BuildJacPattern(report, *m, s);

  StiffVector y;
  y[1] = 0.3f;
  y[2] = 0.7f;
  y[3] = 1.1f;
  const float H = 0.5f;
  const float l1 = 2.0f / 3.0f;
  BuildNewtonMatrix(*m, sys, y, H, l1, 3, s);

  const double A = y[1], B = y[2], C = y[3];
  const double J[4][4] = {
      {},
      {0, -k1 * B - 4 * k3 * A, -k1 * A, k2},
      {0, -k1 * B + 2 * k3 * A - k4 * B * C, -k1 * A - k4 * A * C, -k4 * A * B},
      {0, 2 * k1 * B + k3 * A - k4 * B * C, 2 * k1 * A - k4 * A * C, -k2 - k4 * A * B},
  };
  const double hl1 = double(H) * double(l1);
  int seen = 0;
  for (int j = 1; j <= 3; ++j) {
    for (int p = s.IA[j]; p < s.IA[j + 1]; ++p) {
      const int i = s.JA[p];
      double expected = -hl1 * J[i][j];
      if (i == j) expected += 1.0 + hl1 * (sys.D + sys.K[i]);
      EXPECT_NEAR(s.W2[p], expected, 1e-6 * (1.0 + std::fabs(expected))) << i << "," << j;
      ++seen;
    }
  }
  EXPECT_EQ(seen, 9);
}

// The position of (row i, column j) in the pattern of s.
int Position(const SparseWork& s, int i, int j) {
  for (int p = s.IA[j]; p < s.IA[j + 1]; ++p) {
    if (s.JA[p] == i) return p;
  }
  ADD_FAILURE() << i << "," << j << " not in the pattern";
  return 1;
}

TEST(BuildNewtonMatrix, AddsTheTermsOfAnEntryInTheOrderOfTheReactionTable) {
  // A = 1, B = 2, C = 3, D = 4, all at 1 ppm. A term of 5 is absorbed or not by the terms of 1e8
  // depending on the order they are added in: (B, A) receives +5, +1e8 and -1e8 from the first
  // three reactions in turn, and (C, D) the reactant terms -5 and -1e8 of the last two before
  // the product term +0.5e8.
  auto m = MakeMechanism(4, {
                                {{1}, {{1.0f, 2}}, 5.0f},
                                {{1}, {{1.0f, 2}}, 1.0e8f},
                                {{1}, {{-1.0f, 2}}, 1.0e8f},
                                {{3, 4}, {{1.0f, 2}}, 5.0f},
                                {{3, 4}, {{0.5f, 3}}, 1.0e8f},
                            });
  stifftest::TableSystem sys(*m);
  SparseWork s;
  std::string text;
  TextOut report(&text);
  BuildJacPattern(report, *m, s);
  StiffVector y;
  for (int i = 1; i <= 4; ++i) y[i] = 1.0f;
  const float H = 0.5f;
  BuildNewtonMatrix(*m, sys, y, H, 1.0f, 4, s);

  float ba = 0.0f;
  ba = ba + 5.0f;
  ba = ba + 1.0e8f;
  ba = ba - 1.0e8f;
  float cd = 0.0f;
  cd = cd - 5.0f;
  cd = cd - 1.0e8f;
  cd = cd + 0.5f * 1.0e8f;
  EXPECT_EQ(s.W2[Position(s, 2, 1)], -H * ba);
  EXPECT_EQ(s.W2[Position(s, 3, 4)], -H * cd);
}

}  // namespace
