#pragma once
// The time series of a tavro calculation as its CSV file NAME-series.csv holds it (tavro --csv
// with a FILE request): the concentrations of the FILE species through the day, the running
// averages of the report species with the centre of their window, and the run's sunrise and
// sunset, for drawing the day as a picture.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isodraw/input_lines.h"

namespace isodraw {

// The most rows a file may have: tavro writes at most 15 a minute (every PRINT TST/15 minutes,
// TST at least 1) over a day of at most 24 hours, about 21600.
constexpr std::size_t maxseriesrows = 30000;
// The most species columns and average columns: the limits of the FILE list and of the
// report species.
constexpr std::size_t maxseriesspecies = 20;
constexpr std::size_t maxseriesaverages = 10;
// The rows lie within this many minutes of the start: a simulated day is at most 24 hours, and
// the last step may pass its end.
constexpr double maxseriesminutes = 2880.0;
constexpr int minutesperday = 1440;

struct SeriesColumn {
  std::string species;
  std::vector<float> values;  // ppm, one per row; NaN where an average cell is empty
};

struct DaySeries {
  std::string filename;
  int startclock = 0;           // the start time, minutes after midnight (0 to 1439)
  std::vector<double> minutes;  // of each row, after the start
  std::vector<SeriesColumn> species;
  // The running averages: none in a file written before tavro gave them.
  int windowhours = 0;
  std::vector<SeriesColumn> averages;
  std::vector<double> centre;  // of each row's window, minutes after the start; NaN when empty
  // Minutes after midnight of the start's date; the sunset after the sunrise (past 1440 when it
  // is after midnight). Absent in a file written before tavro gave them.
  std::optional<int> sunrise;
  std::optional<int> sunset;
  std::vector<std::string> notes;  // what was passed over while reading it, for the console
};

// The file a --series argument names: NAME-series.csv, or the argument itself when it ends in
// .csv.
std::string SeriesFileName(const std::string& argument);

// Reads the file one record at a time. A missing or broken file stops the run with a message
// naming the file and the line, and the field where one is at fault.
DaySeries ReadSeriesFile(const std::string& filename);
DaySeries ParseSeriesFile(LineReader lines);

// Minutes after midnight as HH:MM, the hours of the next day from 00 again.
std::string ClockOfDay(double minutes);

}  // namespace isodraw
