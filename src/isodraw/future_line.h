#pragma once
// The future year's target isopleth: the ozone isopleth at the control estimate's target, traced
// from a grid simulated under the future year's conditions, drawn on the base year's ozone
// diagram. It passes through the future point where the base-year isopleth at the target does
// not, since the future year also changes the air the box takes in.

#include <optional>
#include <string>
#include <vector>

#include "isodraw/plot_file.h"

namespace isodraw {

struct FutureLine {
  std::string filename;  // the future year's plot file
  std::vector<std::vector<DataPoint>>
      pieces;                      // the isopleth at the target, as its records break it
  std::vector<std::string> notes;  // what of the file is not drawn, for the console
};

// The O3 isopleth at the target (ppm) in the future year's plot file, from the first O3 request
// that has it. Stops, naming both files, when the two files' axes differ (the axis maxima of
// their headers or their XMAX and YMAX), and when the future file has no O3 or no O3 isopleth
// at the target; dravname names where the target comes from.
FutureLine FindFutureLine(const PlotFile& future, const std::string& futurename,
                          const PlotFile& base, const std::string& basename, double targetppm,
                          const std::string& dravname);

// A future line that reaches beyond the scales of the base year's grid was traced from a grid of
// other scales: the run stops, naming the files.
void CheckFutureReach(const FutureLine& line, DataPoint gridscales, const std::string& gridname);

}  // namespace isodraw
