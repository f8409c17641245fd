// The uncertainty spread of the example's control estimate: 1000 members (examples/SPREAD.INP
// with MEMB=1000 and without its sensitivity table), on one worker and on eight, with the
// general code (compiled:0) and the kernels compiled for the mechanism (compiled:1).

#include "example_runs.h"

namespace {

void BM_Spread1000(benchmark::State& state) {
  ExampleFolder folder;
  if (!ExampleFolder::Edit("SPREAD.INP", "     SENS/O3=0.01, RATI=2, MIXH=20, O3TR=0.02;\n", "") ||
      !ExampleFolder::Edit("SPREAD.INP", "MEMB=200", "MEMB=1000")) {
    state.SkipWithError("examples/SPREAD.INP no longer has the SENS and MEMB the spread edits");
    return;
  }
  RunTavro(state, "SPREAD");
}
BENCHMARK(BM_Spread1000)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
