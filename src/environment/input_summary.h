#pragma once
// The summary of the scenario a calculation is about to use, written to the report before it:
// place and times, dilution, temperature, pressure, water, reactivities, transported and
// initial levels, emissions and deposition. It also gives the emission groups their species
// codes, so it runs before every simulation that uses them.

#include "common/run_control.h"
#include "common/scenario.h"
#include "common/text_out.h"
#include "environment/boundary.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "environment/solar.h"
#include "environment/time_profiles.h"
#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// The CALC levels that disagree with the levels a MASS option converted with (kept by the
// single-calculation option for the calculation it runs).
struct CalcMismatch {
  bool vocmismatch = false;
  bool noxmismatch = false;
  bool comismatch = false;
};

// Everything the summary reads.
struct SummaryInputs {
  const Scenario& scen;
  const Meteorology& met;
  const Profiles& prof;  // mixhour
  const SolarTables& sol;
  const Mechanism& mech;
  const Boundary& boun;
  const RunControl& control;  // runkind, headcode, calcmark, emismode
  CalcMismatch mismatch{};
};

// Writes the summary to report and assigns emis.emisspec. Species look-ups go through the
// reader (an unknown name stops the run there); the duplicate-group stop and the MASS mismatch
// warnings also go to the reader's console.
void PrintInputs(TextOut& report, Reader& r, const SummaryInputs& in, Emissions& emis);
