#pragma once
// Percentiles of a sample, the same in every program that reports them: the values sorted, and
// the p-th percentile read at rank (n - 1) p between the two values beside it, linearly. The
// median is the 50th; with one value every percentile is that value.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

// sorted: ascending, at least one value; p from 0 to 1.
inline double Percentile(std::span<const float> sorted, double p) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0.0;
  const double rank = static_cast<double>(n - 1) * std::clamp(p, 0.0, 1.0);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  const std::size_t above = std::min(below + 1, n - 1);
  const double f = rank - static_cast<double>(below);
  const double low = static_cast<double>(sorted[below]);
  return low + f * (static_cast<double>(sorted[above]) - low);
}
