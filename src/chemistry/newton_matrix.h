#pragma once
// The chemistry's side of the stiff integration besides the rates: the sparsity pattern of the
// Jacobian, derived once per mechanism from the reaction table, and the Newton matrix of the
// corrector, assembled analytically from it straight into the solver's value storage: no dense
// matrix, no finite differences.

#include <cstdint>
#include <span>

#include "chemistry/species_rates.h"
#include "common/table.h"
#include "mechanism/mechanism.h"

// The pattern of N = nspecies - 1 species can hold every pair of them.
constexpr std::int32_t maxpatternentries = maxspecies * maxspecies;
// Three partial rates per reaction, and at most one term for every pair of reactant slots and
// every reactant slot and product slot.
constexpr std::int32_t maxpartialrates = maxreactnum * maxreactants;
constexpr std::int32_t maxnewtonterms = maxreactnum * maxreactants * (maxreactants + maxproducts);
constexpr std::int32_t emptyslot = maxspname;  // the concentration of an empty slot

// Column by column: column j lists, ascending, the species whose rate depends on species j,
// JA(IA(j))..JA(IA(j + 1) - 1); IA(N + 1) - 1 entries in all.
struct JacobianPattern {
  std::int32_t N = 0;
  Table<std::int32_t, maxspname> IA;
  Table<std::int32_t, maxpatternentries> JA;

  std::int32_t Entries() const { return IA[N + 1] - 1; }
};

// The Newton-matrix assembly as a gather, planned once per pattern: the reactions that have
// reactants with the species of their three slots, and for every entry of JA the partial rates
// it receives, in the order of the reaction table and, within a reaction, the
// reactant-by-reactant terms before the product-by-reactant ones. A term adds its coefficient
// times its partial rate: -1 for a reactant, the product coefficient for a product.
struct NewtonPlan {
  std::int32_t nreact = 0;                             // reactions with reactants
  std::int32_t nnz = -1;                               // the entries of the pattern planned for
  std::int32_t N = -1;                                 // ... and its equations
  Table<std::int16_t, maxreactnum> reaction;           // their numbers, ascending
  Table<std::int16_t, maxpartialrates> reactant;       // slot a of reaction m at 3(m - 1) + a;
                                                       // emptyslot for an empty slot
  Table<std::int32_t, maxpatternentries + 1> termptr;  // entry p: terms termptr(p)..termptr(p+1)-1
  Table<std::int16_t, maxnewtonterms> termrate;        // the partial rate, numbered like reactant
  Table<float, maxnewtonterms> termcoef;
  Table<std::int32_t, maxspecies> diagonal;  // the position of (j, j) in JA, 0 when it lacks it

  // Work of one assembly: the concentrations with 1 for an empty slot, the partial rates.
  Table<float, emptyslot> conc;
  Table<float, maxpartialrates> rates;
};

struct CompiledNewton;

struct NewtonAssembly {
  JacobianPattern pattern;
  NewtonPlan plan;
  // The assembly compiled for this pattern and plan, or null: the general gather. A new
  // pattern returns to the general one.
  const CompiledNewton* compiled = nullptr;
};

// The pattern of the N = nspecies - 1 integrated species and its assembly plan. A column no
// reaction touches holds its diagonal. The reaction table must be prepared for the simulation
// (rxnorder set, product slots positive). Whether the integrator can hold the pattern is the
// caller's to check.
void BuildJacPattern(const Mechanism& mech, NewtonAssembly& a);

// P = I - H*l1*(J - (D + K)*I) at the concentrations y into values, values[p - 1] for entry p of
// the pattern's JA: J is the Jacobian of the chemistry from the rate constants rk (those of the
// species-rate function's state), D the dilution rate and K(i) the deposition loss rate of
// species i, all as the species-rate function's last evaluation applied them. values holds one
// value for every entry.
void BuildNewtonMatrix(NewtonAssembly& a, const Table<float, maxreactnum>& rk,
                       const SpeciesVector& y, float H, float l1, float D,
                       const Table<float, maxspname>& K, std::span<float> values);
