#include "isodraw/ridge_line.h"

#include <array>
#include <cstdint>
#include <span>

#include "spline/tension_spline.h"

namespace isodraw {

namespace {

// The plotter's tension factor; negative, so the fit estimates its end slopes from the data.
constexpr float ridgetension = -2.0f;
// Steps of the search for the spline's maximum within one grid step on each side.
constexpr int searchsteps = 100;

}  // namespace

ColumnPeak FindColumnPeak(const GridColumn& column) {
  int best = 1;
  for (int ix = 2; ix <= gridsize; ++ix) {
    if (column[ix] > column[best]) best = ix;
  }
  if (best == 1 || best == gridsize) return {static_cast<double>(best), true};

  // The grid indices serve as abscissae: positive and evenly spaced, as the fit wants them.
  std::array<float, gridsize> x{};
  std::array<float, gridsize> y{};
  std::array<float, gridsize> yp{};
  std::array<float, gridsize> temp{};
  for (int ix = 1; ix <= gridsize; ++ix) {
    x.at(ix - 1) = static_cast<float>(ix);
    y.at(ix - 1) = column[ix];
  }
  float sigma = ridgetension;
  FitTensionSpline(gridsize, x, y, 0.0f, 0.0f, yp, temp, sigma);

  // The maximum lies within a grid step of the highest grid value; an aborted fit evaluates
  // linearly and so finds the grid point itself.
  SplineCursor cursor;
  double bestindex = best;
  float bestvalue = column[best];
  for (int k = -searchsteps; k <= searchsteps; ++k) {
    float t = static_cast<float>(best) + static_cast<float>(k) / searchsteps;
    std::int32_t flag = 1;
    float v = EvalTensionSpline(t, gridsize, x, y, yp, sigma, flag, cursor);
    if (v > bestvalue) {
      bestvalue = v;
      bestindex = t;
    }
  }
  return {bestindex, false};
}

RidgeLine FindRidgeLine(const IsoGrid& grid, int species) {
  std::array<ColumnPeak, gridsize> peaks{};
  for (int iv = 1; iv <= gridsize; ++iv) peaks.at(iv - 1) = FindColumnPeak(grid.peak[species][iv]);

  auto point = [&](int iv) {
    const ColumnPeak& p = peaks.at(iv - 1);
    return DataPoint{(iv - 1) * static_cast<double>(grid.vocscale) * 0.1,
                     (p.index - 1.0) * static_cast<double>(grid.noxscale) * 0.1};
  };
  RidgeLine ridge;
  int iv = 1;
  while (iv <= gridsize) {
    if (peaks.at(iv - 1).atedge) {
      ++iv;
      continue;
    }
    std::vector<DataPoint> stretch;
    if (iv > 1) stretch.push_back(point(iv - 1));  // the edge point where the stretch starts
    while (iv <= gridsize && !peaks.at(iv - 1).atedge) stretch.push_back(point(iv++));
    if (iv <= gridsize) stretch.push_back(point(iv));  // and the one where it ends
    ridge.stretches.push_back(std::move(stretch));
  }
  return ridge;
}

}  // namespace isodraw
