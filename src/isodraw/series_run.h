#pragma once
// isodraw --series: the time series of tavro calculations drawn as one picture of the day.

#include <span>
#include <string>

#include "common/text_out.h"

namespace isodraw {

// The series files the arguments name (NAME-series.csv, or a name ending in .csv as given),
// all read before the picture is drawn, so that a broken one leaves none; writes the picture
// and says so on the console. Stops with a ProgramStop on any error.
void DrawSeriesFiles(std::span<const std::string> arguments, TextOut& console);

}  // namespace isodraw
