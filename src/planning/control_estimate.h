#pragma once
// One control estimate as a function, quiet and whole: from a copy of the model and the settings
// of a DRAV option with a set of changes applied, the base-year search, the future-year search
// and the regime measure, with nothing written anywhere. The rows of a sensitivity table and the
// members of an uncertainty spread are each one such estimate, run side by side on workers; a
// simulation or search that fails is a reason in the result, never the end of the run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/regime_zone.h"
#include "planning/drav_option.h"
#include "planning/drav_outcome.h"
#include "planning/estimate_inputs.h"
#include "simulation/model.h"

// Why an estimate gives no requirement.
enum class EstimateReason : std::uint8_t {
  None,
  Unrealistic,       // the VOC cut is above 90 percent: only calculated
  NotFound,          // the future-year search did not meet the target within its tries
  NoVoc,             // ... and even no VOC leaves the peak above the target
  FallingBranch,     // it met the target only where more VOC gives less ozone
  FarAbove,          // ... only at a VOC increase of 100 percent or more
  BaseNotFound,      // the base-year search found no base point
  SimulationFailed,  // a simulation of the estimate failed (integrator, step budget)
  // The NOx and equal-percent levers, as their search ends (lever_search.h):
  AlreadyMet,   // without a cut the peak is already at or below the target
  RisesFirst,   // the cut first raises the peak, and no cut up to 100 percent reaches it
  NotReached,   // even a cut of 100 percent leaves the peak above the target
  LeverNotMet,  // the lever's refinement did not meet the target within its tries
  NotComputed,  // not searched: the estimate has no base point
};

// The code of a reason as the files give it: the DRAV CSV's for the endings it has (the VOC
// requirement's no_requirement codes, the levers' codes), base_not_found, simulation_failed;
// empty for None.
std::string_view EstimateReasonCode(EstimateReason reason);

// One lever's requirement: the cut in percent, or the reason there is none (with Unrealistic,
// the calculated cut is still given).
struct LeverRequirement {
  EstimateReason reason = EstimateReason::NotComputed;
  float cut = 0.0f;  // percent
  bool Given() const { return reason == EstimateReason::None; }
};

struct ControlEstimate {
  LeverRequirement voc;
  LeverRequirement nox;      // the NOx cut with VOC at its base-year level
  LeverRequirement equal;    // the same percent cut of VOC and NOx
  BaseRegime regime;         // failed != None: not known
  bool notmax = false;       // a peak the answer uses was still rising when the run ended
  bool basepoint = false;    // the base point was found (or given)
  float basevoc = 0.0f;      // ppmC
  float basenox = 0.0f;      // ppm
  bool futurepoint = false;  // the future-year search met the target
  float futurevoc = 0.0f;    // ppmC
  std::string why{};         // the stop text of the failure behind a reason, if any

  // The regime as the summary and the DRAV CSV name it: its zone, the boundary it is near, or
  // "unknown".
  std::string RegimeText() const;
};

// What every estimate of an option starts from: the option's settings, its base CO level and
// the base-year transported levels of the boundary data.
struct EstimateSetup {
  DravSettings settings;
  float baseco = 0.0f;  // ppm
  TransportedLevels transported;
};

// One whole estimate on its own copy of state. Nothing is written; the state is not changed.
ControlEstimate EstimateControl(const ModelState& state, const EstimateSetup& setup,
                                const EstimateChanges& changes);

// The NOx and equal-percent requirements of an estimate whose base point is known, searched as
// the option's own summary searches them: at the future year's conditions of the changed
// estimate, from the base point with no cut; a failed simulation is the lever's reason.
struct LeverFigures {
  LeverRequirement nox;
  LeverRequirement equal;
};
LeverFigures LeverRequirements(const ModelState& state, const EstimateSetup& setup,
                               const EstimateChanges& changes, const ControlEstimate& estimate);

// How many estimates of how many are done, told on the calling thread as it finishes one of its
// own (the progress on a terminal).
using EstimatesDone = std::function<void(std::size_t done, std::size_t total)>;

// The estimates of every set of changes, in their order, on up to workers threads, the calling
// thread one of them. Each starts from state alone, so the results are the same for every
// number of workers.
std::vector<ControlEstimate> RunEstimates(const ModelState& state, const EstimateSetup& setup,
                                          std::span<const EstimateChanges> changes,
                                          std::int32_t workers, const EstimatesDone& done = {});
