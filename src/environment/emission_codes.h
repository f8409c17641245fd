#pragma once
// The species code of every emission group, given before a calculation simulates: the VOC and
// NOX groups are spread over the species they stand for, any other group is emitted into the
// species of its name.

#include "common/run_control.h"
#include "common/text_out.h"
#include "environment/emissions.h"
#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// emis.emisspec(g) := vocspec for VOC, noxspec for NOX, otherwise the number of the species of
// the group's name. Two groups of one name write the free-form line "Duplicate emission species
// names" to the reader's console and to report and stop the run with "ERROR in Emissions
// listing"; a name that is not a species stops the run in the reader's species look-up.
void AssignEmissionCodes(TextOut& report, Reader& r, const Mechanism& mech, Emissions& emis);

// What every calculation does with its emissions before it simulates: the groups get their
// species codes, and MASS groups their fractions at the pressure in force (pressure, atm), as
// the chemistry takes it when the calculation starts. EMIS fractions are used as given.
void PrepareEmissions(TextOut& report, Reader& r, const Mechanism& mech, EmisMode mode,
                      float pressure, Emissions& emis);
