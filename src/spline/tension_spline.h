#pragma once
// The spline under tension of both programs: a cubic spline when the tension is near zero that
// approaches the polygon through the points as the tension grows. Short series of simulation
// results (the VOC at which ozone reaches a level, an isopleth crossing on a grid line) are
// interpolated with it. Self-contained: it uses nothing of the rest of the programs.
//
// Tables are spans of the points in order: x[0] is point 1. Nothing is allocated.

#include <cstdint>
#include <span>

// Tension at or below this makes the evaluation plain linear interpolation; an aborted fit
// sets the tension to splineabort.
constexpr float splinelinear = -49.0f;
constexpr float splineabort = -50.0f;

// The interval the last evaluation used, where the next search starts when its flag asks for
// it. One per spline being evaluated; starts at the first interval.
struct SplineCursor {
  std::int32_t interval = 2;
};

// Receives the end slopes a fit was given (tension 0 or above), for the caller to show.
class SplineSlopeEcho {
 public:
  virtual void GivenSlopes(float slp1, float slpn) = 0;

 protected:
  ~SplineSlopeEcho() = default;
};

// Fits the spline through the n points (x strictly increasing and positive, n >= 2) and leaves
// its coefficients in yp[0..n-1]; temp[0..n-1] is scratch. sigma > 0: end slopes slp1 and slpn
// as given; sigma < 0: end slopes estimated from the data and, from four points on, the first
// one tuned. The fit sets sigma to splineabort when it rejects the data (yp then left as it
// was): an interval narrower than 2 % of its right-hand abscissa, a tension whose exponentials
// leave single precision or are too small to tell from 1 (so also sigma = 0), fewer than two
// points or tables shorter than n.
void FitTensionSpline(std::int32_t n, std::span<const float> x, std::span<const float> y,
                      float slp1, float slpn, std::span<float> yp, std::span<float> temp,
                      float& sigma, SplineSlopeEcho* echo = nullptr);

// The spline's value at t. flag in: 1 or -1 searches from the first interval, any other value
// from the interval of the previous call on this cursor. flag out: 1 from the linear branch, +1
// or -1 from the tension branch, -1 when the value is not between the two bracketing data values.
// sigma <= splinelinear gives linear interpolation (yp is not read); so does an interval of no
// width, where two points at one abscissa give the value of the first. Below x[0] or above
// x[n-1] a search from the first interval extends the end interval. n is taken as at most the
// length of x and y; a yp shorter than that is not read either.
float EvalTensionSpline(float t, std::int32_t n, std::span<const float> x, std::span<const float> y,
                        std::span<const float> yp, float sigma, std::int32_t& flag,
                        SplineCursor& cursor);

// The value at t on the circular arc through three consecutive points (x3[0..2], y3[0..2]), or
// on the broken line through them when the arc does not serve (collinear points, no arc point
// between the two end levels, end points at one level). The arc is a circle once the points are
// scaled so that the chord becomes the unit square's diagonal.
float ArcInterpolate(float t, std::span<const float> x3, std::span<const float> y3);
