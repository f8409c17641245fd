#include "environment/hourly_coverage.h"

#include <string>

#include "common/convert.h"

namespace {

void Warn(TextOut& console, TextOut& report, const std::string& list, float covered, float tend,
          std::int32_t values, const char* what, const char* after) {
  const std::string line = " *** WARNING *** " + list + " covers " +
                           std::to_string(TruncToInt(covered)) + " of the " +
                           std::to_string(TruncToInt(tend)) + " minutes simulated (" +
                           std::to_string(values) + " hourly " + what + "): " + after;
  console.Line(line);
  report.Line(line);
}

}  // namespace

void WarnOfShortHourlyLists(const HourlyLists& lists, float tend, TextOut& console,
                            TextOut& report) {
  const Meteorology& met = lists.met;
  // Value i of a temperature, water or height list stands at (i - 1) hours, so n values cover
  // (n - 1) hours; past them the simulation holds the value it reached.
  if (met.tempread && met.tempspan > 0.0f && met.tempspan < tend) {
    Warn(console, report, "MET TEMP", met.tempspan, tend, TruncToInt(met.tempspan / 60.0f) + 1,
         "values", "the last temperature is held for the rest");
  }
  if (lists.mechanismhaswater && met.waterspan > 0.0f && met.waterspan < tend) {
    Warn(console, report, met.waterbyrh ? "MET RH" : "MET WATER", met.waterspan, tend, met.nwater,
         "values", "the last water concentration is held for the rest");
  }
  // Past the table the column is no longer diluted.
  const float mixspan = static_cast<float>(met.nmixi - 1) * 60.0f;
  if (met.mixitab[1] >= 0.0f && met.nmixi >= 2 && mixspan < tend) {
    Warn(console, report, "MET MIXING", mixspan, tend, met.nmixi, "heights",
         "the last height is held, without further dilution");
  }
  // The emission of hour k is its mean over hour k: n values cover n hours, and none follow.
  const Emissions& e = lists.emis;
  if (lists.haveemis && e.nemis >= 1 && e.nemishours >= 1 && e.emisend < tend) {
    Warn(console, report, lists.emismode == EmisMode::Mass ? "MASS" : "EMIS", e.emisend, tend,
         e.nemishours, "values", "no emissions after that");
  }
}
