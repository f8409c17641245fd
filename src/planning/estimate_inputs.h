#pragma once
// The inputs of a control estimate that a sensitivity table or an uncertainty spread changes,
// with the keywords that name them in the SENS and SPRE sub-options of DRAV.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The inputs a change can be made to, in the order of their keywords.
enum class EstimateInput : std::uint8_t { O3, Ratio, Mixh, O3tr, Voce, Noxe, Temp, Targ };
constexpr std::size_t estimateinputs = 8;

struct EstimateInputInfo {
  std::string_view keyword;
  std::string_view unit;  // of the change as written
  int decimals;           // of the change as the table and files give it
};
inline constexpr std::array<EstimateInputInfo, estimateinputs> kEstimateInputs{{
    {"O3", "ppm", 3},
    {"RATI", "", 2},
    {"MIXH", "%", 1},
    {"O3TR", "ppm", 3},
    {"VOCE", "%", 1},
    {"NOXE", "%", 1},
    {"TEMP", "K", 1},
    {"TARG", "ppm", 3},
}};
constexpr const EstimateInputInfo& InfoOf(EstimateInput in) {
  return kEstimateInputs[static_cast<std::size_t>(in)];
}

// The changes of one estimate, each added to the scenario's own value: design ozone (ppm),
// VOC/NOx ratio, every mixing height (percent, the emitted mass held), transported ozone at the
// surface and aloft (ppm, base and future year, never below 0), VOC and NOx emissions (percent),
// every temperature (K) and the target (ppm).
struct EstimateChanges {
  std::array<float, estimateinputs> by{};
  float& operator[](EstimateInput in) { return by[static_cast<std::size_t>(in)]; }
  float operator[](EstimateInput in) const { return by[static_cast<std::size_t>(in)]; }
};
