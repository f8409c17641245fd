// Speed of the pieces a simulation repeats, on the Carbon Bond IV design day of examples/: one
// species-rate evaluation, one Newton-matrix assembly with its factorisation, one solve, and a
// whole simulated day; each with the general code (argument 0) and the kernels compiled for the
// mechanism (argument 1).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "chemistry/newton_matrix.h"
#include "integrator/sparse_ldu.h"
#include "simulation/simulation_driver.h"
#include "support/design_day.h"

namespace {

// The design day of the tests, simulated once so that the pattern and the factor structure are
// built, with the compiled kernels or without.
struct SimulatedDay : DesignDay {
  explicit SimulatedDay(const benchmark::State& state) {
    run.control.generalkernels = state.range(0) == 0;
    RunSim(run, 1.0f, 0.12f, 1.5f, PrintCode::Isopleth);
  }
};

// Constant dilution and no deposition.
constexpr float benchdilution = 1.0e-3f;
const Table<float, maxspname> nodeposition{};

void BM_SpecRates(benchmark::State& state) {
  SimulatedDay day(state);  // set up before the timing starts
  TavroRun& m = day.run;
  SpecRatesContext c = m.RatesContext();
  SpeciesVector y = m.sim.conc, dydt;
  float t = 300.0f;
  for (auto _ : state) {
    t += 1.0e-3f;  // a new time: the rate constants are evaluated again, as in a step
    SpecRates(c, m.mech.nspecies - 1, t, y, dydt, t);
    benchmark::DoNotOptimize(dydt);
  }
}
BENCHMARK(BM_SpecRates)->ArgName("compiled")->Arg(0)->Arg(1);

void BM_NewtonMatrixAndFactor(benchmark::State& state) {
  SimulatedDay day(state);  // set up before the timing starts
  TavroRun& m = day.run;
  SparseLDU& sparse = m.integ.sparse;
  for (auto _ : state) {
    BuildNewtonMatrix(m.newton, m.rates.constants.rk, m.sim.conc, 0.5f, 1.0f, benchdilution,
                      nodeposition, sparse.Values());
    benchmark::DoNotOptimize(sparse.Factor());
  }
}
BENCHMARK(BM_NewtonMatrixAndFactor)->ArgName("compiled")->Arg(0)->Arg(1);

void BM_SolveLDU(benchmark::State& state) {
  SimulatedDay day(state);  // set up before the timing starts
  TavroRun& m = day.run;
  SparseLDU& sparse = m.integ.sparse;
  const std::int32_t n = m.mech.nspecies - 1;
  BuildNewtonMatrix(m.newton, m.rates.constants.rk, m.sim.conc, 0.5f, 1.0f, benchdilution,
                    nodeposition, sparse.Values());
  sparse.Factor();
  RealVector x;
  for (auto _ : state) {
    for (std::int32_t i = 1; i <= n; ++i) x[i] = 1.0e-3f;
    sparse.Solve(x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_SolveLDU)->ArgName("compiled")->Arg(0)->Arg(1);

void BM_DesignDay(benchmark::State& state) {
  SimulatedDay day(state);  // set up before the timing starts
  TavroRun& m = day.run;
  for (auto _ : state) benchmark::DoNotOptimize(RunSim(m, 1.0f, 0.12f, 1.5f, PrintCode::Isopleth));
  // What one simulation of the day costs the integrator.
  const StiffCounts& n = m.integ.counts;
  state.counters["steps"] = static_cast<double>(n.steps);
  state.counters["rates"] = static_cast<double>(n.rates);
  state.counters["factors"] = static_cast<double>(n.factors);
  state.counters["solves"] = static_cast<double>(n.solves);
}
BENCHMARK(BM_DesignDay)->ArgName("compiled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
