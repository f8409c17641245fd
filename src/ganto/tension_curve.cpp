/*
 * Solves for one bending coefficient per point, then evaluates an interval as a straight line plus
 * hyperbolic sines. The fit makes slopes agree at every interior point and match the given ones at
 * the ends, a tridiagonal system solved in two sweeps. Evaluation needs the resulting vp with the
 * same n, s, v and sigma.
 */
#include "ganto/tension_curve.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr float explimit = 87.4f;  // exp stays within single precision
// Below this argument the hyperbolic terms come from their series: their differences from the
// argument itself would otherwise be lost in rounding, and with them the system's diagonal.
constexpr float seriesbelow = 0.5f;

float Clamped(float a) {
  return a > explimit ? explimit : (a < -explimit ? -explimit : a);
}

float SinhOf(float a) {
  a = Clamped(a);
  if (std::fabs(a) < seriesbelow) {
    float a2 = a * a;
    return a * (1.0f + a2 / 6.0f * (1.0f + a2 / 20.0f * (1.0f + a2 / 42.0f)));
  }
  float e = std::exp(a);
  return (e - 1.0f / e) / 2.0f;
}

// a cosh a - sinh a
float CoshTermOf(float a) {
  a = Clamped(a);
  if (std::fabs(a) < seriesbelow) {
    float a2 = a * a;
    return a * a2 / 3.0f * (1.0f + a2 / 10.0f * (1.0f + a2 / 28.0f));
  }
  float e = std::exp(a);
  return a * (e + 1.0f / e) / 2.0f - (e - 1.0f / e) / 2.0f;
}

// sinh a - a
float SinhTermOf(float a) {
  a = Clamped(a);
  if (std::fabs(a) < seriesbelow) {
    float a2 = a * a;
    return a * a2 / 6.0f * (1.0f + a2 / 20.0f * (1.0f + a2 / 42.0f));
  }
  return SinhOf(a) - a;
}

void CheckTables(std::int32_t n, std::size_t s, std::size_t v, std::size_t vp) {
  if (n < 2 || s < static_cast<std::size_t>(n) || v < static_cast<std::size_t>(n) ||
      vp < static_cast<std::size_t>(n)) {
    throw std::logic_error("curve under tension: fewer than two points or short tables");
  }
}

}  // namespace

void FitCurveCoordinate(std::int32_t n, std::span<const float> s, std::span<const float> v,
                        float slp1, float slpn, float sigma, std::span<float> vp,
                        std::span<float> temp) {
  CheckTables(n, s.size(), v.size(), vp.size());
  CheckTables(n, s.size(), v.size(), temp.size());
  // Divides sigma by the mean interval, so that the tension does not depend on the units of s:
  // with sigma 2 and 5 points over length 4, sigmap is 2 * 4 / 4 = 2.
  float sigmap = std::fabs(sigma) * static_cast<float>(n - 1) / (s[n - 1] - s[0]);
  float delx1 = s[1] - s[0];
  float dx1 = (v[1] - v[0]) / delx1;
  float a = sigmap * delx1;
  float sinhs = SinhOf(a);
  float sinhin = 1.0f / (delx1 * sinhs);
  float diag1 = sinhin * CoshTermOf(a);
  float diagin = 1.0f / diag1;
  vp[0] = diagin * (dx1 - slp1);
  float spdiag = sinhin * SinhTermOf(a);
  temp[0] = diagin * spdiag;
  for (std::int32_t i = 1; i < n - 1; ++i) {
    float delx2 = s[i + 1] - s[i];
    float dx2 = (v[i + 1] - v[i]) / delx2;
    a = sigmap * delx2;
    sinhs = SinhOf(a);
    sinhin = 1.0f / (delx2 * sinhs);
    float diag2 = sinhin * CoshTermOf(a);
    // Eliminating vp[i - 1] from row i needs the spdiag of the interval on the left, so spdiag is
    // replaced only after vp[i] is computed.
    diagin = 1.0f / (diag1 + diag2 - spdiag * temp[i - 1]);
    vp[i] = diagin * (dx2 - dx1 - spdiag * vp[i - 1]);
    spdiag = sinhin * SinhTermOf(a);
    temp[i] = diagin * spdiag;
    dx1 = dx2;
    diag1 = diag2;
  }
  diagin = 1.0f / (diag1 - spdiag * temp[n - 2]);
  vp[n - 1] = diagin * (slpn - dx1 - spdiag * vp[n - 2]);
  // Back substitution: vp[n - 1] is already final, and each earlier entry needs the finished one
  // after it, hence the downward order.
  for (std::int32_t k = n - 2; k >= 0; --k) vp[k] = vp[k] - temp[k] * vp[k + 1];
}

float EvalCurveCoordinate(float t, std::int32_t n, std::span<const float> s,
                          std::span<const float> v, std::span<const float> vp, float sigma,
                          std::int32_t& interval) {
  CheckTables(n, s.size(), v.size(), vp.size());
  float sigmap = std::fabs(sigma) * static_cast<float>(n - 1) / (s[n - 1] - s[0]);
  // 1-based interval i runs from point i-1 to point i.
  std::int32_t i = interval < 2 || interval > n ? 2 : interval;
  // A t behind the remembered interval restarts the search at the first; a t outside the table is
  // extrapolated from the first or last interval.
  if (s[i - 2] > t) i = 2;
  while (i < n && s[i - 1] < t) ++i;
  interval = i;
  float del1 = t - s[i - 2];
  float del2 = s[i - 1] - t;
  float dels = s[i - 1] - s[i - 2];
  float sinhd1 = SinhOf(sigmap * del1);
  float sinhd2 = SinhOf(sigmap * del2);
  float sinhs = SinhOf(sigmap * dels);
  // At t = s[i - 2], del1 is 0 and del2 equals dels, so vp[i - 2] cancels and v[i - 2] remains:
  // the curve passes through its points.
  return ((v[i - 2] - vp[i - 2]) * del2 + (v[i - 1] - vp[i - 1]) * del1) / dels +
         (vp[i - 2] * sinhd2 + vp[i - 1] * sinhd1) / sinhs;
}
