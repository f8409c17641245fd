#pragma once
// The chemistry of the rate function and the Newton-matrix assembly as straight-line code for
// one mechanism, made by the build for the shipped mechanisms. The kernels do the very
// operations of the general code in the same order, so that every number is the same to the
// bit; what they save is the walk through the term lists and the indirect loads. A kernel is
// taken only for the lists it was made for: its signature is those lists, number by number.

#include <cstdint>
#include <span>

#include "chemistry/newton_matrix.h"
#include "chemistry/species_rates.h"
#include "common/signature.h"

// The chemistry's terms added into dydt(1..) at the concentrations y(1..) with the rate
// constants rk(1..), all by the addresses of entry 0. The general loop leaves out a reaction
// whose rate constant is 0; the kernel lets a photolysis reaction's terms add an exact nothing
// then, and returns false, with nothing written, when another reaction's constant is 0: the
// general code serves that evaluation.
using CompiledRateTerms = bool (*)(const float* rk, const float* y, float* dydt);

// The Newton matrix into v (entry p at v[p - 1]), as BuildNewtonMatrix makes it, with w = -H*l1,
// the dilution rate D and the deposition rates K(1..) by the address of entry 0.
using CompiledAssembly = void (*)(const float* rk, const float* y, float w, float D, const float* K,
                                  float* v);

struct CompiledRates {
  std::span<const std::int32_t> signature;  // PutRateSignature
  CompiledRateTerms apply = nullptr;
};

struct CompiledNewton {
  std::span<const std::int32_t> signature;  // PutNewtonSignature
  CompiledAssembly assemble = nullptr;
};

// The reaction terms of the rate loop (what PrepareRateTerms made), reaction by reaction.
template <typename Sink>
void PutRateSignature(const SpecRatesState& s, std::int32_t nreact, Sink& sink) {
  sink.Put(nreact);
  for (std::int32_t r = 1; r <= nreact; ++r) {
    const ReactionTerms& t = s.terms[r];
    sink.Put(t.nfactor);
    for (int q = 0; q < t.nfactor; ++q) sink.Put(t.factor[q]);
    sink.Put(t.nloss);
    for (int q = 0; q < t.nloss; ++q) sink.Put(t.loss[q]);
    sink.Put(t.nprod);
    for (int q = 0; q < t.nprod; ++q) {
      sink.Put(t.prod[q]);
      sink.PutReal(t.coef[q]);
    }
  }
}

// The Jacobian pattern and the assembly plan of BuildJacPattern.
template <typename Sink>
void PutNewtonSignature(const NewtonAssembly& a, Sink& sink) {
  const JacobianPattern& s = a.pattern;
  const NewtonPlan& plan = a.plan;
  const std::int32_t nnz = s.Entries();
  sink.Put(s.N);
  sink.Put(nnz);
  sink.Put(plan.N);
  sink.Put(plan.nnz);
  if (plan.N != s.N || plan.nnz != nnz) return;  // no plan: a signature no kernel has
  for (std::int32_t j = 1; j <= s.N + 1; ++j) sink.Put(s.IA[j]);
  for (std::int32_t p = 1; p <= nnz; ++p) sink.Put(s.JA[p]);
  sink.Put(plan.nreact);
  for (std::int32_t m = 1; m <= plan.nreact; ++m) sink.Put(plan.reaction[m]);
  for (std::int32_t q = 1; q <= maxreactants * plan.nreact; ++q) sink.Put(plan.reactant[q]);
  for (std::int32_t p = 1; p <= nnz + 1; ++p) sink.Put(plan.termptr[p]);
  for (std::int32_t t = 1; t < plan.termptr[nnz + 1]; ++t) {
    sink.Put(plan.termrate[t]);
    sink.PutReal(plan.termcoef[t]);
  }
  for (std::int32_t j = 1; j <= s.N; ++j) sink.Put(plan.diagonal[j]);
}
