#pragma once
// Everything one run of the plotter holds, owned by GantoMain and handed down by reference.

#include <cstdio>
#include <string>

#include "common/text_out.h"
#include "ganto/contour.h"
#include "ganto/plot_options.h"
#include "ganto/plot_output.h"
#include "ganto/screen.h"
#include "isofile/iso_reader.h"
#include "reader/options_reader.h"

struct GantoRun {
  GantoRun(TextOut& console, std::FILE* keyboard) : screen{console, keyboard} {}
  GantoRun(const GantoRun&) = delete;
  GantoRun& operator=(const GantoRun&) = delete;
  ~GantoRun() {
    if (isofile != nullptr) std::fclose(isofile);
  }

  Screen screen;
  std::string infobase;  // the two names of the command line without their extensions
  std::string isobase;
  std::string isoname;      // the isopleth data file, open while it is read
  std::string plotname;     // the plot-description file, replaced when the run is complete
  std::string plotwritten;  // ... the file written until then
  std::FILE* isofile = nullptr;
  TextOut plot;    // the plot-description file, under a name of its own until complete
  TextOut errmes;  // the message file of the options reader
  OptionsReader reader;
  IsoGrid iso;
  PlotOptions options;
  Contour contour;
  PlotOutput output;
};
