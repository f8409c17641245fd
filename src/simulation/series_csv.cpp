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

void WriteSeriesHeader(TextOut& csv, const Mechanism& mech, const CalcSettings& calc,
                       const ReportSpecies& rep, const AverageSettings& window) {
  CsvRow row(csv);
  row.Texts({"time", "minutes"});
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) {
    std::string column(mech.spname[calc.fileindex[k]].Trimmed());
    column += " (ppm)";
    row.Text(column);
  }
  // The window is named even when it is an hour: the column beside "O3 (ppm)" is an average,
  // and a script that looks up one must not take the other.
  std::string average(" ");
  average += std::to_string(window.avgwin / 60);
  average += "-hour average (ppm)";
  for (std::int32_t i = 1; i <= rep.nrepspec; ++i) {
    std::string column(rep.repname[i].Trimmed());
    column += average;
    row.Text(column);
  }
  if (rep.nrepspec >= 1) row.Text("window centre (minutes)");
  row.Texts({"sunrise", "sunset"});
  row.End();
}

void WriteSeriesRow(TextOut& csv, std::int32_t startclock, float T, const StiffVector& Y,
                    const CalcSettings& calc, const SeriesDay& day) {
  CsvRow row(csv);
  row.Clock(ClockAtMinutes(startclock, T)).Number(T);
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) row.Number(Y[calc.fileindex[k]]);
  const RunningAverages& avg = day.averages;
  const AverageSettings& w = avg.settings;
  // Every report species is sampled at the same minutes, so their windows are the same.
  const bool filled = day.rep.nrepspec >= 1 && avg.species[1].count >= w.avgpts;
  for (std::int32_t i = 1; i <= day.rep.nrepspec; ++i) {
    const float sum = avg.species[i].lastwindow;
    // At the end of the simulation the newest window has been made an average in place.
    if (filled) {
      row.Number(avg.ended ? sum : sum / static_cast<float>(w.avgdiv));
    } else {
      row.Text("");
    }
  }
  if (day.rep.nrepspec >= 1) {
    // The newest window ends at the last whole minute sampled, the one before the next sample.
    if (filled) {
      row.Number(avg.species[1].nextsample - 1.0f - static_cast<float>(w.avgwin / 2));
    } else {
      row.Text("");
    }
  }
  row.Clock(static_cast<int>(std::lround(day.sunrise)))
      .Clock(static_cast<int>(std::lround(day.sunset)));
  row.End();
}
