#pragma once
// Hourly lists that end before the simulated day does. The run goes on with what the
// simulation takes for the hours after a list, so the user is told which list is short and
// what stands in for it. The lists are judged at a calculation, when the day it simulates is
// known: a TIME option may come after them.

#include <cstdint>

#include "common/run_control.h"
#include "common/text_out.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"

struct HourlyLists {
  const Meteorology& met;
  const Emissions& emis;
  bool haveemis;  // emission data have been read
  EmisMode emismode;
  bool mechanismhaswater;  // the water lists matter only to a mechanism with H2O
};

// One warning line per short list, to the console and to the report, for a simulation of tend
// minutes. A list of a single value is a constant and never short.
void WarnOfShortHourlyLists(const HourlyLists& lists, float tend, TextOut& console,
                            TextOut& report);
