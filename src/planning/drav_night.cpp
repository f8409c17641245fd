#include "planning/drav_night.h"

#include "common/convert.h"
#include "simulation/result_lines.h"

PeakWindow PeakWindowOf(const DravRun& run, float startclock, float sunset,
                        std::int32_t windowminutes) {
  PeakWindow w;
  const std::int32_t half = windowminutes / 2;
  const std::int32_t centre = TruncToInt(run.centre);
  // A window is centred at least half its length after the start.
  if (centre < half) return w;
  w.known = true;
  w.from = ClockPlusMinutes(startclock, centre - half);
  w.to = ClockPlusMinutes(startclock, centre + half);
  // Sunset on the clock of the run: minutes after its start, below 0 for a run that starts in
  // the evening after it.
  const float dusk = ClockToMin(sunset) - ClockToMin(startclock);
  w.night = static_cast<float>(centre + half) > dusk + static_cast<float>(nightgrace);
  return w;
}
