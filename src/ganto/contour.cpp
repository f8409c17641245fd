#include "ganto/contour.h"

#include <algorithm>
#include <array>

#include "ganto/plot_output.h"
#include "spline/tension_spline.h"

namespace {

// Directions 1 .. 8 clockwise from west as (di, dj); [0] unused.
constexpr std::array<std::int32_t, 9> kDi{0, -1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::array<std::int32_t, 9> kDj{0, 0, 1, 1, 1, 0, -1, -1, -1};

// Every state (point, direction) of a trace comes at most once before the trace returns to its
// start; more steps than states means a cycle that misses the start, which must not hang.
constexpr std::int32_t maxsteps = gridsize * gridsize * 8 + 1;

std::int32_t Turned(std::int32_t k, std::int32_t by) {
  return (k - 1 + by) % 8 + 1;
}

bool Inside(std::int32_t i, std::int32_t j) {
  return i >= 1 && i <= gridsize && j >= 1 && j <= gridsize;
}

bool Visited(const Contour& c, std::int32_t id) {
  for (std::int32_t v = 1; v <= c.nvisited; ++v) {
    if (c.visited[v] == id) return true;
  }
  return false;
}

// Appends to the visited list; false when it is full.
bool Visit(Contour& c, std::int32_t id) {
  if (c.nvisited == maxvisited) return false;
  c.visited[++c.nvisited] = id;
  return true;
}

// The fractional index of the crossing of level between P = (i, j) and its grid-line neighbour
// in direction k, by inverse interpolation along the whole grid line from its far end on the
// side of the neighbour up to P. The spline needs increasing abscissae: where the values along
// the line stop falling away from P (or would turn negative), the points beyond are left out.
float CrossingIndex(const Contour& c, float level, std::int32_t i, std::int32_t j, std::int32_t k) {
  const bool horizontal = kDj[k] == 0;
  const std::int32_t step = horizontal ? kDi[k] : kDj[k];
  const std::int32_t from = horizontal ? i : j;
  auto value = [&](std::int32_t m) { return horizontal ? c.z[m][j] : c.z[i][m]; };

  std::int32_t far = from + step;
  while (far + step >= 1 && far + step <= gridsize && value(far + step) < value(far) &&
         value(far + step) >= 0.0f) {
    far += step;
  }
  std::array<float, gridsize> x{}, y{}, yp{}, temp{};
  std::int32_t n = 0;
  for (std::int32_t m = far;; m -= step) {
    x[n] = value(m);
    y[n] = static_cast<float>(m);
    ++n;
    if (m == from) break;
  }
  float sigma =
      n <= 2 ? -30.0f * gridtension : -20.0f * gridtension / static_cast<float>((n - 2) * (n - 2));
  FitTensionSpline(n, std::span<const float>(x.data(), n), std::span<const float>(y.data(), n),
                   0.0f, 0.0f, std::span<float>(yp.data(), n), std::span<float>(temp.data(), n),
                   sigma);
  std::int32_t flag = 1;
  SplineCursor cursor;
  float index = EvalTensionSpline(level, n, std::span<const float>(x.data(), n),
                                  std::span<const float>(y.data(), n),
                                  std::span<const float>(yp.data(), n), sigma, flag, cursor);
  // The isopleth crosses between P and its neighbour, wherever the spline may swing.
  float low = static_cast<float>(std::min(from, from + step));
  float high = static_cast<float>(std::max(from, from + step));
  return std::clamp(index, low, high);
}

}  // namespace

void DrawSpecies(Contour& c, const IsoGrid& iso, std::int32_t s, std::span<const float> levels,
                 IsoplethSink& sink) {
  float lowest = 1e20f;
  float highest = -1e20f;
  for (std::int32_t i = 1; i <= gridsize; ++i) {
    for (std::int32_t j = 1; j <= gridsize; ++j) {
      float v = iso.peak[s][i][j];
      c.z[i][j] = v;
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
  }
  for (float level : levels) {
    if (lowest < level && level < highest) TraceLevel(c, level, sink);
  }
}

void TraceLevel(Contour& c, float level, IsoplethSink& sink) {
  const auto& z = c.z;
  c.nvisited = 0;
  c.interior = false;
  for (std::int32_t i = 2; i <= gridsize; ++i) {
    if (z[i - 1][1] < level && level <= z[i][1]) TraceIsopleth(c, level, i, 1, 1, sink);
    if (z[i][gridsize] < level && level <= z[i - 1][gridsize]) {
      TraceIsopleth(c, level, i - 1, gridsize, 5, sink);
    }
  }
  for (std::int32_t j = 2; j <= gridsize; ++j) {
    if (z[gridsize][j - 1] < level && level <= z[gridsize][j]) {
      TraceIsopleth(c, level, gridsize, j, 7, sink);
    }
    if (z[1][j] < level && level <= z[1][j - 1]) TraceIsopleth(c, level, 1, j - 1, 3, sink);
  }
  c.interior = true;
  for (std::int32_t j = 2; j <= gridsize - 1; ++j) {
    for (std::int32_t i = 2; i <= gridsize; ++i) {
      if (!(z[i - 1][j] < level && level <= z[i][j])) continue;
      std::int32_t id = i * 1000 + j;
      if (Visited(c, id)) continue;
      if (!Visit(c, id)) return;
      TraceIsopleth(c, level, i, j, 1, sink);
    }
  }
}

void TraceIsopleth(Contour& c, float level, std::int32_t i, std::int32_t j, std::int32_t k,
                   IsoplethSink& sink) {
  const std::int32_t i0 = i, j0 = j, k0 = k;
  const auto& z = c.z;
  int pen = penstart;
  bool placed = false;
  float lastx = 0.0f, lasty = 0.0f;
  bool startplaced = false;
  float startx = 0.0f, starty = 0.0f;
  auto emit = [&](float x, float y) {
    sink.Point(x, y, pen, level);
    pen = pennext;
    placed = true;
    lastx = x;
    lasty = y;
  };

  // The first crossing, linearly between P and its neighbour below the level.
  if (std::int32_t qi = i + kDi[k], qj = j + kDj[k]; Inside(qi, qj)) {
    float zp = z[i][j], zq = z[qi][qj];
    if (zp != 0.0f && zq != 0.0f) {
      float f = (zp - level) / (zp - zq);
      if (kDj[k] == 0) {
        emit(static_cast<float>(i) + static_cast<float>(kDi[k]) * f, static_cast<float>(j));
      } else {
        emit(static_cast<float>(i), static_cast<float>(j) + static_cast<float>(kDj[k]) * f);
      }
      startplaced = true;
      startx = lastx;
      starty = lasty;
    }
  }

  for (std::int32_t steps = 0; steps < maxsteps; ++steps) {
    k = Turned(k, 1);
    std::int32_t qi = i + kDi[k], qj = j + kDj[k];
    const bool inside = Inside(qi, qj);
    if (!c.interior && !inside) break;
    if (inside && z[qi][qj] >= level) {
      // Across a saddle whose middle lies below the level the two high corners stay apart.
      std::int32_t kr = Turned(k, 1);
      std::int32_t ri = i + kDi[kr], rj = j + kDj[kr];
      bool saddle = Inside(ri, rj) && z[ri][rj] < level &&
                    (z[i][j] + z[i][qj] + z[qi][j] + z[qi][qj]) / 4.0f < level;
      if (!saddle) {
        i = qi;
        j = qj;
        k = Turned(k, 4);
      }
      continue;
    }
    // A crossing between P and Q. A neighbour outside the grid (only inside a closed trace)
    // counts as below the level but has no grid line to place a point on.
    if (inside) {
      if (z[i][j] == 0.0f || z[qi][qj] == 0.0f) {
        if (pen != penstart)
          sink.Point(static_cast<float>(i), static_cast<float>(j), penbreak, level);
      } else if (k % 2 == 1) {
        if (c.interior && i == i0 && j == j0 && k == k0 && startplaced) {
          // Back at the crossing it started from: the same point again, so that the line ends
          // exactly on its first point and is drawn closed.
          emit(startx, starty);
        } else {
          float index = CrossingIndex(c, level, i, j, k);
          if (kDj[k] == 0) {
            emit(index, static_cast<float>(j));
          } else {
            emit(static_cast<float>(i), index);
          }
        }
      }
    }
    if (k == 1 && !Visit(c, i * 1000 + j)) break;
    if (c.interior && i == i0 && j == j0 && k == k0) break;
  }
  if (placed) sink.Point(lastx, lasty, penend, level);
}
