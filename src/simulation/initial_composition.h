#pragma once

#include "simulation/model.h"

// The composition of the box at time 0, built from nothing (with the temperature and water of
// time 0): the INIT list, water, the fixed
// species, then VOC, NOx, CO, O3 and the other emitted species on top. The reaction table is
// prepared and its reference rate constants evaluated between the two halves, as the listing
// and the heading that come between them expect; those are the caller's.
void FixedComposition(Model& m);
void ControlledComposition(Model& m, float voc0, float nox0, float co0);
