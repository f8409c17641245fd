#include "photolysis/natural_spline.h"

#include <stdexcept>

void FitNaturalSpline(int n, const SplineNodes& x, const SplineNodes& y, SplineCoefs& coef) {
  if (n < 2 || n > maxsplinenodes) throw std::logic_error("natural spline needs 2 to 24 nodes");

  // The second derivatives m(2..n-1) solve a diagonally dominant tridiagonal system, so the
  // elimination needs no pivoting; m(1) = m(n) = 0 make the spline natural.
  Table<float, maxsplinenodes> h;  // interval widths
  Table<float, maxsplinenodes> b;  // diagonal, reduced in place
  Table<float, maxsplinenodes> d;  // right-hand side, reduced in place
  Table<float, maxsplinenodes> m;  // second derivatives
  for (int k = 1; k < n; ++k) h[k] = x[k + 1] - x[k];
  m[1] = 0.0f;
  m[n] = 0.0f;
  for (int k = 2; k < n; ++k) {
    b[k] = 2.0f * (h[k - 1] + h[k]);
    d[k] = 6.0f * ((y[k + 1] - y[k]) / h[k] - (y[k] - y[k - 1]) / h[k - 1]);
  }
  for (int k = 3; k < n; ++k) {
    const float w = h[k - 1] / b[k - 1];
    b[k] = b[k] - w * h[k - 1];
    d[k] = d[k] - w * d[k - 1];
  }
  if (n > 2) m[n - 1] = d[n - 1] / b[n - 1];
  for (int k = n - 2; k >= 2; --k) m[k] = (d[k] - h[k] * m[k + 1]) / b[k];

  for (int k = 1; k < n; ++k) {
    const float hh = h[k] * h[k];
    coef.c1[k] = (y[k + 1] - y[k]) - hh * (2.0f * m[k] + m[k + 1]) / 6.0f;
    coef.c2[k] = hh * m[k] / 2.0f;
    coef.c3[k] = hh * (m[k + 1] - m[k]) / 6.0f;
  }
}
