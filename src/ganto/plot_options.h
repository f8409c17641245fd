#pragma once
// The options file of the plotter: the plotting options copied into the plot-description file
// and the plot requests (species, units, levels) that say what to draw.

#include <array>
#include <cstdint>

#include "common/fixed_text.h"
#include "common/table.h"
#include "reader/keyword_table.h"

struct GantoRun;

constexpr int maxplots = 50;
constexpr int maxlevels = 20;
constexpr int defaultlevels = 10;

enum class InfoKeyword : std::uint8_t { Xmax, Ymax, Xtic, Ytic, Save, One, Plot, End };

// The keywords of the options file, by their first four letters (ONE and END by three), in the
// order they are tested.
inline constexpr std::array kInfoKeywords{
    StartingWith("XMAX", InfoKeyword::Xmax), StartingWith("YMAX", InfoKeyword::Ymax),
    StartingWith("XTIC", InfoKeyword::Xtic), StartingWith("YTIC", InfoKeyword::Ytic),
    StartingWith("SAVE", InfoKeyword::Save), StartingWith("ONE", InfoKeyword::One),
    StartingWith("PLOT", InfoKeyword::Plot), StartingWith("END", InfoKeyword::End),
};

// The units of a plot request, each as a whole word in capitals or in lower case, with how
// many of the unit make one ppm.
inline constexpr std::array kPlotUnits{
    Exactly("PPM", 1.0f),     Exactly("ppm", 1.0f),
    Exactly("PPHM", 100.0f),  Exactly("pphm", 100.0f),
    Exactly("PPB", 1000.0f),  Exactly("ppb", 1000.0f),
    Exactly("PPT", 1.0e6f),   Exactly("ppt", 1.0e6f),
    Exactly("CMS", 2.45e13f),  // molecules per cubic centimetre
    Exactly("cms", 2.45e13f),
};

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
