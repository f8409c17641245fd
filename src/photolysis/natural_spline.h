#pragma once
// The natural cubic spline (second derivative 0 at both ends) that carries the light tables
// through the zenith angles and the hourly photolysis values through the day.

#include "common/table.h"

// Nodes of one fit: the ten zenith angles of a light table, or at most a day of hourly values.
constexpr int maxsplinenodes = 24;

using SplineNodes = Table<float, maxsplinenodes>;

// The cubic of interval k (from node k to k + 1) is y(k) + c1(k) s + c2(k) s^2 + c3(k) s^3, with
// s the fraction of the interval covered, so that callers on a fixed grid need no spacing.
struct SplineCoefs {
  Table<float, maxsplinenodes - 1> c1;
  Table<float, maxsplinenodes - 1> c2;
  Table<float, maxsplinenodes - 1> c3;
};

// Fits the spline through the n points (x(k), y(k)), x increasing, 2 <= n <= maxsplinenodes.
// Two points give the straight line.
void FitNaturalSpline(int n, const SplineNodes& x, const SplineNodes& y, SplineCoefs& coef);
