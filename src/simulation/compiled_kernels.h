#pragma once
// The kernels the build compiled for the mechanisms shipped in examples/ (tools/
// kernel_generator.cpp writes them into the build folder) and the choice between them and the
// general code. A mechanism runs compiled kernels only when its index lists are, number by
// number, those the kernels were made for; any other runs the general code, with the same
// results to the bit.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chemistry/compiled_chemistry.h"
#include "integrator/compiled_ldu.h"

struct CompiledMechanism {
  std::string_view name;  // the base name of its mechanism file
  CompiledRates rates;
  CompiledNewton newton;
  CompiledLDU ldu;
};

// Every mechanism with compiled kernels, sorted by name (the generated catalogue).
std::span<const CompiledMechanism* const> CompiledMechanisms();

// Their names, separated by blanks; "none" without any.
std::string CompiledMechanismNames();

// The compiled mechanism made for these reaction terms, Jacobian pattern and assembly plan,
// or null.
const CompiledMechanism* FindCompiledMechanism(const SpecRatesState& rates, std::int32_t nreact,
                                               const NewtonAssembly& newton);

// Which kernels the simulations of a model run, and which choice the screen was last told.
struct KernelChoice {
  const CompiledMechanism* inuse = nullptr;  // null: the general code
  bool shown = false;
  const CompiledMechanism* shownfor = nullptr;
};
