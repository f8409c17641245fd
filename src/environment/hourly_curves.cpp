#include "environment/hourly_curves.h"

#include <cmath>

namespace {

// The quartic of hour i from its end values and slopes and its average: the only one that has
// them all.
void HourQuartic(HourlyFit& w, const HourlyValues& v, int i) {
  double y0 = w.S[i];
  double y1 = w.S[i + 1];
  double m0 = w.T[i];
  double m1 = w.T[i + 1];
  double a = v[i];
  int at = coefsperhour * (i - 1);
  w.c[at + 1] = y0;
  w.c[at + 2] = m0;
  w.c[at + 3] = 1.5 * (20.0 * a - 12.0 * y0 - 8.0 * y1 - 3.0 * m0 + m1);
  w.c[at + 4] = -4.0 * (15.0 * a - 8.0 * y0 - 7.0 * y1 - 1.5 * m0 + m1);
  w.c[at + 5] = 5.0 * (6.0 * a - 3.0 * y0 - 3.0 * y1 + 0.5 * (m1 - m0));
}

}  // namespace

void FitRun(HourlyFit& w, const HourlyValues& v, int K, int J) {
  // The interior slopes make the curvature continuous at every interior node: a tridiagonal
  // system (-1, 6, -1) with the fixed end slopes on the right-hand side.
  Table<double, curvenodes> p;
  Table<double, curvenodes> q;
  for (int k = K + 1; k <= J - 1; ++k) {
    double d = 1.0 / (6.0 - p[k - 1]);
    p[k] = d;
    double rhs = 20.0 * (static_cast<double>(v[k]) - static_cast<double>(v[k - 1])) -
                 8.0 * (w.S[k + 1] - w.S[k - 1]);
    if (k == K + 1) rhs += w.T[K];
    if (k == J - 1) rhs += w.T[J];
    q[k] = (q[k - 1] + rhs) * d;
  }
  if (J - 1 > K) {
    w.T[J - 1] = q[J - 1];
    for (int k = J - 2; k >= K + 1; --k) w.T[k] = q[k] + p[k] * w.T[k + 1];
  }
  for (int i = K; i <= J - 1; ++i) HourQuartic(w, v, i);
}

void FitHourly(std::int32_t n, const HourlyValues& v, HourlyCoefs& coef) {
  if (n <= 0) return;
  HourlyFit w;  // cleared

  // The first stretch starts at the level of its first hour, flat.
  int j = 1;
  while (v[j] <= 0.0f && j < n) ++j;
  int K = j;
  w.S[K] = v[K];
  w.T[K] = 0.0;

  for (j = K + 1; j <= n; ++j) {
    if (v[j] <= 0.0f) {
      // A stretch ends at 0 with zero slope before an hour without rate; the next one starts
      // from 0 at its first hour.
      FitRun(w, v, K, j);
      while (v[j] <= 0.0f && j < n) ++j;
      K = j;
      continue;
    }
    double b, ratio, sign, e;
    if (v[j] >= v[j - 1]) {
      b = v[j - 1];
      ratio = static_cast<double>(v[j]) / static_cast<double>(v[j - 1]);
      sign = 1.0;
      e = 0.5;
    } else {
      b = v[j];
      ratio = static_cast<double>(v[j - 1]) / static_cast<double>(v[j]);
      sign = -1.0;
      // A falling node is pulled towards the larger hour before the curve drops to 0.
      e = (j == n || v[j + 1] <= 0.0f) ? 0.57 : 0.5;
    }
    if (ratio < 5.001) {
      w.S[j] = b * std::pow(ratio, e);
    } else {
      // A jump: the node is fixed with a steep slope and starts a new stretch, so the smooth
      // fit does not ring on both sides of it.
      w.S[j] = 2.5 * b;
      w.T[j] = sign * 2.5 * 5.25 * b;
      FitRun(w, v, K, j);
      K = j;
    }
  }
  // Only hours with a rate are fitted: a last hour of 0 or less ended its stretch above.
  if (v[n] > 0.0f) FitRun(w, v, K, n + 1);

  for (int i = 1; i <= coefsperhour * n; ++i) coef[i] = static_cast<float>(w.c[i]);
}
