/*
 * Writes the FILE series as CSV; header and rows both walk fileindex in order, so the list must
 * not change between them.
 */
#include "simulation/series_csv.h"

#include <cmath>
#include <string>

#include "common/csv_out.h"

namespace {

constexpr std::int32_t minutesperday = 1440;

}  // namespace

std::int32_t ClockAtMinutes(std::int32_t startclock, float minutes) {
  const std::int32_t start = startclock / 100 * 60 + startclock % 100;
  const auto whole = static_cast<std::int32_t>(std::floor(minutes));
  // The second remainder keeps the result within the day even for a negative sum: start 0010 with
  // -20 minutes gives -10, then 1430, so 2350.
  const std::int32_t m = ((start + whole) % minutesperday + minutesperday) % minutesperday;
  return m / 60 * 100 + m % 60;
}

void WriteSeriesHeader(TextOut& csv, const Mechanism& mech, const CalcSettings& calc) {
  CsvRow row(csv);
  row.Texts({"time", "minutes"});
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) {
    std::string column(mech.spname[calc.fileindex[k]].Trimmed());
    column += " (ppm)";
    row.Text(column);
  }
  row.End();
}

void WriteSeriesRow(TextOut& csv, std::int32_t startclock, float T, const StiffVector& Y,
                    const CalcSettings& calc) {
  CsvRow row(csv);
  row.Clock(ClockAtMinutes(startclock, T)).Number(T);
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) row.Number(Y[calc.fileindex[k]]);
  row.End();
}
