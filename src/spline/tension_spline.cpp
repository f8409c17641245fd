#include "spline/tension_spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace {

// An interval narrower than this fraction of its right-hand abscissa makes the tridiagonal system
// nearly singular: the fit rejects such data and the evaluation steps over such an interval.
constexpr float minwidth = 0.02f;
// Arguments of exp beyond this leave the single-precision range.
constexpr float explimit = 87.4f;
// A value may stray this far outside its two data values before it counts as an overshoot.
constexpr float overshootslack = 1.001f;
// Below this the second exponential is taken to have sent the sum of exponents negative.
constexpr float expsumthreshold = 1e-10f;
// First-slope tuning: the first step, the root that shrinks a step when it is reversed, the
// error ratio that still earns a step near the end, and the pass limits.
constexpr float tunestep = 0.3f;
constexpr float tuneroot = 1.0f / 3.0f;
constexpr float tuneratio = 0.2f;
constexpr std::int32_t tunelate = 13;
constexpr std::int32_t tunelimit = 15;

// Point i (counted from 1) of a table.
template <typename T>
T& Pt(std::span<T> table, std::int32_t i) {
  return table[static_cast<std::size_t>(i - 1)];
}

// The interval from xj to xk is too narrow relative to xk. A zero xk gives no relative width
// at all and counts as narrow, so nothing divides by it.
bool TooNarrow(float xj, float xk) {
  if (xk == 0.0f) return true;
  return std::fabs(xk - xj) / xk < minwidth;
}

struct Hyperbolic {
  float e;      // exp(a)
  float sinhs;  // sinh(a)
};

Hyperbolic Sinh(float a) {
  const float e = std::exp(a);
  return {e, (e - 1.0f / e) / 2.0f};
}

// The shortest table bounds the points a table operation may touch.
std::int32_t PointsHeld(std::int32_t n, std::initializer_list<std::size_t> sizes) {
  std::size_t held = std::min(sizes);
  return static_cast<std::int32_t>(std::min(static_cast<std::size_t>(std::max(n, 0)), held));
}

// Everything the tridiagonal solve needs; the end slopes change between tuning passes.
struct SplineSystem {
  std::int32_t n;
  std::span<const float> x;
  std::span<const float> y;
  std::span<float> yp;
  std::span<float> temp;
  float sigmap;
};

// Whether every interval is wide enough and keeps its exponent in range, and the scaled tension
// in sigmap. Checked once before the first solve, so a rejected fit leaves yp untouched and a
// refit while tuning cannot fail half-way.
bool AcceptsTension(std::int32_t n, std::span<const float> x, float sigma, float& sigmap) {
  if (TooNarrow(Pt(x, 1), Pt(x, n))) return false;
  sigmap = std::fabs(sigma) * static_cast<float>(n - 1) / (Pt(x, n) - Pt(x, 1));
  for (std::int32_t i = 1; i < n; ++i) {
    const float delx = Pt(x, i + 1) - Pt(x, i);
    if (TooNarrow(Pt(x, i), Pt(x, i + 1))) return false;
    const float a = sigmap * delx;
    if (std::fabs(a) >= explimit) return false;
    // A tension too small for single precision has no sinh to divide by.
    if (Sinh(a).sinhs == 0.0f) return false;
  }
  return true;
}

void Solve(const SplineSystem& s, float slpp1, float slppn) {
  const std::int32_t n = s.n;
  const float delx1 = Pt(s.x, 2) - Pt(s.x, 1);
  float dx1 = (Pt(s.y, 2) - Pt(s.y, 1)) / delx1;
  float a = s.sigmap * delx1;
  Hyperbolic h = Sinh(a);
  float sinhin = 1.0f / (delx1 * h.sinhs);
  float diag1 = sinhin * (a * (h.e + 1.0f / h.e) / 2.0f - h.sinhs);
  float diagin = 1.0f / diag1;
  Pt(s.yp, 1) = diagin * (dx1 - slpp1);
  float spdiag = sinhin * (h.sinhs - a);
  Pt(s.temp, 1) = diagin * spdiag;
  for (std::int32_t i = 2; i <= n - 1; ++i) {
    const float delx2 = Pt(s.x, i + 1) - Pt(s.x, i);
    const float dx2 = (Pt(s.y, i + 1) - Pt(s.y, i)) / delx2;
    a = s.sigmap * delx2;
    h = Sinh(a);
    sinhin = 1.0f / (delx2 * h.sinhs);
    const float diag2 = sinhin * (a * (h.e + 1.0f / h.e) / 2.0f - h.sinhs);
    diagin = 1.0f / (diag1 + diag2 - spdiag * Pt(s.temp, i - 1));
    Pt(s.yp, i) = diagin * (dx2 - dx1 - spdiag * Pt(s.yp, i - 1));
    spdiag = sinhin * (h.sinhs - a);
    Pt(s.temp, i) = diagin * spdiag;
    dx1 = dx2;
    diag1 = diag2;
  }
  // dx1 is now the slope of the last interval.
  diagin = 1.0f / (diag1 - spdiag * Pt(s.temp, n - 1));
  Pt(s.yp, n) = diagin * (slppn - dx1 - spdiag * Pt(s.yp, n - 1));
  for (std::int32_t k = n - 1; k >= 1; --k) {
    Pt(s.yp, k) = Pt(s.yp, k) - Pt(s.temp, k) * Pt(s.yp, k + 1);
  }
}

// The three-point derivative at the right end of the data.
float LastDerivative(std::int32_t n, std::span<const float> x, std::span<const float> y) {
  const float h = Pt(x, n) - Pt(x, n - 1);
  const float g = Pt(x, n - 1) - Pt(x, n - 2);
  const float d = Pt(x, n) - Pt(x, n - 2);
  return Pt(y, n) * (d + h) / (d * h) - Pt(y, n - 1) * d / (h * g) + Pt(y, n - 2) * h / (d * g);
}

// The three-point derivative at the left end of the data.
float FirstDerivative(std::span<const float> x, std::span<const float> y) {
  const float h1 = Pt(x, 2) - Pt(x, 1);
  const float h2 = Pt(x, 3) - Pt(x, 2);
  const float d1 = Pt(x, 3) - Pt(x, 1);
  return -Pt(y, 1) * (d1 + h1) / (d1 * h1) + Pt(y, 2) * d1 / (h1 * h2) - Pt(y, 3) * h1 / (d1 * h2);
}

// The estimated first slope is a guess from three points. It is adjusted until the curve
// passes the middle of the second interval at a target there: the mean of the circles through
// points 1 to 3 and 2 to 4 and of the chord's midpoint, the chord weighing more as the tension
// grows. The step shrinks each time the error changes sign, and the passes are limited.
void TuneFirstSlope(const SplineSystem& s, float sigma, float w, float s1, float slpp1,
                    float slppn) {
  const float xm = (Pt(s.x, 2) + Pt(s.x, 3)) / 2.0f;
  const float ym = (Pt(s.y, 2) + Pt(s.y, 3)) / 2.0f;
  const float q1 = ArcInterpolate(xm, s.x.subspan(0, 3), s.y.subspan(0, 3));
  const float q2 = ArcInterpolate(xm, s.x.subspan(1, 3), s.y.subspan(1, 3));
  const float target = (q1 + q2 + w * ym) / (w + 2.0f);
  const std::span<const float> yp(s.yp.data(), s.yp.size());
  auto error = [&] {
    std::int32_t flag = 1;
    SplineCursor cursor;
    return EvalTensionSpline(xm, s.n, s.x, s.y, yp, sigma, flag, cursor) - target;
  };
  const float err0 = error();
  // Already on target: there is nothing to tune, and no error to measure progress against.
  if (err0 == 0.0f) return;
  float d = err0 > 0.0f ? 1.0f : -1.0f;
  float f = (d + 2.0f) * tunestep;
  float err = 0.0f;
  std::int32_t flips = 0;
  for (std::int32_t iter = 1;; ++iter) {
    const float errprev = err;
    err = error();
    if (iter > tunelimit) return;
    if (iter > tunelate && flips < 2) {
      // Late and still not bracketed: one more step only when it has paid off so far,
      // otherwise back to the estimate and stop.
      if (!(err / err0 < tuneratio)) {
        slpp1 = s1;
        Solve(s, slpp1, slppn);
        iter = tunelimit;
        continue;
      }
    } else {
      // 0 counts as positive. An error that changed sign or grew reverses the step and shrinks
      // it so that the next slope lies between the last two.
      const bool same = (err >= 0.0f) == (errprev >= 0.0f);
      if (!(same && std::fabs(err) < std::fabs(errprev))) {
        d = -d;
        ++flips;
        f = d * (std::pow(1.0f / (1.0f - d * f), tuneroot) - 1.0f);
      }
    }
    slpp1 = slpp1 * (1.0f + d * f);
    Solve(s, slpp1, slppn);
  }
}

// Linear interpolation on the interval ending at point i, stepping over an interval too
// narrow to carry a slope.
float LinearValue(float t, std::int32_t i, std::int32_t n, std::span<const float> x,
                  std::span<const float> y) {
  if (TooNarrow(Pt(x, i - 1), Pt(x, i)) && i < n) ++i;
  const float dels = Pt(x, i) - Pt(x, i - 1);
  // Two points at one abscissa give no slope to follow: the value of the first.
  if (dels == 0.0f) return Pt(y, i - 1);
  return (Pt(y, i) - Pt(y, i - 1)) * (t - Pt(x, i - 1)) / dels + Pt(y, i - 1);
}

// The first point from start on lying beyond t, or the last point.
std::int32_t PointBeyond(float t, std::int32_t start, std::int32_t n, std::span<const float> x) {
  for (std::int32_t i = start; i <= n; ++i) {
    if (Pt(x, i) - t > 0.0f) return i;
  }
  return n;
}

float Clamped(float a) {
  return std::clamp(a, -explimit, explimit);
}

}  // namespace

void FitTensionSpline(std::int32_t n, std::span<const float> x, std::span<const float> y,
                      float slp1, float slpn, std::span<float> yp, std::span<float> temp,
                      float& sigma, SplineSlopeEcho* echo) {
  if (n < 2 || PointsHeld(n, {x.size(), y.size(), yp.size(), temp.size()}) < n) {
    sigma = splineabort;
    return;
  }
  if (TooNarrow(Pt(x, 1), Pt(x, 2))) {
    sigma = splineabort;
    return;
  }
  float slpp1 = 0.0f;
  float slppn = 0.0f;
  float s1 = 0.0f;
  float w = 0.0f;
  if (sigma >= 0.0f) {
    slpp1 = slp1;
    slppn = slpn;
    if (echo != nullptr) echo->GivenSlopes(slp1, slpn);
  } else {
    if (n == 2) {
      // No interior point to estimate the slopes from: the evaluation is then the chord.
      Pt(yp, 1) = 0.0f;
      Pt(yp, 2) = 0.0f;
      return;
    }
    if (TooNarrow(Pt(x, n - 1), Pt(x, n)) || TooNarrow(Pt(x, n - 2), Pt(x, n - 1)) ||
        TooNarrow(Pt(x, n - 2), Pt(x, n)) || TooNarrow(Pt(x, 2), Pt(x, 3)) ||
        TooNarrow(Pt(x, 1), Pt(x, 3))) {
      sigma = splineabort;
      return;
    }
    const float sec1 = (Pt(y, 2) - Pt(y, 1)) / (Pt(x, 2) - Pt(x, 1));
    const float secn = (Pt(y, n) - Pt(y, n - 1)) / (Pt(x, n) - Pt(x, n - 1));
    float dn = LastDerivative(n, x, y);
    float d1 = FirstDerivative(x, y);
    // An end that rises is not given a falling slope.
    if (Pt(y, 2) > Pt(y, 1)) d1 = std::max(0.0f, d1);
    if (Pt(y, n) > Pt(y, n - 1)) dn = std::max(0.0f, dn);
    // The end slope leans towards the secant as the tension grows.
    w = std::sqrt(std::fabs(sigma));
    slpp1 = (w * sec1 + d1) / (w + 1.0f);
    s1 = slpp1;
    slppn = (w * secn + dn) / (w + 1.0f);
    slppn = (slppn - sigma * secn) / (1.0f - sigma);
  }
  float sigmap = 0.0f;
  if (!AcceptsTension(n, x, sigma, sigmap)) {
    sigma = splineabort;
    return;
  }
  const SplineSystem system{n, x, y, yp, temp, sigmap};
  Solve(system, slpp1, slppn);
  if (!(sigma < 0.0f) || n < 4) return;
  TuneFirstSlope(system, sigma, w, s1, slpp1, slppn);
}

float EvalTensionSpline(float t, std::int32_t n, std::span<const float> x, std::span<const float> y,
                        std::span<const float> yp, float sigma, std::int32_t& flag,
                        SplineCursor& cursor) {
  n = PointsHeld(n, {x.size(), y.size()});
  if (n < 2) {
    flag = 1;
    return n == 1 ? Pt(y, 1) : 0.0f;
  }
  const bool from_first = flag == 1 || flag == -1;
  const std::int32_t start = from_first ? 2 : std::clamp(cursor.interval, 2, n);
  std::int32_t i = PointBeyond(t, start, n, x);
  // A search started past t begins again at the first interval; below x(1) it stays where it
  // is.
  if (Pt(x, i - 1) > t && Pt(x, 1) < t) i = PointBeyond(t, 2, n, x);

  const float span = Pt(x, n) - Pt(x, 1);
  const float dels = Pt(x, i) - Pt(x, i - 1);
  if (sigma <= splinelinear || span == 0.0f || dels == 0.0f || yp.size() < std::size_t(n)) {
    flag = 1;
    return LinearValue(t, i, n, x, y);
  }
  const float sigmap = std::fabs(sigma) * static_cast<float>(n - 1) / span;
  const float del1 = t - Pt(x, i - 1);
  const float del2 = Pt(x, i) - t;
  const float e1 = std::exp(Clamped(sigmap * del1));
  const float sinhd1 = (e1 - 1.0f / e1) / 2.0f;
  const float e2 = std::exp(Clamped(sigmap * del2));
  const float sinhd2 = (e2 - 1.0f / e2) / 2.0f;
  float es = 0.0f;
  if (std::fabs(std::log(e1) + std::log(e2)) < explimit) {
    es = e1 * e2;
  } else {
    es = e2 > expsumthreshold ? std::exp(explimit) : std::exp(-explimit);
  }
  const float sinhs = (es - 1.0f / es) / 2.0f;
  if (sinhs == 0.0f) {
    // A tension too small for single precision: the curve is the chord.
    flag = 1;
    return LinearValue(t, i, n, x, y);
  }
  const float value =
      ((Pt(y, i - 1) - Pt(yp, i - 1)) * del2 + (Pt(y, i) - Pt(yp, i)) * del1) / dels +
      (Pt(yp, i - 1) * sinhd2 + Pt(yp, i) * sinhd1) / sinhs;
  flag = 1;
  if (std::fabs(Pt(y, i) - value) + std::fabs(Pt(y, i - 1) - value) >
      overshootslack * std::fabs(Pt(y, i) - Pt(y, i - 1))) {
    flag = -1;
  }
  cursor.interval = i;
  return value;
}

float ArcInterpolate(float t, std::span<const float> x3, std::span<const float> y3) {
  if (x3.size() < 3 || y3.size() < 3) return y3.empty() ? 0.0f : y3[0];
  const float dx = x3[2] - x3[0];
  // Three points at one abscissa give no slope to follow: the value of the first.
  if (dx == 0.0f) return y3[0];
  const float dy = y3[2] - y3[0];
  const float u = (x3[1] - x3[0]) / dx;
  const float s = (t - x3[0]) / dx;
  // Scaled so that the first point is (0, 0), the third (1, 1) and the middle (u, v). With the
  // ends at one level there is no such scale: the ordinates stay as they are, measured from the
  // first, and the curve is the broken line.
  float v = 0.0f;
  float scale = 1.0f;
  float vend = 0.0f;
  if (dy != 0.0f) {
    v = (y3[1] - y3[0]) / dy;
    scale = dy;
    vend = 1.0f;
    if (u != v) {
      // The circle's centre is on the perpendicular bisector of the chord, at (1 - m, m).
      const float m = ((u * u + v * v) / 2.0f - u) / (v - u);
      const float rr = (1.0f - m) * 2.0f * s + m * m - s * s;
      if (rr >= 0.0f) {
        const float r = std::sqrt(rr);
        const float w = u > v ? m - r : m + r;
        if (w >= 0.0f && w <= 1.0f) return y3[0] + w * dy;
      }
    }
  } else {
    v = y3[1] - y3[0];
  }
  // The broken line. Where the piece that t falls on has no width, the other piece is extended.
  float w = 0.0f;
  if ((s > u && u != 1.0f) || u == 0.0f) {
    w = v + (s - u) * (vend - v) / (1.0f - u);
  } else {
    w = s * v / u;
  }
  return y3[0] + w * scale;
}
