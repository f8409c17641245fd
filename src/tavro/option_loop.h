#pragma once
// The main program: start of run, the option loop with its dispatch and ordering rules, the
// preparation before a calculation, and END.

#include <string_view>

#include "common/fixed_text.h"
#include "tavro/tavro_run.h"

// The run's date-and-time stamp: MM/DD/YY HH:MM:SS, blank-filled to 40 characters.
FixedText<40> MakeStamp(const std::tm& now);

// Opens the files for the command-file name, writes the banner and the start stamp and reads
// the first line. Stops the run when a file cannot be opened or created.
void StartRun(TavroRun& run, std::string_view cmdarg);

// Reads and dispatches options until END.
void OptionLoop(TavroRun& run);

// Hands the option word in control.option to its reader.
void DispatchOption(TavroRun& run);

// Rebuilds the time-dependent tables that TIME, PLACE, MET or ZENI made stale.
void PrepareCalculation(TavroRun& run);

// The whole program: command line to exit status. Writes the stop text as the last line.
int TavroMain(int argc, const char* const* argv, TextOut& console, ClockSource clock);
