// The uncertainty spread of the example's control estimate: 1000 members (examples/SPREAD.INP
// with MEMB=1000 and without its sensitivity table), one after another and on the workers of
// -j, beside the example's control estimate alone (examples/DRAV.INP) on one core.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void Run(benchmark::State& state, const std::string& name, const std::string& workers) {
  const char* argv[] = {"tavro", "-j", workers.c_str(), name.c_str()};
  std::string console_text;
  for (auto _ : state) {
    console_text.clear();
    TextOut console(&console_text);
    const int status = TavroMain(4, argv, console, [] { return std::tm{}; });
    if (status != 0) state.SkipWithError(console_text.c_str());
  }
}

void CopyExamples() {
  const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
  for (const char* f : {"cb4.mec", "light.zen", "DRAV.INP"}) {
    TempDir::Write(f, TempDir::Read(examples + f));
  }
  std::string spread = TempDir::Read(examples + "SPREAD.INP");
  spread = Replaced(spread, "     SENS/O3=0.01, RATI=2, MIXH=20, O3TR=0.02;\n", "");
  spread = Replaced(spread, "MEMB=200", "MEMB=1000");
  TempDir::Write("SPREAD.INP", spread);
}

void BM_ControlEstimate(benchmark::State& state) {
  TempDir dir;
  CopyExamples();
  Run(state, "DRAV", "1");
}
BENCHMARK(BM_ControlEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Spread1000(benchmark::State& state) {
  TempDir dir;
  CopyExamples();
  Run(state, "SPREAD", std::to_string(state.range(0)));
}
BENCHMARK(BM_Spread1000)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
