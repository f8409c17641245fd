#pragma once
// The control estimate as a CSV file (tavro --csv), for scripts and for isodraw, which marks the
// base and future points on the diagram: NAME-drav.csv, NAME-drav-2.csv for a second DRAV of the
// run. Every row is table,quantity,value,unit: first the summary, then each figure of the tables
// the option printed (the base-year and future-year simulations, VOCT, NOXT, COTA).

#include <functional>
#include <string>
#include <string_view>

#include "common/run_control.h"
#include "common/text_out.h"
#include "planning/drav_outcome.h"

// Why an estimate that ended so gives no requirement, as the summary row no_requirement says
// it: above_90_percent (the calculated cut is given beside it), vocl_simulation, tables_only,
// search_not_met, no_voc_above_target, falling_branch, increase_of_100_percent.
std::string_view NoRequirementCode(DravEnd end);

// The rows, header first.
void WriteDravRows(TextOut& out, const DravOutcome& o);

// With --csv, as the option's calculation starts: the name of the option's file, the next
// DRAV file of the run, and an older file of that name is removed, so that a run that stops
// before the file is written leaves none that looks like its own (a file that cannot be
// removed stops the run, as one that cannot be created would). Without --csv: no name.
std::string ClaimDravCsv(RunControl& c);
// The same for a file of another name, which is returned.
std::string ClaimCsvFile(const std::string& name);

// A claimed file written whole by rows and closed; a file that cannot be created or written
// stops the run with its name and the system's reason.
void WriteCsvFile(const std::string& name, const std::function<void(TextOut&)>& rows);

// The file of ClaimDravCsv, written as WriteCsvFile does (nothing when the name is empty).
void WriteDravCsv(const std::string& name, const DravOutcome& o);
