#pragma once
// The right-hand side of the box's equations: chemistry, dilution, entrainment from aloft,
// emissions and deposition, with the time-dependent conditions advanced as time moves. The
// conditions at a time (temperature, water, photolysis factors and the rate constants from
// them) are the simulation's state, advanced apart from the chemistry, which only reads them.

#include <array>
#include <cstdint>

#include "common/run_control.h"
#include "common/scenario.h"
#include "common/table.h"
#include "common/text_out.h"
#include "environment/boundary.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "environment/solar.h"
#include "environment/time_profiles.h"
#include "mechanism/mechanism.h"
#include "mechanism/rate_constants.h"
#include "photolysis/light_tables.h"

struct CompiledRates;

// Concentrations (ppm) or their rates (ppm/min), indexed like spname.
using SpeciesVector = Table<float, maxspname>;

// Fixed concentrations of the species that are not integrated, ppm.
constexpr float n2level = 780840.0f;
constexpr float o2level = 209460.0f;
constexpr float mlevel = 1000000.0f;

// The chemistry of one reaction as the rate loop applies it: the species whose concentrations
// multiply its rate, those that lose it and those that gain it (fixed species left out), in
// the order of the reaction's slots.
struct ReactionTerms {
  std::int32_t nfactor = 0;
  std::array<std::int32_t, maxreactants> factor{};
  std::int32_t nloss = 0;
  std::array<std::int32_t, maxreactants> loss{};
  std::int32_t nprod = 0;
  std::array<std::int32_t, maxproducts> prod{};
  std::array<float, maxproducts> coef{};
};

constexpr int maxrateterms = maxreactnum * (maxreactants + maxproducts);

// Species are summed four at a time, so that four independent sums are under way at once.
constexpr int gatherlanes = 4;
constexpr int maxgatherblocks = (maxspname + gatherlanes - 1) / gatherlanes;

// Up to four species whose sums run side by side: term p of lane l is entry first + 4p + l of
// the term list. A lane with fewer terms than the longest is filled with terms adding -0, which
// change no sum; a lane past nlane repeats the first species and is not stored.
struct GatherBlock {
  std::int32_t first = 0;
  std::int32_t length = 0;
  std::int32_t nlane = 0;
  std::array<std::int16_t, gatherlanes> species{};
};

// The reaction terms gathered by species: each species receives the terms of the reactions in
// reaction order and, within a reaction, its losses before its gains, as applying the reactions
// one by one would give them. Reactions whose rate constant was 0 when it was built are left out
// (they change nothing); it is built again when that set changes.
struct RateLoop {
  // The reactions applied: those without factors first, then those with one, two and three, in
  // reaction order within each group.
  std::int32_t nactive = 0;
  std::array<std::int32_t, maxreactants + 1> withfactors{};
  Table<std::int16_t, maxreactnum> reaction;                          // their numbers
  Table<std::array<std::int16_t, maxreactants>, maxreactnum> factor;  // the species multiplied
  std::int32_t nzero = 0;  // reactions left out for a rate constant of 0
  Table<std::int16_t, maxreactnum> zeroreaction;
  std::int32_t nblock = 0;
  Table<GatherBlock, maxgatherblocks> blocks;
  // The applied reaction of each term (0 for a filling term, whose rate is 0) and its
  // coefficient: -1 for a loss, the product coefficient for a gain, -0 for a filling term.
  Table<std::int16_t, gatherlanes * maxrateterms> term;
  Table<float, gatherlanes * maxrateterms> coef;
};

// What the species-rate function keeps between its calls of one simulation.
struct SpecRatesState {
  float prevtime = 0.0f;  // time of the previous evaluation
  float rec60 = 1.0f / 60.0f;
  Table<bool, maxspname> fixed;             // N2, O2, H2O and M: never integrated
  std::array<std::int32_t, 4> fixedlist{};  // the same species by number
  std::int32_t nfixed = 0;
  // The deposition loss rate (1/min) of each species at the last evaluation, for the
  // integrator's Newton matrix.
  Table<float, maxspname> deporate;
  // The reaction table as the rate loop reads it and the rate-constant plan, built at the start
  // of each simulation.
  Table<ReactionTerms, maxreactnum> terms;
  RateLoop loop;
  bool termsready = false;  // terms made for the mechanism (PrepareRateTerms)
  bool loopready = false;   // built for these terms; with compiled chemistry only when needed
  // The chemistry compiled for these terms, or null: the general rate loop.
  const CompiledRates* compiled = nullptr;
  RatePlan rateplan;
  // The rate constants at prevtime, what the chemistry reads; started with each new plan.
  RateConstants constants;

  // Set by the simulation driver before each simulation: the VOC and NOx levels of the run and
  // the level each other emission group is scaled by.
  float voc0 = 0.0f;
  float nox0 = 0.0f;
  Table<float, maxemiss> emlevel;

  // Which emission groups are the NOX and VOC groups and which deposition entries the VOC one,
  // found at the start of each simulation.
  Table<bool, maxemiss> emisnox;
  Table<bool, maxemiss> emisvoc;
  Table<bool, maxdeposspecie> depovoc;
};

// Everything the species-rate function reads or advances, by reference.
struct SpecRatesContext {
  const Mechanism& mech;
  Photolysis& phot;
  SolarTables& solar;
  Meteorology& met;
  Profiles& profiles;
  const Boundary& boun;
  const Emissions& emis;
  const RunControl& control;
  const Scenario& scenario;
  TextOut& console;
  TextOut& report;
  SpecRatesState& state;
};

// The fixed species and the reaction terms of the mechanism, as the rate loop reads them; the
// rate loop is built again from them when it is next needed. Made again whenever the mechanism
// changes (with its new pattern): the simulations in between keep them.
void PrepareRateTerms(SpecRatesState& s, const Mechanism& mech);

// The start of a simulation at time t: the fixed species and the reaction terms when not yet
// made, the rate plan of the mechanism, the profiles and the photolysis rates of the start (with
// the reference photolysis report when it is due), and the rate constants there.
void StartSpecRates(SpecRatesContext& c, float t);

// The conditions of time t: the photolysis factors and the zenith angle, the temperature, the
// water and the rate constants from them. Nothing changes while t is the time of the last
// evaluation.
void AdvanceConditions(SpecRatesContext& c, float t);

// The chemistry's terms added into dydt at the concentrations y and the rate constants of the
// state, which it only reads (the general loop is built again when the reactions with a rate
// constant of 0 change).
void ChemistryRates(SpecRatesState& s, const Mechanism& mech, const SpeciesVector& y,
                    SpeciesVector& dydt);

// dydt at time t for the n species of y; t0 is the start of the current integrator step, against
// which the end of the dilution period is tested. The fixed species of y are given their fixed
// values. The simulation must have been started (StartSpecRates).
void SpecRates(SpecRatesContext& c, std::int32_t n, float t, SpeciesVector& y, SpeciesVector& dydt,
               float t0);
