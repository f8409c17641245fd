// Whole runs of the examples as the program makes them (reading, the report, the listing and the
// files): the isopleth grid of examples/ISOP.INP (121 simulations of the design day) and the
// control estimate of examples/DRAV.INP, on one worker and on 8, with the general code and with
// the kernels compiled for the mechanism.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

namespace {

// Runs tavro on a command file of examples/ with the given workers, the general code when
// compiled is 0.
void RunExample(benchmark::State& state, const char* command) {
  TempDir dir;
  const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
  for (const char* f : {"cb4.mec", "light.zen"}) TempDir::Write(f, TempDir::Read(examples + f));
  TempDir::Write(std::string(command) + ".INP",
                 TempDir::Read(examples + std::string(command) + ".INP"));
  const std::string workers = std::to_string(state.range(0));
  std::vector<const char*> argv = {"tavro", "-j", workers.c_str()};
  if (state.range(1) == 0) argv.push_back("--general-kernels");
  argv.push_back(command);
  std::string console_text;
  for (auto _ : state) {
    console_text.clear();
    TextOut console(&console_text);
    const int status =
        TavroMain(static_cast<int>(argv.size()), argv.data(), console, [] { return std::tm{}; });
    if (status != 0) state.SkipWithError(console_text.c_str());
  }
}

void BM_IsopRun(benchmark::State& state) {
  RunExample(state, "ISOP");
}
BENCHMARK(BM_IsopRun)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DravRun(benchmark::State& state) {
  RunExample(state, "DRAV");
}
BENCHMARK(BM_DravRun)
    ->ArgNames({"workers", "compiled"})
    ->ArgsProduct({{1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
