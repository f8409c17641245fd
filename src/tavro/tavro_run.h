#pragma once
// Everything one run of tavro holds, owned by main and handed down by reference.

#include <ctime>

#include "common/run_control.h"
#include "common/scenario.h"
#include "common/text_out.h"
#include "environment/boundary.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "environment/solar.h"
#include "environment/time_profiles.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"
#include "photolysis/light_tables.h"
#include "reader/command_reader.h"

// The source of the run's date and time stamps (a fixed clock in tests).
using ClockSource = std::tm (*)();

struct TavroRun {
  TextOut& console;
  ClockSource clock;
  TextOut report;
  TextOut print;
  std::string printname;  // deleted at END when nothing was written to it
  Reader reader;
  RunControl control;
  Scenario scenario;
  Mechanism mech;
  ReportSpecies repspec;
  SolarTables solar;
  Photolysis phot;
  Meteorology met;
  Profiles profiles;
  Boundary boun;
  Emissions emis;

  TavroRun(TextOut& console_out, ClockSource clock_source)
      : console(console_out), clock(clock_source) {
    reader.console = &console;
    reader.report = &report;
  }
  TavroRun(const TavroRun&) = delete;
  TavroRun& operator=(const TavroRun&) = delete;
};
