#pragma once
// One coordinate of a planar curve under tension, as a function of the chord length along the
// points. The shared spline's fit measures interval widths relative to the abscissa, which
// suits concentrations but not a chord length that starts at 0 and grows along the line, so
// the curve has its own fit with the same equations, end slopes always given.
//
// Tables are spans of the points in order: s[0] is point 1. Nothing is allocated.

#include <cstdint>
#include <span>

// Fits v(s) through the n points (s strictly increasing, n >= 2) with the end slopes dv/ds
// slp1 and slpn and the tension factor sigma > 0; the coefficients go to vp[0..n-1], temp is
// scratch.
void FitCurveCoordinate(std::int32_t n, std::span<const float> s, std::span<const float> v,
                        float slp1, float slpn, float sigma, std::span<float> vp,
                        std::span<float> temp);

// The fitted coordinate at t. interval is where the search starts (2 for the first interval,
// 1-based as the points are counted) and is left on the interval used, so that a run of
// increasing t searches each interval once.
float EvalCurveCoordinate(float t, std::int32_t n, std::span<const float> s,
                          std::span<const float> v, std::span<const float> vp, float sigma,
                          std::int32_t& interval);
