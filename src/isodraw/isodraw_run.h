#pragma once
// The isodraw program: draws each species of a plot-description file as an SVG diagram, with
// the ridge line when the isopleth data file of the grid is given.

#include "common/text_out.h"

namespace isodraw {

// argv[1] the plot file's name (.PRN), argv[2] optionally the grid's (.ISO). Writes what it
// does and any stop text to the console; returns the exit status (0 done, 1 any error).
int IsodrawMain(int argc, const char* const* argv, TextOut& console);

}  // namespace isodraw
