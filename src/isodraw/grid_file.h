#pragma once
// The isopleth data file of a grid run: the peaks of each report species at the 11 x 11 grid
// points of initial VOC and NOx, read for the ridge line.

#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/table.h"
#include "isodraw/input_lines.h"

namespace isodraw {

constexpr int gridsize = 11;  // levels of VOC and of NOx
constexpr int gridpoints = gridsize * gridsize;
// A data record holds VOC, NOx and at most ten species in its twelve fields.
constexpr int maxgridspecies = 10;

using GridColumn = Table<float, gridsize>;  // one VOC level, by NOx index 1..11

struct IsoGrid {
  std::string title;
  float vocscale = 0.0f;  // ppmC: VOC index iv stands for (iv - 1) x vocscale x 0.1
  float noxscale = 0.0f;  // ppm: NOx index ix stands for (ix - 1) x noxscale x 0.1
  int nspec = 0;
  Table<FixedText<4>, maxgridspecies> names;
  // peak[s][iv][ix]: species s at VOC index iv and NOx index ix.
  Table<Table<GridColumn, gridsize>, maxgridspecies> peak;
};

// Reads the file; a missing, malformed or incomplete file stops the run with a message naming
// the file and the line.
IsoGrid ReadGridFile(const std::string& filename);
IsoGrid ParseGridFile(const InputLines& input);

// The number (1..nspec) of the species with this name, blanks around it ignored; 0 if absent.
int FindGridSpecies(const IsoGrid& grid, std::string_view name);

}  // namespace isodraw
