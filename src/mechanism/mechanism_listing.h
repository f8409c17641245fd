#pragma once
// The MECHANISM LISTING and KINETIC EXPRESSIONS report blocks.

#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/mechanism.h"

// Writes both blocks to the report for a report width of 80 (any other width gets the wide
// layout of 132 columns). The rate constants shown are rk, evaluated by the caller at 298.15 K
// and the given pressure; M's concentration is taken out of third-body reactions.
void MechList(TextOut& report, const Mechanism& mech, const Table<float, maxreactnum>& rk,
              int width, float pressure);
