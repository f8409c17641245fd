#pragma once
// Everything one run of tavro holds, owned by main and handed down by reference: the files and
// the command reader, and the model every option fills.

#include <cstdint>
#include <ctime>
#include <string>

#include "common/text_out.h"
#include "planning/planning_settings.h"
#include "reader/command_reader.h"
#include "simulation/model.h"

// The source of the run's date and time stamps (a fixed clock in tests).
using ClockSource = std::tm (*)();

// The files of a run and the reader of its command text; constructed before the model, which
// refers to them.
struct RunFiles {
  TextOut report_file;
  TextOut print_file;
  TextOut iso_file;       // the isopleth data file of the last ISOP option, open to the end
  TextOut series_csv;     // with --csv, the time series of the CALC under way
  std::string printname;  // deleted at END when nothing was written to it
  Reader command_reader;
};

struct TavroRun : RunFiles, Model {
  ClockSource clock;
  PlanningSettings planning;
  std::int32_t workers = 1;  // threads of an isopleth grid
  // Where the last PLACE option began: the place and date the sun is computed for come from
  // it, and the calculation that finds no sunrise there names it.
  SourceMark placemark;
  SourceMark tzmark;  // where the TZ in force was given: none for the default

  TavroRun(TextOut& console_out, ClockSource clock_source)
      : Model(console_out, report_file, print_file, command_reader), clock(clock_source) {
    reader.console = &console;
    reader.report = &report;
  }
  TavroRun(const TavroRun&) = delete;
  TavroRun& operator=(const TavroRun&) = delete;
};
