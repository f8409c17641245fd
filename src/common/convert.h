#pragma once
// Conversions of values read from the command text to integers.

#include <cstdint>

// Truncation toward zero, as the readers take whole numbers from reals. Values beyond
// +-1e9 are held at that bound, so that no later arithmetic on them can overflow.
constexpr std::int32_t TruncToInt(float value) {
  constexpr float bound = 1.0e9f;
  if (!(value > -bound)) return -1000000000;  // also catches NaN
  if (!(value < bound)) return 1000000000;
  return static_cast<std::int32_t>(value);
}
