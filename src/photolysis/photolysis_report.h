#pragma once
// The REFERENCE PHOTOLYSIS RATES report: the photolysis rate constants in ppm-min units at the
// ten zenith nodes, at 298.15 K and 1 atm.

#include <cstdint>

#include "common/text_out.h"
#include "mechanism/mechanism.h"

// Writes the report to the report file in the layout of the report width (132, otherwise 80).
// The reference constants are its own: nothing of a simulation changes. RateConst's stops may
// end the run.
void WriteRefPhotReport(TextOut& report, TextOut& console, const Mechanism& mech,
                        std::int32_t width);
