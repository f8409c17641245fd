#include "environment/solar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"

namespace {

constexpr float degperrad = 57.295776f;

// January to November; February is counted with 29 days and the day-of-year rule corrects it.
constexpr std::int32_t nmonthlens = 11;
constexpr Table<std::int32_t, nmonthlens> MakeMonthLengths() {
  constexpr std::int32_t lengths[nmonthlens] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  Table<std::int32_t, nmonthlens> t;
  for (int m = 1; m <= nmonthlens; ++m) t[m] = lengths[m - 1];
  return t;
}
constexpr Table<std::int32_t, nmonthlens> monthlen = MakeMonthLengths();

// The elevation a minute must reach to count as daylight.
constexpr float daylightmin = 0.000001f;

bool Daylight(const Scenario& scenario, float ct) {
  return SolarPos(scenario, poselevation, ct) >= daylightmin;
}

constexpr Format kDate("(I4.4, '-', I2.2, '-', I2.2)");
constexpr Format kNoSunLine(
    "(' No ', A, ' at ', A, ' (latitude ', F8.3, ', longitude ', F8.3, ') on ', I4.4, '-', I2.2, "
    "'-', I2.2, ': ', A)");

// Which of the two the date is in the user's words: the sun stays up through a midnight, or
// does not come up at all.
enum class NoSun : std::uint8_t { MidnightSun, PolarNight };

[[noreturn]] void StopWithoutSun(const Scenario& scenario, TextOut& console, std::string_view event,
                                 std::string_view reason, NoSun kind, const SourceMark& place) {
  Write(console, kNoSunLine,
        {event, scenario.city.Trimmed(), scenario.latitude, scenario.longitude, scenario.year,
         scenario.month, scenario.day, reason});
  const std::string date = FormatText(kDate, {scenario.year, scenario.month, scenario.day});
  StopAt(" Cannot find sunrise and sunset for the PLACE date", place,
         std::string(kind == NoSun::MidnightSun ? "midnight sun" : "polar night") +
             " at latitude " + ValueText(scenario.latitude) + " on " +
             date.substr(0, date.size() - 1) + ": " + std::string(reason) +
             "; a simulated day needs a sunrise and a sunset (docs/errors.md)");
}

}  // namespace

float AddMinutes(float ct, std::int32_t n) {
  std::int32_t h = TruncToInt(ct / 100.0f);
  float mm = ct - 100.0f * static_cast<float>(h) + static_cast<float>(n);
  h = h + TruncToInt(mm / 60.0f);
  return 100.0f * static_cast<float>(h) + (mm - 60.0f * static_cast<float>(TruncToInt(mm / 60.0f)));
}

float SolarPos(const Scenario& scenario, int mode, float ct) {
  // The time zone is given unsigned; the side of Greenwich (longitude west positive) signs it.
  const std::int32_t s = scenario.longitude >= 0.0f ? 1 : -1;
  const std::int32_t tzi = TruncToInt(scenario.timezone);
  const std::int32_t tzh = s * tzi;
  const float tzf = static_cast<float>(s) * (scenario.timezone - static_cast<float>(tzi));

  const std::int32_t hh = TruncToInt(ct / 100.0f);
  const float hours = (ct / 100.0f - static_cast<float>(hh)) / 0.6f + static_cast<float>(hh) + tzf;

  // Months past the table (a month above 12 read from the command file) add nothing more.
  std::int32_t doy = scenario.day;
  const std::int32_t before = std::min(scenario.month - 1, nmonthlens);
  for (std::int32_t m = 1; m <= before; ++m) doy += monthlen[m];
  const std::int32_t k = (doy >= 61 && scenario.year % 4 != 0) ? 2 : 1;
  const float d = static_cast<float>(doy - k) + (hours + static_cast<float>(tzh)) / 24.0f;

  const float theta = 360.0f * d / 365.242f;
  const float thetar = theta / degperrad;
  const float s1 = std::sin(thetar);
  const float c1 = std::cos(thetar);
  const float s2 = std::sin(2.0f * thetar);
  const float c2 = std::cos(2.0f * thetar);

  const float lambda =
      279.9348f + theta + 1.914827f * s1 - 0.079525f * c1 + 0.019938f * s2 - 0.00162f * c2;
  const float sindecl = 0.3978499f * std::sin(lambda / degperrad);
  const float decl = std::asin(sindecl);
  if (mode == posdeclination) return decl * degperrad;

  const float eqtime = 0.12357f * s1 - 0.004289f * c1 + 0.153809f * s2 + 0.060783f * c2;
  if (mode == poseqtime) return eqtime;

  const float solartime =
      (15.0f * static_cast<float>(tzh) - scenario.longitude) * 4.0f / 60.0f + hours - eqtime;
  if (mode == possolartime) {
    if (solartime < 0.0f) return solartime + 24.0f;
    if (solartime > 24.0f) return solartime - 24.0f;
    return solartime;
  }

  const float hourangle = 15.0f * std::fabs(solartime - 12.0f);
  if (mode == poshourangle) {
    // The elevation takes the angle as it comes (its cosine does not care); reported on its
    // own it is folded into 0 to 180, as the angle from the meridian is.
    const float folded = std::fmod(hourangle, 360.0f);
    return folded > 180.0f ? 360.0f - folded : folded;
  }

  if (mode == poselevation) {
    const float lat = scenario.latitude / degperrad;
    const float sinelev =
        std::cos(lat) * std::cos(hourangle / degperrad) * std::cos(decl) + std::sin(lat) * sindecl;
    // With the sun in the zenith rounding can carry the sine past 1, where asin has no value.
    return std::asin(std::clamp(sinelev, -1.0f, 1.0f)) * degperrad;
  }
  return 9999.0f;
}

void BuildSolarTable(const Scenario& scenario, SolarTables& sol) {
  sol.nzen = maxzen;
  float ct = static_cast<float>(scenario.startclock);
  for (std::int32_t i = 1; i <= maxzen; ++i) {
    sol.zentime[i] = TruncToInt(ct);
    sol.zenith[i] = 90.0f - SolarPos(scenario, poselevation, ct < 0.0f ? ct + 2400.0f : ct);
    ct = AddMinutes(ct, sol.zenstep);
    if (ct > 2400.0f) ct = ct - 2400.0f;
  }

  std::int32_t lowest = 1;
  for (std::int32_t i = 2; i <= maxzen; ++i) {
    if (sol.zenith[i] < sol.zenith[lowest]) lowest = i;
  }
  // Noon lies within half an hour of the table entry with the smallest zenith angle, on either
  // side; the minute search starts an hour before that entry so that it cannot begin past noon.
  ct = static_cast<float>(sol.zentime[lowest]) - 100.0f;
  if (ct < 0.0f) ct = ct + 2400.0f;
  float z = 90.0f - SolarPos(scenario, poselevation, ct);
  for (int step = 1; step <= 120; ++step) {
    sol.solarnoon = ct;
    ct = AddMinutes(ct, 1);
    if (ct > 2400.0f) ct = ct - 2400.0f;
    const float znext = 90.0f - SolarPos(scenario, poselevation, ct);
    if (znext > z) break;
    z = znext;
  }
}

void FindSunTimes(const Scenario& scenario, SolarTables& sol, TextOut& console,
                  const SourceMark& place) {
  // Sunrise: the first dark-to-light change of the date. The hour search finds the first full
  // hour in daylight after one in darkness (a sun that is still up at midnight sets first);
  // the minute search starts 70 minutes before that hour, but not before the dark hour that
  // opened the search.
  float ct = 0.0f;
  const bool upatmidnight = Daylight(scenario, ct);
  while (Daylight(scenario, ct) && ct < 2400.0f) ct = AddMinutes(ct, 60);
  if (Daylight(scenario, ct)) {
    StopWithoutSun(scenario, console, "sunrise", "the sun stays above the horizon all day",
                   NoSun::MidnightSun, place);
  }
  const float firstdark = ct;
  while (!Daylight(scenario, ct) && ct < 2400.0f) ct = AddMinutes(ct, 60);
  if (!Daylight(scenario, ct)) {
    // Up at midnight, the sun that does not come back before the next is the end of a time of
    // midnight sun (it rises again just after that midnight).
    StopWithoutSun(scenario, console, "sunrise",
                   upatmidnight ? "the sun sets and does not rise again on this date"
                                : "the sun stays below the horizon all day",
                   upatmidnight ? NoSun::MidnightSun : NoSun::PolarNight, place);
  }
  const float risehour = ct;
  ct = std::max(ct - 150.0f, firstdark);
  while (!Daylight(scenario, ct)) ct = AddMinutes(ct, 1);
  sol.sunrise = ct;

  // Sunset: the first light-to-dark change within a day after the sunrise hour. Clock times
  // past 2400 are kept, so an evening sunset after midnight reads 2403 rather than 0003.
  ct = risehour;
  const float lastsearch = risehour + 2400.0f;
  while (Daylight(scenario, ct) && ct < lastsearch) ct = AddMinutes(ct, 60);
  if (Daylight(scenario, ct)) {
    StopWithoutSun(scenario, console, "sunset", "the sun does not set within a day after it rises",
                   NoSun::MidnightSun, place);
  }
  ct = std::max(ct - 150.0f, sol.sunrise);
  while (Daylight(scenario, ct)) ct = AddMinutes(ct, 1);
  sol.sunset = ct;
}

float ZenithAt(const SolarTables& sol, float t) {
  const Table<float, maxzen>& z = sol.zenith;
  const float q = t / 60.0f;
  if (t < 60.0f) {
    const float x = q;
    return z[1] + x * (0.5f * z[1] * (x - 3.0f) - z[2] * (x - 2.0f) + 0.5f * z[3] * (x - 1.0f));
  }
  // Beyond the 23rd hour there is no next entry to interpolate towards: the last one holds.
  if (!(q < static_cast<float>(maxzen - 1))) return z[maxzen];
  const std::int32_t i = TruncToInt(q) + 1;
  const float x = q - static_cast<float>(i - 1);
  if (i <= maxzen - 2) {
    return z[i] + x / 4.0f * (5.0f * z[i + 1] - 3.0f * z[i] - z[i - 1] - z[i + 2]) +
           x * x / 4.0f * (z[i - 1] - z[i] - z[i + 1] + z[i + 2]);
  }
  return z[i] + (z[i + 1] - z[i]) * x;
}
