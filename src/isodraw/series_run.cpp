/*
 * Turns the file arguments into one picture on disk. The files are read first, then their notes
 * are printed, the picture is drawn and its file written, and the console lines about it come
 * last. A ProgramStop on the way ends the run before the "Wrote" line.
 */
#include "isodraw/series_run.h"

#include <vector>

#include "common/program_stop.h"
#include "isodraw/output_files.h"
#include "isodraw/series_file.h"
#include "isodraw/series_svg.h"

namespace isodraw {

void DrawSeriesFiles(std::span<const std::string> arguments, TextOut& console) {
  if (arguments.size() > maxseriesfiles)
    throw ProgramStop("isodraw: --series draws at most " + std::to_string(maxseriesfiles) +
                      " files on one picture, as many as its dash patterns tell apart; " +
                      std::to_string(arguments.size()) + " are given");
  std::vector<DaySeries> series;
  for (const std::string& argument : arguments)
    series.push_back(ReadSeriesFile(SeriesFileName(argument)));
  // Printed before drawing starts, so these notes are on the console even when a later step stops.
  for (const DaySeries& s : series) {
    for (const std::string& note : s.notes) console.Line("isodraw: " + note);
  }
  const SeriesPicture picture = DrawSeries(series);
  const std::string name = SeriesPictureName(arguments);
  WriteFileReplacing(name, picture.svg);
  for (const std::string& note : picture.notes) console.Line("isodraw: " + note);
  console.Line("Wrote " + name + " (" + picture.summary + ")");
}

}  // namespace isodraw
