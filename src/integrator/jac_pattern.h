#pragma once
// The sparsity pattern of the Jacobian, derived once per mechanism from the reaction table: the
// Newton-matrix assembly, the ordering and the symbolic factorisation all work in it.

#include "common/text_out.h"
#include "integrator/sparse_storage.h"
#include "mechanism/mechanism.h"

// IA and JA of s for the N = nspecies - 1 integrated species, column by column: column j lists,
// ascending, the species whose rate depends on species j; a column no reaction touches holds its
// diagonal. The reaction table must be prepared for the simulation (rxnorder set, product slots
// positive). A pattern that would not fit JA writes the storage message and stops the program.
void BuildJacPattern(TextOut& report, const Mechanism& mech, SparseWork& s);

// //" INSUFFICIENT WORKING STORAGE IN IW2 OR W2"// to the report, then the program stops.
[[noreturn]] void InsufficientStorage(TextOut& report);
