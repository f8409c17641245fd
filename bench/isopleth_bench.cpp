// The isopleth grids of the examples, 121 simulations of the design day each: the CB4 grid of
// examples/ISOP.INP and its CB05 twin examples/ISOP05.INP, and the control estimate of
// examples/DRAV.INP; each on one worker and on eight, with the general code (compiled:0) and
// the kernels compiled for the mechanism (compiled:1). Beside them, the reading a grid does
// before its first point.

#include "example_runs.h"

namespace {

void BM_IsopRun(benchmark::State& state) {
  ExampleFolder folder;
  RunTavro(state, "ISOP");
}
BENCHMARK(BM_IsopRun)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Isop05Run(benchmark::State& state) {
  ExampleFolder folder;
  RunTavro(state, "ISOP05");
}
BENCHMARK(BM_Isop05Run)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The estimate itself is one search after another; its eight workers serve only its levers'
// quiet searches, which run one after another too: the figure shows what -j costs it.
void BM_DravRun(benchmark::State& state) {
  ExampleFolder folder;
  RunTavro(state, "DRAV");
}
BENCHMARK(BM_DravRun)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a grid costs before its first point: the process's reading of the command file, the
// mechanism and the light tables and its report, without a calculation (ISOP.INP without its
// ISOP option).
void BM_ReadOnly(benchmark::State& state) {
  ExampleFolder folder;
  if (!ExampleFolder::Edit("ISOP.INP", "ISOP; VOC=2.0; NOX=0.28; CO=1.5; PLOT=O3,NO2,PAN; <\n",
                           "")) {
    state.SkipWithError("examples/ISOP.INP no longer has the ISOP option the benchmark removes");
    return;
  }
  RunTavro(state, "ISOP");
}
BENCHMARK(BM_ReadOnly)->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
