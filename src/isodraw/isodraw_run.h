#pragma once
// The isodraw program: draws each species of a plot-description file as an SVG diagram; with
// the isopleth data file of the grid its axes end where the grid ends and the ozone diagram
// has the ridge and equal-cut lines, with the CSV file of a control estimate the ozone diagram its path.

#include "common/text_out.h"

namespace isodraw {

// The plot file's name (.PRN), optionally the grid's (.ISO), and --drav with the control
// estimate's name anywhere among them. Writes what it does and any stop text to the console;
// returns the exit status (0 done, 1 any error).
int IsodrawMain(int argc, const char* const* argv, TextOut& console);

}  // namespace isodraw
