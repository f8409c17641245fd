#pragma once
// Whether the averaging window of a peak reaches into the night. Once the sun is down the day's
// chemistry no longer sets the peak: a long window that reaches into the night averages in the
// ozone the box keeps in the dark, so the peak, and an answer built on it, follows the end time
// of the run rather than the day. An hour's grace lets a window end in the dusk.

#include <cstdint>
#include <string>

constexpr std::int32_t nightgrace = 60;  // minutes after sunset

struct PeakWindow {
  bool known = false;  // the simulation filled a window
  float from = 0.0f;   // HHMM
  float to = 0.0f;     // HHMM
  bool night = false;  // it ends more than nightgrace minutes after sunset
};

// The window of a peak: windowminutes long, centred centre minutes after the start of a run at
// startclock (HHMM); night when it ends more than nightgrace minutes after sunset (HHMM of the
// start's date). Not known when the run never filled a window (centre below half of it).
PeakWindow PeakWindowAt(float centre, float startclock, float sunset, std::int32_t windowminutes);

// An HHMM clock time as HH:MM, the hours of a time past midnight from 00 again.
std::string ClockText(float hhmm);
