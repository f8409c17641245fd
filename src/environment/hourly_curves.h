#pragma once
// Smooth rate curves from hourly averages (emissions, deposition velocities): one quartic per
// hour that keeps the hour's average exactly, continuous with continuous slope and curvature
// inside each stretch of non-zero hours, and falling to zero at zero hours and at the end.

#include <cstdint>

#include "common/table.h"

constexpr int maxcurvehours = 26;
constexpr int curvenodes = maxcurvehours + 1;  // node k is the start of hour k
constexpr int coefsperhour = 5;

using HourlyValues = Table<float, maxcurvehours>;
// Hour i holds entries 5(i - 1) + 1 .. 5i: c1 + c2 f + c3 f^2 + c4 f^3 + c5 f^4, with f the
// fraction of the hour elapsed.
using HourlyCoefs = Table<float, coefsperhour * maxcurvehours>;

// The working state of one fit, in double precision.
struct HourlyFit {
  Table<double, curvenodes> S;  // node values
  Table<double, curvenodes> T;  // node slopes, per hour
  Table<double, coefsperhour * maxcurvehours> c;
};

// Fits hours K .. J - 1 between the fixed nodes K and J from S(K .. J), T(K) and T(J): solves
// the interior slopes and writes the hours' coefficients.
void FitRun(HourlyFit& w, const HourlyValues& v, int K, int J);

// Fills coef(1 .. 5n) from the hourly averages v(1 .. n), 0 <= n <= 26; hours beyond n are not
// touched. Hours with an average of 0 or less get the zero curve.
void FitHourly(std::int32_t n, const HourlyValues& v, HourlyCoefs& coef);

// The curve of the given hour (1 to 26) at the fraction f of that hour.
inline float HourlyCurve(const HourlyCoefs& coef, int hour, float f) {
  int at = coefsperhour * (hour - 1);
  float f2 = f * f;
  float f3 = f2 * f;
  return coef[at + 1] + coef[at + 2] * f + coef[at + 3] * f2 + coef[at + 4] * f3 +
         coef[at + 5] * (f3 * f);
}
