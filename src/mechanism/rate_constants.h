#pragma once
// Rate constants in ppm-min units from the stored rate expressions.

#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/mechanism.h"

constexpr int ratefull = 1;        // every reaction, then the linked expressions
constexpr int ratephotolysis = 2;  // only the photolysis reactions

// Air molecules per cm3 at pressure P (atm) and temperature T (K).
double AirDensity(float T, float P);

// Evaluates the rate constants into k at temperature T (K) and pressure P (atm). Full mode
// (mode 1) evaluates reactions 1..n (n = nreact) in order and then the links; any other mode
// re-evaluates the photolysis entries 1..n (n = nphotoreact) with the current photrate and
// leaves the rest of k as it is. rxnorder must have been set (PrepareReactions). Stops the run
// on a photolysis falloff reaction, a third-order reaction with M, and falloff of an order
// other than 1 or 2 (that message goes to the report file).
void RateConst(Table<float, maxreactnum>& k, float T, float P, int n, int mode,
               const Mechanism& mech, TextOut& console, TextOut& report);

// What every simulation does to the reaction table before its first RateConst: rk set to 1.0,
// the kinetic order of each reaction from its filled reactant slots (a reaction without
// reactants gets 1), negative product slots made positive. Running it again changes nothing.
void PrepareReactions(Mechanism& mech);
