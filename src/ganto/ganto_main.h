#pragma once
// The plotter's main program: command line, files, the data file, the header and options of
// the plot-description file, one drawing per plot request, and the stop code.

#include <cstdio>
#include <string>
#include <string_view>

#include "common/text_out.h"
#include "ganto/ganto_run.h"

// Opens the options, data and plot-description files and the message file; a file that does
// not open stops with code 0810.
void OpenFiles(GantoRun& run, std::string_view infoarg, std::string_view isoarg);

// Reads the whole data file from f (opened by the caller, who also closes it). A file that ends
// early or holds a value that cannot be read stops with code 0810 after a screen line naming
// the file (path) and the record.
void ReadIsoData(IsoGrid& iso, std::FILE* f, const std::string& path, TextOut& console);

// The axis maximum for a scale: its leading digit raised by one in the scale's own decade
// (0.14 gives 0.2, 2.0 gives 3.0, 12.0 gives 13.0).
float AxisMaximum(float scale);

// The header of the plot-description file: its mark, the title and the two axis maxima.
void WriteHeader(GantoRun& run);

// Draws each plot request, for every species of the data file of its name.
void DrawRequests(GantoRun& run);

// The whole program: command line to exit status. Writes the stop text as the last line; the
// pauses wait for a line from keyboard (nullptr: they do not wait).
int GantoMain(int argc, const char* const* argv, TextOut& console, std::FILE* keyboard);
