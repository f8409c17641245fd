#pragma once
// Values between steps, from the Nordsieck history of the last step.

#include <cstdint>

#include "integrator/integrator.h"
#include "integrator/stiff_system.h"

// The N values at TOUT into Y: the polynomial of the history in s = (TOUT - T) / HPREV, of
// degree max(QORD, 1).
void Interp(const Integrator& ig, float TOUT, std::int32_t N, StiffVector& Y);

// The value of species i at time t, from the same polynomial.
float HistoryValue(const Integrator& ig, std::int32_t i, float t);
