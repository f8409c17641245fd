#pragma once
// The numeric factorisation and the solve of the sparse LDU solver as straight-line code for one
// structure, made by the build for the patterns of the shipped mechanisms. They do the very
// operations of SparseLDU::Factor and SparseLDU::Solve in the same order, on the same storage,
// so that their results are the same to the bit; what they save is the walk through the index
// lists, the loads of the indices and the branches of the loops.

#include <cstdint>
#include <span>

#include "common/signature.h"

// What the kernels take and give, by the addresses of entry 0 (p[i] is entry i): the matrix
// values a(1..NNZ) in the order of JA, the factors LVAL, UVAL and DINV at the places Factor
// keeps them, and the vector x(1..N) that Solve replaces by the solution.
using CompiledFactor = std::int32_t (*)(const float* a, float* lval, float* uval, float* dinv);
using CompiledSolve = void (*)(const float* lval, const float* uval, const float* dinv, float* x);

struct CompiledLDU {
  std::span<const std::int32_t> signature;  // the structure, as PutLduSignature gives it
  CompiledFactor factor = nullptr;          // 0, or the row of a zero pivot, as Factor
  CompiledSolve solve = nullptr;
};

// The structure of a set-up solver, as the kernels depend on it: the pattern (IA, JA), the
// ordering, the permuted pattern with the place of each value in JA, and the lists of L and U.
struct LduStructure {
  std::int32_t N = 0;
  std::int32_t NNZ = 0;
  std::span<const std::int32_t> IA;       // 1..N + 1
  std::span<const std::int32_t> JA;       // 1..NNZ
  std::span<const std::int32_t> PERM;     // 1..N
  std::span<const std::int32_t> IAP;      // 1..N + 1
  std::span<const std::int32_t> JAP;      // 1..NNZ
  std::span<const std::int16_t> MSOURCE;  // 1..NNZ
  std::span<const std::int32_t> LROWPTR;  // 1..N + 1
  std::span<const std::int16_t> LCOL;     // 1..LROWPTR(N + 1) - 1
  std::span<const std::int32_t> UPTR;     // 1..N + 1
  std::span<const std::int16_t> UCOL;     // 1..UPTR(N + 1) - 1
};

template <typename Sink>
void PutLduSignature(const LduStructure& s, Sink& sink) {
  sink.Put(s.N);
  sink.Put(s.NNZ);
  auto put = [&sink](auto list) {
    sink.Put(static_cast<std::int32_t>(list.size()));
    for (const auto v : list) sink.Put(v);
  };
  put(s.IA);
  put(s.JA);
  put(s.PERM);
  put(s.IAP);
  put(s.JAP);
  put(s.MSOURCE);
  put(s.LROWPTR);
  put(s.LCOL);
  put(s.UPTR);
  put(s.UCOL);
}
