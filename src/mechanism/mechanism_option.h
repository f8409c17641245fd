#pragma once
// The MECH option as the option loop runs it: a new mechanism, and every species index that
// other tables keep by name made to point into it.

#include "common/run_control.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"
#include "reader/command_reader.h"

// Gives hcindex, ino2, ino and repindex the species numbers of their names in the mechanism
// just read; 0 for a name the mechanism does not have.
void ResolveMechNames(Mechanism& mech, ReportSpecies& report);

// ClearMech, ReadMech and ResolveMechNames, entered on the character that ended the word MECH
// and left on the closing "<". Sets havemech and newpattern; mechfile is the caller's.
void ReadMechOption(Reader& r, Mechanism& mech, ReportSpecies& report, RunControl& control);
