#pragma once
// The headings a calculation asks for before a simulation, and the one-line result of a DRAV or
// ISOP simulation.

#include <cstdint>

#include "common/run_control.h"
#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/report_species.h"

// Minutes after midnight of an HHMM clock time (730 gives 450, 2400 gives 1440).
float ClockToMin(float clock);

// An HHMM clock time m whole minutes later; above 2400 it is reduced by 2400 once.
float ClockPlusMinutes(float clock, std::int32_t m);

// The result line a caller of RunSim asks for at the end of a DRAV or ISOP simulation. A single
// calculation prints periodically instead; it passes Isopleth, which it does not use.
enum class PrintCode : std::int32_t {
  Isopleth = 1,     // the isopleth row, and its data record
  DravTable = 5,    // the DRAV row, in a change table (which suppresses it for rows of its own)
  DravSearch = 10,  // the DRAV row, of a search or of the VOCL run
};

// The heading headcode selects, to the report and then to the screen; vocl is the DRAV VOCL
// percentage (HeadCode::DravVocl).
void PrintHeading(TextOut& report, TextOut& console, HeadCode headcode, RunKind runkind,
                  const ReportSpecies& rep, float vocl);

// Peaks of the report species of the simulation just run and their centre times (minutes;
// not above 0 when the average was still rising at the end).
struct RowResult {
  const Table<float, maxisospecie>& avgpeak;
  const Table<float, maxisospecie>& avgtime;
};

// The result line of a DRAV or ISOP simulation that printcode selects, to the report and the
// screen.
void PrintRow(TextOut& report, TextOut& console, float voc0, float nox0, float startclock,
              PrintCode printcode, RunKind runkind, bool rowsuppress, float tend,
              const ReportSpecies& rep, const RowResult& result);
