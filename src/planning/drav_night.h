#pragma once
// Whether a peak a control estimate uses was averaged into the night. Once the sun is down the
// day's chemistry no longer sets the peak: a long window that reaches into the night averages
// in the ozone the box keeps in the dark, so the peak, and the answer built on it, follows the
// end time of the run rather than the day. An hour's grace lets a window end in the dusk.

#include <cstdint>

#include "planning/drav_outcome.h"

constexpr std::int32_t nightgrace = 60;  // minutes after sunset

// The window of run's peak: windowminutes long, centred on run.centre, in a run that starts at
// startclock (HHMM); night when it ends more than nightgrace minutes after sunset (HHMM of the
// start's date). Not known when the run never filled a window.
PeakWindow PeakWindowOf(const DravRun& run, float startclock, float sunset,
                        std::int32_t windowminutes);
