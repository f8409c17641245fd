// Writes straight-line C++ for the mechanisms given to it: the chemistry of the rate function,
// the Newton-matrix assembly, and the factorisation and solve of the sparse solver, each doing
// the operations of the general code in its order, with the index lists they were made for as
// signatures beside them. The build runs it on every mechanism file of examples/.
//   kernel_generator OUTDIR MECHFILE...
// writes OUTDIR/kernels_NAME.cpp for each MECHFILE (NAME its base name) and
// OUTDIR/compiled_catalogue.cpp, the list of them all.
//
// Exactness: a float constant is written in hexadecimal, so that it is the one of the tables;
// a sum is written in the order the general code adds, one operation at a time, so that the
// compiler (which neither contracts nor reassociates under the project's flags) keeps it. Where
// the general code multiplies by the 1 of an empty reactant slot, the factor is left out: that
// product is exact.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/compiled_chemistry.h"
#include "chemistry/newton_matrix.h"
#include "chemistry/species_rates.h"
#include "common/program_stop.h"
#include "common/run_control.h"
#include "common/text_out.h"
#include "integrator/compiled_ldu.h"
#include "integrator/sparse_ldu.h"
#include "mechanism/mechanism.h"
#include "mechanism/mechanism_option.h"
#include "mechanism/rate_constants.h"
#include "mechanism/report_species.h"
#include "reader/command_reader.h"

namespace {

struct SignatureWriter {
  std::vector<std::int32_t> numbers;
  void Put(std::int32_t v) { numbers.push_back(v); }
  void PutReal(float v) { Put(std::bit_cast<std::int32_t>(v)); }
};

std::string Real(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%af", static_cast<double>(v));
  return text;
}

std::string Signature(const std::string& name, const std::vector<std::int32_t>& numbers) {
  std::ostringstream o;
  o << "constexpr std::int32_t " << name << "[] = {";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i % 12 == 0) o << "\n   ";
    o << ' ' << numbers[i] << ',';
  }
  o << "\n};\n\n";
  return o.str();
}

// Everything the kernels of one mechanism are made from, as a simulation of it prepares them.
struct Prepared {
  Mechanism mech;
  SpecRatesState rates;
  NewtonAssembly newton;
  SparseLDU sparse;
};

void Fail(const std::string& file, const std::string& why) {
  throw std::runtime_error(file + ": " + why);
}

void Prepare(const std::string& file, Prepared& p) {
  std::string console_text, report_text;
  TextOut console(&console_text), report(&report_text);
  Reader r;
  r.console = &console;
  r.report = &report;
  std::string why;
  if (!r.OpenCommandFile(file, &why)) Fail(file, "cannot be read: " + why);
  ReportSpecies repspec;
  RunControl control;
  try {
    GetLine(r);
    GetChar(r);
    GetWord(r);
    if (!WordStarts(r.curword, "MECH")) Fail(file, "does not begin with a MECH option");
    ReadMechOption(r, p.mech, repspec, control);
  } catch (const ProgramStop& stop) {
    Fail(file, console_text + std::string(stop.StopText()));
  }
  r.CloseSources();
  if (!control.havemech) Fail(file, "holds no mechanism");
  PrepareRateTerms(p.rates, p.mech);
  BuildJacPattern(p.mech, p.newton);
  const JacobianPattern& jp = p.newton.pattern;
  if (jp.N > maxequations || jp.Entries() > maxjacentries) Fail(file, "exceeds the integrator");
  const SparsePattern pattern{jp.N, std::span(jp.IA.begin(), static_cast<std::size_t>(jp.N) + 1),
                              std::span(jp.JA.begin(), static_cast<std::size_t>(jp.Entries()))};
  if (p.sparse.SetUp(pattern).status != SparseSetUp::Done) {
    Fail(file, "its pattern does not fit the sparse solver");
  }
}

// The chemistry of the rate loop: each reaction's rate as the product of its factors' y in slot
// order and its rate constant, then each species' terms added to what dydt holds, in reaction
// order and, within a reaction, its losses before its gains. A loss d + (-1)*r is written
// d - r, which is the same number.
//
// The general loop leaves out a reaction whose rate constant is 0. A photolysis reaction has one
// every night, so its terms stay in and add nothing instead: with a constant of 0 its rate is
// taken as +0 in a loss and in a gain of a negative coefficient, as -0 in any other gain, and
// d - (+0), d + c*(-0) for c >= 0 and d + c*(+0) for c < 0 are d itself, whatever d is (-0
// too). Any other reaction with a constant of 0 leaves the evaluation to the general loop.
std::string RateKernel(const Prepared& p) {
  const Mechanism& mech = p.mech;
  const SpecRatesState& s = p.rates;
  std::ostringstream o;
  std::vector<bool> photolysis(static_cast<std::size_t>(mech.nreact + 1), false);
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    const std::int32_t r = mech.photrxn[i];
    if (r >= 1 && r <= mech.nreact) photolysis[static_cast<std::size_t>(r)] = true;
  }
  std::vector<std::int32_t> active, checked;
  std::map<std::int32_t, std::vector<std::string>> sums;  // by species
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const ReactionTerms& t = s.terms[r];
    if (mech.rxnspec[r][1] == 0 || t.nloss + t.nprod == 0) continue;
    active.push_back(r);
    const bool guarded = photolysis[static_cast<std::size_t>(r)];
    if (!guarded) checked.push_back(r);
    const std::string rate = "r" + std::to_string(r);
    const std::string plus = guarded ? "p" + std::to_string(r) : rate;   // +0 at night
    const std::string minus = guarded ? "n" + std::to_string(r) : rate;  // -0 at night
    for (int q = 0; q < t.nloss; ++q) sums[t.loss[q]].push_back(" - " + plus);
    for (int q = 0; q < t.nprod; ++q) {
      const float c = t.coef[q];
      sums[t.prod[q]].push_back(" + " + Real(c) + " * " + (std::signbit(c) ? plus : minus));
    }
  }
  o << "bool RateTerms(const float* k, const float* y, float* d) {\n";
  if (active.empty()) {
    o << "  static_cast<void>(k);\n  static_cast<void>(y);\n  static_cast<void>(d);\n";
    o << "  return true;\n}\n\n";
    return o.str();
  }
  // One test for all: the general loop serves an evaluation with a rate constant of 0.
  if (!checked.empty()) {
    o << "  if (";
    for (std::size_t i = 0; i < checked.size(); ++i) {
      if (i > 0) o << ((i % 6 == 0) ? " |\n      " : " | ");
      o << "(k[" << checked[i] << "] == 0.0f)";
    }
    o << ") {\n    return false;\n  }\n";
  }
  for (const std::int32_t r : active) {
    const ReactionTerms& t = s.terms[r];
    o << "  const float r" << r << " = ";
    for (int f = 0; f < t.nfactor; ++f) o << "y[" << t.factor[f] << "] * ";
    o << "k[" << r << "];\n";
    if (photolysis[static_cast<std::size_t>(r)]) {
      o << "  const float p" << r << " = k[" << r << "] == 0.0f ? 0.0f : r" << r << ";\n";
      o << "  const float n" << r << " = k[" << r << "] == 0.0f ? -0.0f : r" << r << ";\n";
    }
  }
  for (const auto& [sp, terms] : sums) {
    o << "  d[" << sp << "] = d[" << sp << "]";
    for (std::size_t i = 0; i < terms.size(); ++i) {
      o << ((i % 4 == 3) ? "\n      " : "") << terms[i];
    }
    o << ";\n";
  }
  o << "  return true;\n}\n\n";
  return o.str();
}

// The Newton matrix: the partial rates of each reaction (the rate constant times the other two
// slots), every entry's terms summed from 0 in the order of the plan and times w, and on the
// diagonal the dilution and deposition losses and the 1 of the identity.
std::string NewtonKernel(const Prepared& p) {
  const NewtonAssembly& a = p.newton;
  const NewtonPlan& plan = a.plan;
  const std::int32_t nnz = a.pattern.Entries();
  std::ostringstream o;
  std::vector<bool> used(static_cast<std::size_t>(maxreactants * plan.nreact + 1), false);
  for (std::int32_t t = 1; t < plan.termptr[nnz + 1]; ++t) {
    used[static_cast<std::size_t>(plan.termrate[t])] = true;
  }
  o << "void Assembly(const float* k, const float* y, float w, float D, const float* K, "
       "float* v) {\n";
  o << "  const float wD = w * D;\n";
  for (std::int32_t m = 1; m <= plan.nreact; ++m) {
    const std::int32_t base = maxreactants * (m - 1);
    for (std::int32_t slot = 1; slot <= maxreactants; ++slot) {
      if (!used[static_cast<std::size_t>(base + slot)]) continue;
      // slot 1 takes slots 2 and 3, slot 2 takes 3 and 1, slot 3 takes 1 and 2.
      const std::int32_t first = slot % 3 + 1;
      const std::int32_t second = (slot + 1) % 3 + 1;
      o << "  const float g" << base + slot << " = k[" << plan.reaction[m] << "]";
      for (const std::int32_t other : {first, second}) {
        const std::int32_t sp = plan.reactant[base + other];
        if (sp != emptyslot) o << " * y[" << sp << "]";
      }
      o << ";\n";
    }
  }
  std::vector<std::int32_t> diagonalof(static_cast<std::size_t>(nnz + 1), 0);
  for (std::int32_t j = 1; j <= a.pattern.N; ++j) {
    if (plan.diagonal[j] != 0) diagonalof[static_cast<std::size_t>(plan.diagonal[j])] = j;
  }
  for (std::int32_t p = 1; p <= nnz; ++p) {
    o << "  v[" << p - 1 << "] = w * ";
    if (plan.termptr[p] == plan.termptr[p + 1]) {
      o << "0.0f";
    } else {
      o << "(0.0f";
      for (std::int32_t t = plan.termptr[p]; t < plan.termptr[p + 1]; ++t) {
        const std::string g = "g" + std::to_string(plan.termrate[t]);
        const float c = plan.termcoef[t];
        if ((t - plan.termptr[p]) % 4 == 3) o << "\n      ";
        if (c == -1.0f) {
          o << " - " << g;
        } else {
          o << " + " << Real(c) << " * " << g;
        }
      }
      o << ")";
    }
    const std::int32_t j = diagonalof[static_cast<std::size_t>(p)];
    if (j != 0) o << " - wD - w * K[" << j << "] + 1.0f";
    o << ";\n";
  }
  o << "}\n\n";
  return o.str();
}

// The factorisation row by row as Factor does it, with the work row's entries as named values:
// an entry starts as its matrix value (or 0 where the factors fill in), takes its updates in the
// order of the columns of L, and ends as an L value, the pivot or a U value.
std::string FactorKernel(const LduStructure& s) {
  std::ostringstream o;
  const auto at = [](std::span<const std::int32_t> list, std::int32_t i) {
    return list[static_cast<std::size_t>(i - 1)];
  };
  const auto at16 = [](std::span<const std::int16_t> list, std::int32_t i) {
    return static_cast<std::int32_t>(list[static_cast<std::size_t>(i - 1)]);
  };
  o << "std::int32_t Factor(const float* a, float* lval, float* uval, float* dinv) {\n";
  std::int32_t next = 0;
  for (std::int32_t k = 1; k <= s.N; ++k) {
    std::map<std::int32_t, std::string> w;  // the entries of the work row
    const auto value = [&w](std::int32_t j) {
      const auto found = w.find(j);
      return found == w.end() ? std::string("0.0f") : found->second;
    };
    for (std::int32_t q = at(s.IAP, k); q < at(s.IAP, k + 1); ++q) {
      w[at(s.JAP, q)] = "a[" + std::to_string(at16(s.MSOURCE, q)) + "]";
    }
    o << "  // row " << k << "\n";
    for (std::int32_t m = at(s.LROWPTR, k); m < at(s.LROWPTR, k + 1); ++m) {
      const std::int32_t i = at16(s.LCOL, m);
      const std::string l = "l" + std::to_string(m);
      o << "  const float " << l << " = " << value(i) << ";\n";
      o << "  lval[" << m << "] = " << l << ";\n";
      for (std::int32_t q = at(s.UPTR, i); q < at(s.UPTR, i + 1); ++q) {
        const std::int32_t j = at16(s.UCOL, q);
        const std::string x = "w" + std::to_string(++next);
        o << "  const float " << x << " = " << value(j) << " - " << l << " * u" << q << ";\n";
        w[j] = x;
      }
    }
    o << "  const float p" << k << " = " << value(k) << ";\n";
    o << "  if (p" << k << " == 0.0f) return " << k << ";\n";
    o << "  const float d" << k << " = 1.0f / p" << k << ";\n";
    o << "  dinv[" << k << "] = d" << k << ";\n";
    for (std::int32_t q = at(s.UPTR, k); q < at(s.UPTR, k + 1); ++q) {
      const std::int32_t j = at16(s.UCOL, q);
      o << "  const float u" << q << " = " << value(j) << " * d" << k << ";\n";
      o << "  uval[" << q << "] = u" << q << ";\n";
    }
  }
  o << "  return 0;\n}\n\n";
  return o.str();
}

// The solve as Solve does it: forward through the rows of L, each scaled by its reciprocal
// pivot, then back through the rows of U, each sum begun with its first product and a
// difference of 0 taken again with the sum begun from 0.
std::string SolveKernel(const LduStructure& s) {
  std::ostringstream o;
  const auto at = [](std::span<const std::int32_t> list, std::int32_t i) {
    return list[static_cast<std::size_t>(i - 1)];
  };
  const auto at16 = [](std::span<const std::int16_t> list, std::int32_t i) {
    return static_cast<std::int32_t>(list[static_cast<std::size_t>(i - 1)]);
  };
  o << "void Solve(const float* lval, const float* uval, const float* dinv, float* x) {\n";
  for (std::int32_t k = 1; k <= s.N; ++k) {
    o << "  float t" << k << " = x[" << at(s.PERM, k) << "]";
    const std::int32_t first = at(s.LROWPTR, k);
    for (std::int32_t m = first; m < at(s.LROWPTR, k + 1); ++m) {
      if ((m - first) % 3 == 2) o << "\n     ";
      o << " - t" << at16(s.LCOL, m) << " * lval[" << m << "]";
    }
    o << ";\n";
    o << "  t" << k << " = dinv[" << k << "] * t" << k << ";\n";
  }
  for (std::int32_t k = s.N; k >= 1; --k) {
    const std::int32_t first = at(s.UPTR, k);
    const std::int32_t end = at(s.UPTR, k + 1);
    if (first == end) continue;
    o << "  {\n    const float s = uval[" << first << "] * t" << at16(s.UCOL, first);
    for (std::int32_t q = first + 1; q < end; ++q) {
      if ((q - first) % 3 == 2) o << "\n       ";
      o << " + uval[" << q << "] * t" << at16(s.UCOL, q);
    }
    o << ";\n";
    // A branch, not a select: it is all but never taken, and a select would stand on the
    // chain from each row to the next.
    o << "    float e = t" << k << " - s;\n";
    o << "    if (__builtin_expect(e == 0.0f, 0)) e = t" << k << " - (s + 0.0f);\n";
    o << "    t" << k << " = e;\n  }\n";
  }
  for (std::int32_t k = 1; k <= s.N; ++k) {
    o << "  x[" << at(s.PERM, k) << "] = t" << k << ";\n";
  }
  o << "}\n\n";
  return o.str();
}

std::string Identifier(const std::string& name) {
  std::string id;
  for (const char ch : name) {
    const bool alnum =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    id += alnum ? ch : '_';
  }
  return id;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // Rewritten only when the text changes, so that a build without changes compiles nothing.
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

std::string KernelFile(const std::string& name, const std::string& source, const Prepared& p) {
  SignatureWriter rates, newton, ldu;
  PutRateSignature(p.rates, p.mech.nreact, rates);
  PutNewtonSignature(p.newton, newton);
  const LduStructure structure = p.sparse.Structure();
  PutLduSignature(structure, ldu);
  std::ostringstream o;
  o << "// Made by the build (tools/kernel_generator.cpp) from " << source
    << "; not kept in the sources.\n"
    << "// The chemistry, the Newton-matrix assembly and the sparse factorisation and solve of\n"
    << "// the mechanism as straight-line code, with the lists they were made for.\n\n"
    << "#include <cstdint>\n\n#include \"simulation/compiled_kernels.h\"\n\n"
    << "namespace {\n\n";
  o << Signature("ratesignature", rates.numbers);
  o << Signature("newtonsignature", newton.numbers);
  o << Signature("ldusignature", ldu.numbers);
  o << RateKernel(p) << NewtonKernel(p) << FactorKernel(structure) << SolveKernel(structure);
  o << "}  // namespace\n\n";
  o << "extern const CompiledMechanism compiled_" << Identifier(name) << ";\n";
  o << "const CompiledMechanism compiled_" << Identifier(name) << "{\"" << name << "\",\n"
    << "    {ratesignature, RateTerms},\n    {newtonsignature, Assembly},\n"
    << "    {ldusignature, Factor, Solve}};\n";
  return o.str();
}

std::string CatalogueFile(const std::vector<std::string>& names) {
  std::ostringstream o;
  o << "// Made by the build (tools/kernel_generator.cpp); not kept in the sources.\n"
    << "// The mechanisms with compiled kernels, in the order of their names.\n\n"
    << "#include \"simulation/compiled_kernels.h\"\n\n";
  for (const std::string& n : names) {
    o << "extern const CompiledMechanism compiled_" << Identifier(n) << ";\n";
  }
  o << "\nstd::span<const CompiledMechanism* const> CompiledMechanisms() {\n"
    << "  // The last entry only gives the list an entry when no mechanism has kernels.\n"
    << "  static const CompiledMechanism* const list[] = {";
  for (const std::string& n : names) o << "&compiled_" << Identifier(n) << ", ";
  o << "nullptr};\n  return {list, " << names.size() << "};\n}\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kernel_generator OUTDIR [MECHFILE...]\n");
    return 1;
  }
  try {
    const std::filesystem::path outdir = argv[1];
    std::filesystem::create_directories(outdir);
    std::map<std::string, std::string> files;  // by name, so that the catalogue is sorted
    for (int i = 2; i < argc; ++i) files[std::filesystem::path(argv[i]).stem().string()] = argv[i];
    std::vector<std::string> names;
    for (const auto& [name, file] : files) {
      auto p = std::make_unique<Prepared>();
      Prepare(file, *p);
      WriteFile(outdir / ("kernels_" + name + ".cpp"),
                KernelFile(name, std::filesystem::path(file).filename().string(), *p));
      names.push_back(name);
    }
    WriteFile(outdir / "compiled_catalogue.cpp", CatalogueFile(names));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kernel_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
