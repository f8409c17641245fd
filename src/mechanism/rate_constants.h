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

// The photolysis factors of the photolysis entries 1..nphotoreact, which multiply their
// expressions: evolved by the photolysis state through the simulated day, 1 for the reference
// constants.
using PhotFactors = Table<float, maxphotentries>;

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
  // The photolysis factors its steps read: entries 1..nphoto.
  std::int32_t nphoto = 0;
  // Its constants are a function of T, P and the factors alone. A reaction without a form
  // keeps whatever its constant held, and an *E link divides into that: such a plan is
  // evaluated every time.
  bool repeatable = true;
};

// What the last evaluation that went through a cache was made from: the constants the first
// nthermal steps of a full plan gave, the temperature and pressure they are for and the
// photolysis factors.
struct RateCache {
  bool valid = false;
  std::uint32_t tbits = 0;  // T and P bit for bit
  std::uint32_t pbits = 0;
  Table<float, maxreactnum> value;  // by step
  PhotFactors photrate;             // entries 1..nphoto of the plan, bit for bit
};

// The rate constants of a simulation with the cache of their evaluation. current: rk holds
// exactly what the last evaluation through the cache wrote, so that an evaluation from the same
// T, P and factors would write it again.
struct RateConstants {
  Table<float, maxreactnum> rk;  // ppm-min units
  RateCache cache;
  bool current = false;
};

// The plan of RateConst(k, T, P, n, mode, mech, ...): every stop RateConst would make is made
// here, with its messages.
void PlanRateConst(RatePlan& plan, int n, RateMode mode, const Mechanism& mech, TextOut& console,
                   TextOut& report);

// RateConst by its plan: the same values, bit for bit. mech must be the one planned for; only its
// rateinfo is read.
void EvalRateConst(const RatePlan& plan, Table<float, maxreactnum>& k, float T, float P,
                   const PhotFactors& photrate, const Mechanism& mech);

// The same into k.rk through its cache: from the T, P and factors of the last evaluation
// nothing is evaluated and rk stays as it is (at night and past the last hour of the light
// tables the factors do not move); at the T and P of the last evaluation the temperature-only
// constants are taken from the cache instead of being evaluated again; otherwise the cache
// keeps the new ones. The plan must be full, and the cache emptied (StartRateConstants) when
// the plan or rateinfo change.
void EvalRateConst(const RatePlan& plan, RateConstants& k, float T, float P,
                   const PhotFactors& photrate, const Mechanism& mech);

// What a simulation's constants start from before their first evaluation: 1.0 for every
// reaction (a reaction without a form keeps it), and an empty cache.
void StartRateConstants(RateConstants& k, const Mechanism& mech);

// A negative photolysis constant made 0, as the start of a simulation wants it; the next
// evaluation is then made in full, since it would not give the 0 again.
void ClampPhotolysisConstants(RateConstants& k, const Mechanism& mech);

// Evaluates the rate constants into k at temperature T (K), pressure P (atm) and photolysis
// factors photrate. Full mode evaluates reactions 1..n (n = nreact) in order and then the
// links; photolysis mode re-evaluates the photolysis entries 1..n (n = nphotoreact) and leaves
// the rest of k as it is. Stops the run on a photolysis falloff reaction, a third-order
// reaction with M, and falloff of an order other than 1 or 2 (that message goes to the report
// file).
void RateConst(Table<float, maxreactnum>& k, float T, float P, const PhotFactors& photrate, int n,
               RateMode mode, const Mechanism& mech, TextOut& console, TextOut& report);

// What the reaction table needs before any rate constant or rate loop reads it, done once when
// its REACTIONS list is closed: the kinetic order of each reaction from its filled reactant
// slots (a reaction without reactants gets 1), negative product slots made positive. Running it
// again changes nothing.
void PrepareReactions(Mechanism& mech);
