#pragma once
// The Newton matrix of the corrector, assembled analytically from the reaction table straight
// into the sparse value storage: no dense matrix, no finite differences.

#include <cstdint>

#include "integrator/sparse_storage.h"
#include "integrator/stiff_system.h"
#include "mechanism/mechanism.h"

// Plans the assembly (s.newton): where every reaction's terms go in the pattern, with the
// product coefficients of the reaction table; run whenever the pattern is built, which every new
// reaction table requires.
void BuildNewtonPlan(const Mechanism& mech, SparseWork& s);

// P = I - H*l1*(J - (D + K)*I) at the concentrations y into s.W2(1..NNZ), in the order of the
// pattern JA: J is the Jacobian of the chemistry from the rate constants rk and the plan of the
// reaction table, D the dilution rate and K(i) the deposition loss rate of species i, both as
// the system's last Rates call applied them. Every entry the reactions touch must be in the
// pattern (BuildJacPattern).
void BuildNewtonMatrix(const Mechanism& mech, const StiffSystem& system, const StiffVector& y,
                       float H, float l1, std::int32_t N, SparseWork& s);
