#pragma once
// The isopleth data file of a grid run, read for the ridge line and the axes: the module's
// reading, with what the drawing asks of the file beyond it and the drawing's own messages.

#include <string>
#include <string_view>

#include "isodraw/input_lines.h"
#include "isofile/iso_reader.h"

namespace isodraw {

// Reads the file; a missing, malformed or incomplete file stops the run with a message naming
// the file and the line.
IsoGrid ReadGridFile(const std::string& filename);
IsoGrid ParseGridFile(const InputLines& input);

// The number (1..nspec) of the species with this name, blanks around it ignored; 0 if absent.
int FindGridSpecies(const IsoGrid& grid, std::string_view name);

}  // namespace isodraw
