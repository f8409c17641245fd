#pragma once
// The summary that ends a control estimate's output: the answer stated with what it rests on,
// so that a planner need not read the base-year and future-year levels off the table of
// simulations. It names the averaging window and the target that were used, the base point and
// the future year, the requirement or why there is none, the measured regime of the base point,
// and whether a peak the answer uses was still rising when the run ended.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_out.h"
#include "planning/drav_outcome.h"

enum class Lever : std::uint8_t { Nox, Equal };

// Why a lever's search gave no requirement, as the summary says it after "No NOx control
// requirement: ".
std::string LeverWhyNone(const LeverResult& r, Lever lever);

// A stop text in one line, without the blank it starts with.
std::string OneLineText(std::string_view text);

// The block, to the report and then to the screen.
void PrintDravSummary(TextOut& report, TextOut& console, const DravOutcome& o);

// What the regime's failed simulation was and its stop text, in one line: "the simulation with
// 10 percent less NOx at base-year conditions failed: Integrator failed at T = ...".
std::string RegimeFailure(const BaseRegime& r);
// The measured regime after "The base point is ": its zone and what it means, or the boundary
// it is near.
std::string RegimeSentence(const BaseRegime& r);
std::string_view RegimeRunName(RegimeRun run);
