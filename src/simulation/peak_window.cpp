#include "simulation/peak_window.h"

#include "common/convert.h"
#include "simulation/result_lines.h"

PeakWindow PeakWindowAt(float centre, float startclock, float sunset, std::int32_t windowminutes) {
  PeakWindow w;
  const std::int32_t half = windowminutes / 2;
  const std::int32_t mid = TruncToInt(centre);
  if (mid < half) return w;
  w.known = true;
  w.from = ClockPlusMinutes(startclock, mid - half);
  w.to = ClockPlusMinutes(startclock, mid + half);
  // Sunset on the clock of the run: minutes after its start, below 0 for a run that starts in
  // the evening after it.
  const float dusk = ClockToMin(sunset) - ClockToMin(startclock);
  w.night = static_cast<float>(mid + half) > dusk + static_cast<float>(nightgrace);
  return w;
}

std::string ClockText(float hhmm) {
  const int k = TruncToInt(hhmm + 0.5f);
  const int h = k / 100 % 24;
  const int m = k % 100;
  return {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
          static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
}
