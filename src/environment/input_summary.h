#pragma once
// The summary of the scenario a calculation is about to use, written to the report before it:
// place and times, dilution, temperature, pressure, water, reactivities, transported and
// initial levels, emissions and deposition. It comes in two parts, so that a calculation gives
// the emission groups their species codes and MASS groups their fractions (PrepareEmissions)
// between them: a group that cannot be coded then stops the run after the levels, as it always
// has.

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

// The first part of the summary: title, place and times, dilution, temperature, pressure and
// water, reactivities and NO2/NOx ratios, transported, initial and aloft levels. The names of
// the emission groups other than VOC, NOX and CO are looked up through the reader (an unknown
// name stops the run there).
void PrintInputs(TextOut& report, Reader& r, const SummaryInputs& in, const Emissions& emis);

// The second part: emission fractions and masses, and the deposition rates. The fractions are
// those PrepareEmissions left, and the MASS EMISSIONS table says at which pressure MASS groups
// were converted. The MASS mismatch warnings also go to the reader's console.
void PrintEmissionInputs(TextOut& report, Reader& r, const SummaryInputs& in,
                         const Emissions& emis);
