/*
 * Chooses compiled kernels by comparing signatures of the model's reaction terms and Newton
 * assembly with those stored for each compiled mechanism; the name plays no part.
 */
#include "simulation/compiled_kernels.h"

std::string CompiledMechanismNames() {
  std::string names;
  for (const CompiledMechanism* m : CompiledMechanisms()) {
    if (!names.empty()) names += ' ';
    names += m->name;
  }
  return names.empty() ? "none" : names;
}

const CompiledMechanism* FindCompiledMechanism(const SpecRatesState& rates, std::int32_t nreact,
                                               const NewtonAssembly& newton) {
  for (const CompiledMechanism* m : CompiledMechanisms()) {
    SignatureCheck chemistry(m->rates.signature);
    PutRateSignature(rates, nreact, chemistry);
    if (!chemistry.Matches()) continue;
    // Both signatures must match; the assembly is checked only after the chemistry agrees.
    SignatureCheck assembly(m->newton.signature);
    PutNewtonSignature(newton, assembly);
    if (assembly.Matches()) return m;
  }
  return nullptr;
}
