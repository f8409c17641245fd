#pragma once
// The control estimate as a CSV file (tavro --csv), for scripts and for isodraw, which marks the
// base and future points on the diagram: NAME-drav.csv, NAME-drav-2.csv for a second DRAV of the
// run. Every row is table,quantity,value,unit: first the summary, then each figure of the tables
// the option printed (the base-year and future-year simulations, VOCT, NOXT, COTA).

#include "common/run_control.h"
#include "common/text_out.h"
#include "planning/drav_outcome.h"

// The rows, header first.
void WriteDravRows(TextOut& out, const DravOutcome& o);

// With --csv: the next DRAV file of the run, written whole and closed; a file that cannot be
// created or written stops the run with its name and the system's reason.
void WriteDravCsv(RunControl& c, const DravOutcome& o);
