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

}  // namespace
