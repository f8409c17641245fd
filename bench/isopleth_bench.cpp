// The whole ISOP run of the example (examples/ISOP.INP: 121 simulations of the design day, the
// report, the listing and the isopleth data file), one point after another and on 8 workers.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

namespace {

void BM_IsopRun(benchmark::State& state) {
  TempDir dir;
  const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
  for (const char* f : {"cb4.mec", "light.zen", "ISOP.INP"}) {
    TempDir::Write(f, TempDir::Read(examples + f));
  }
  const std::string workers = std::to_string(state.range(0));
  const char* argv[] = {"tavro", "-j", workers.c_str(), "ISOP"};
  std::string console_text;
  for (auto _ : state) {
    console_text.clear();
    TextOut console(&console_text);
    const int status = TavroMain(4, argv, console, [] { return std::tm{}; });
    if (status != 0) state.SkipWithError(console_text.c_str());
  }
}
BENCHMARK(BM_IsopRun)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
