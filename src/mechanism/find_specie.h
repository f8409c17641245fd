#pragma once

#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// Looks the reader's specname up among the mechanism's species and sets specnum; an unknown
// name stops the run.
void FindSpecie(Reader& r, const Mechanism& mech);
