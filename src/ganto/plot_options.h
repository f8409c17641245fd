#pragma once
// The options file of the plotter: the plotting options copied into the plot-description file
// and the plot requests (species, units, levels) that say what to draw.

#include <cstdint>

#include "common/fixed_text.h"
#include "common/table.h"

struct GantoRun;

constexpr int maxplots = 50;
constexpr int maxlevels = 20;
constexpr int defaultlevels = 10;

struct PlotRequest {
  FixedText<4> species;
  FixedText<4> units;   // as written, or the default
  float factor = 0.0f;  // units per ppm
  std::int32_t nlevels = 0;
  Table<float, maxlevels> levels;  // in the request's units
};

struct PlotOptions {
  Table<PlotRequest, maxplots> requests;
  std::int32_t nplots = 0;
  bool oneplot = false;  // ONE: the level labels of a diagram with a single plot
};

// Reads the options file up to END and writes its options section to the plot-description
// file. Errors end the program through ReportError.
void ReadOptions(GantoRun& run);

// Reads the plot requests that follow PLOT. True when a name END ended the list, and with it
// the options.
bool ReadPlotRequests(GantoRun& run);
