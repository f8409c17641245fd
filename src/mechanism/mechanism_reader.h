#pragma once
// The MECH option: rate units, the CNUM list and the REACTIONS list with their rate expressions.

#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// Reads the rest of a MECH option into the (cleared) mechanism tables, starting on the
// character that ended the option word and returning on the "<" that closes the option. M is
// appended as the last species. Every error writes its diagnostic lines and stops the run.
void ReadMech(Reader& r, Mechanism& mech);
