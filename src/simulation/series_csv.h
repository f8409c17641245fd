#pragma once
// The CSV twin of a CALC's FILE time series: the rows the print file gets, with the local clock
// time beside the minutes and every number as the simulation holds it, before the print file
// rounds it to four digits.

#include <cstdint>

#include "common/text_out.h"
#include "integrator/stiff_system.h"
#include "mechanism/mechanism.h"
#include "simulation/calc_option.h"

// The local clock time (HHMM, 0000 to 2359) of a time minutes after the start clock time; its
// whole minutes count, and a day that runs through midnight goes on from 0000.
std::int32_t ClockAtMinutes(std::int32_t startclock, float minutes);

// The header: time, minutes and one column per FILE species.
void WriteSeriesHeader(TextOut& csv, const Mechanism& mech, const CalcSettings& calc);

// The row of the print file's record at time T (minutes after the start) with the
// concentrations Y. Composed on the stack: it is written while the simulation runs.
void WriteSeriesRow(TextOut& csv, std::int32_t startclock, float T, const StiffVector& Y,
                    const CalcSettings& calc);
