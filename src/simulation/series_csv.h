#pragma once
// The CSV twin of a CALC's FILE time series: the rows the print file gets, with the local clock
// time beside the minutes and every number as the simulation holds it, before the print file
// rounds it to four digits. After the FILE species come what a picture of the day needs and the
// print file never had: the running averages of the report species, the centre of their
// window, and the sunrise and sunset of the run.

#include <cstdint>

#include "common/text_out.h"
#include "integrator/stiff_system.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"
#include "simulation/calc_option.h"
#include "simulation/running_averages.h"

// The local clock time (HHMM, 0000 to 2359) of a time minutes after the start clock time; its
// whole minutes count, and a day that runs through midnight goes on from 0000.
std::int32_t ClockAtMinutes(std::int32_t startclock, float minutes);

// The header: time, minutes, one column per FILE species, one per report species for its
// running average over the window, the window's centre, sunrise and sunset.
void WriteSeriesHeader(TextOut& csv, const Mechanism& mech, const CalcSettings& calc,
                       const ReportSpecies& rep, const AverageSettings& window);

// What a row tells beside the concentrations: the running averages as they stand at the row,
// and the sunrise and sunset (HHMM) of the run.
struct SeriesDay {
  const ReportSpecies& rep;
  const RunningAverages& averages;
  float sunrise = 0.0f;
  float sunset = 0.0f;
};

// The row of the print file's record at time T (minutes after the start) with the
// concentrations Y. Composed on the stack: it is written while the simulation runs.
void WriteSeriesRow(TextOut& csv, std::int32_t startclock, float T, const StiffVector& Y,
                    const CalcSettings& calc, const SeriesDay& day);
