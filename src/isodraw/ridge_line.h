#pragma once
// The ridge line of an isopleth diagram: for each VOC level of the grid the NOx level at which
// the species' peak is highest. It divides VOC-limited air (above it, more NOx) from
// NOx-limited air (below it).

#include <vector>

#include "isodraw/grid_file.h"
#include "isodraw/plot_file.h"

namespace isodraw {

// Where the peak of one grid column (one VOC level) is highest along NOx.
struct ColumnPeak {
  double index = 1.0;   // fractional NOx grid index, 1 .. 11
  bool atedge = false;  // the highest grid value is at NOx index 1 or 11
};

// The grid maximum of the column, refined between the grid values by the spline under
// tension; a maximum at an edge of the grid stays there, since beyond it nothing is known.
ColumnPeak FindColumnPeak(const GridColumn& column);

// Stretches of the ridge in data units, in order of VOC. A stretch runs through consecutive
// columns with their maximum inside the grid and ends at the first column on each side whose
// maximum is at an edge (at that edge point); columns beyond it are not part of the ridge.
// Empty when no column has its maximum inside the grid.
struct RidgeLine {
  std::vector<std::vector<DataPoint>> stretches;
};

RidgeLine FindRidgeLine(const IsoGrid& grid, int species);

}  // namespace isodraw
