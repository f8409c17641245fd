#pragma once
// Rate constants in ppm-min units from the stored rate expressions.

#include <cstdint>

#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/mechanism.h"

// Which constants RateConst evaluates.
enum class RateMode : std::int32_t {
  Full = 1,        // every reaction, then the linked expressions
  Photolysis = 2,  // only the photolysis reactions, after their photolysis rates changed
};

// Air molecules per cm3 at pressure P (atm) and temperature T (K).
double AirDensity(float T, float P);

// How RateConst evaluates one reaction: what the reaction table says of it, found once.
struct RateStep {
  std::int16_t reaction = 0;
  std::int16_t photo = 0;    // the photolysis entry whose rate multiplies it; 0 for none
  std::int8_t mcount = 0;    // M written among its reactants
  std::int8_t order = 0;     // its order with M counted
  std::int8_t kind = 0;      // which expression (the kinds are the evaluator's)
  std::int8_t form1 = 0;     // a simple form, or the low-pressure form of a falloff
  std::int8_t form2 = 0;     // the high-pressure form of a falloff
  std::int32_t pointer = 0;  // its first parameter in rateinfo
};

// One *K or *E link of the full evaluation, in the order of the link list.
struct RateLink {
  std::int16_t reaction = 0;
  std::int16_t ref = 0;
  bool multiply = false;  // *K: the factor multiplies; *E: the referenced constant is divided
};

// The evaluation order of RateConst for one mechanism and mode. Everything that does not depend
// on temperature, pressure or the photolysis rates is resolved in it, including the stops.
struct RatePlan {
  bool full = true;
  bool convert = false;  // the expressions are in molecule-cm-second units
  std::int32_t nstep = 0;
  Table<RateStep, maxreactnum> steps;
  // In the full plan the steps whose constant depends on temperature and pressure alone (no
  // photolysis rate, no link) come first: steps 1..nthermal.
  std::int32_t nthermal = 0;
  std::int32_t nlink = 0;
  Table<RateLink, maxlinkrate> links;
};

// The constants the first nthermal steps of a full plan gave at the last evaluation that went
// through a cache, and the temperature and pressure they are for.
struct RateCache {
  bool valid = false;
  std::uint32_t tbits = 0;  // T and P bit for bit
  std::uint32_t pbits = 0;
  Table<float, maxreactnum> value;  // by step
};

// The plan of RateConst(k, T, P, n, mode, mech, ...): every stop RateConst would make is made
// here, with its messages.
void PlanRateConst(RatePlan& plan, int n, RateMode mode, const Mechanism& mech, TextOut& console,
                   TextOut& report);

// RateConst by its plan: the same values, bit for bit. mech must be the one planned for; only its
// photolysis rates and its rateinfo are read.
void EvalRateConst(const RatePlan& plan, Table<float, maxreactnum>& k, float T, float P,
                   const Mechanism& mech);

// The same, but at the T and P of the cache's last evaluation the temperature-only constants
// are taken from the cache instead of being evaluated again; otherwise the cache keeps the new
// ones. The cache must be emptied (valid = false) when the plan or rateinfo change.
void EvalRateConst(const RatePlan& plan, RateCache& cache, Table<float, maxreactnum>& k, float T,
                   float P, const Mechanism& mech);

// Evaluates the rate constants into k at temperature T (K) and pressure P (atm). Full mode
// evaluates reactions 1..n (n = nreact) in order and then the links; photolysis mode
// re-evaluates the photolysis entries 1..n (n = nphotoreact) with the current photrate and
// leaves the rest of k as it is. rxnorder must have been set (PrepareReactions). Stops the run
// on a photolysis falloff reaction, a third-order reaction with M, and falloff of an order
// other than 1 or 2 (that message goes to the report file).
void RateConst(Table<float, maxreactnum>& k, float T, float P, int n, RateMode mode,
               const Mechanism& mech, TextOut& console, TextOut& report);

// What every simulation does to the reaction table before its first RateConst: rk set to 1.0,
// the kinetic order of each reaction from its filled reactant slots (a reaction without
// reactants gets 1), negative product slots made positive. Running it again changes nothing.
void PrepareReactions(Mechanism& mech);
