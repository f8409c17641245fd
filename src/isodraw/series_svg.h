#pragma once
// The day as a picture: the time series of one or more tavro calculations drawn against local
// time, one panel per species with its own ppm axis, the running average beside its species,
// each file's peak marked, and night shaded. Black on white: the files differ by dash pattern
// and peak marker, told apart by a key.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/series_file.h"

namespace isodraw {

// The most files on one picture: as many dash patterns as can still be told apart.
constexpr std::size_t maxseriesfiles = 6;

// A panel's left edge and width on the page, and the time axis it shares with the others.
struct SeriesFrame {
  double left = 96.0;
  double width = 664.0;
  double firstclock = 0.0;  // the axis runs from firstclock to lastclock, minutes after midnight
  double lastclock = 60.0;  // of the earliest start (past 1440 the next day)
};

// Where a clock time (minutes after midnight of the earliest start's day) lies on the page.
double ClockToX(const SeriesFrame& frame, double clock);

// The page points as SVG path data, with a new piece after each point whose y is NaN (an empty
// average). Points that fall in the same half pixel across are cut to the first, the lowest,
// the highest and the last of them, so that a file of any length gives a path of the page's
// size and the same look.
std::string SeriesPathData(std::span<const ScreenPoint> points);

// The picture of the files, and the console's lines about it.
struct SeriesPicture {
  std::string svg;
  std::vector<std::string> notes;  // for the console, before the line of the written file
  std::string summary;             // what the picture holds, for that line
};

SeriesPicture DrawSeries(std::span<const DaySeries> series);

// The picture's name from the arguments as typed: the first's folder, the names joined by "+",
// then "-series.svg" (isodraw --series CB4 CB05 writes CB4+CB05-series.svg); an argument that
// is a file name ending in .csv is named without it and without a "-series" before it.
std::string SeriesPictureName(std::span<const std::string> arguments);

}  // namespace isodraw
