#pragma once
// The other two levers of a control estimate: the cut in NOx alone (VOC as in the base year)
// and the same cut of VOC and of NOx together, each from the base year and with the future
// year's other changes, that brings the peak ozone to the target. In NOx-saturated air a NOx
// cut first raises the peak, so the peak need not fall as the cut grows: the whole range of
// cuts is scanned from none upward, and the first step that reaches the target is refined.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The peak ozone (ppm) of one future-year simulation with the lever cut by cut percent of its
// base-year level. A simulation that fails throws its ProgramStop.
using LeverSimulation = std::function<float(float cut)>;

constexpr float leverstep = 20.0f;      // percent between the cuts of the scan
constexpr std::int32_t leversteps = 5;  // 20, 40, ... 100 percent
constexpr std::int32_t levertries = 8;  // refinement simulations within the step that reaches
constexpr std::int32_t maxleverruns = 1 + leversteps + levertries;

// How the search of one lever ended.
enum class LeverEnd : std::uint8_t {
  Requirement,  // a cut of at most 100 percent brings the peak to the target
  AlreadyMet,   // without a cut the peak is already at or below the target
  RisesFirst,   // the cut first raises the peak, and no cut up to 100 percent reaches the target
  NotReached,   // ... the peak falls, but even a cut of 100 percent leaves it above the target
  OutOfTries,   // the refinement did not meet the target within levertries simulations
  Failed,       // a simulation failed (its stop text in why)
};

struct LeverResult {
  LeverEnd end = LeverEnd::OutOfTries;
  // Requirement: the cut, percent, and its peak, ppm. AlreadyMet: 0 and the peak without a cut.
  // RisesFirst, NotReached: 100 and the peak there. Failed: the cut of the simulation that failed.
  float cut = 0.0f;
  float o3 = 0.0f;
  float uncut = 0.0f;       // the peak without a cut, ppm (unless that simulation failed)
  bool rosefirst = false;   // a cut of the scan gave a higher peak than no cut
  float highest = 0.0f;     // ... the highest peak of the scan, ppm
  float highestcut = 0.0f;  // ... at this cut, percent
  // OutOfTries: the cuts between which the target lies.
  float low = 0.0f, high = 0.0f;
  std::int32_t made = 0;  // simulations made
  std::string why{};

  bool HasRequirement() const { return end == LeverEnd::Requirement; }
};

// A base-year level less cut percent of it: the level a lever's simulation is given.
inline float CutLevel(float level, float cut) {
  return level * (1.0f - cut / 100.0f);
}

// The smallest cut, from 0 to 100 percent, whose peak is the target T within ozonetolerance,
// with at most maxleverruns simulations.
LeverResult SearchLever(float T, const LeverSimulation& simulate);

// The code a CSV file gives for a search without a requirement.
std::string_view LeverEndCode(LeverEnd end);
