#pragma once
// Whole runs of tavro on the command files of examples/ as the program makes them (reading,
// the report, the listing and the files), in a scratch folder holding a copy of examples/:
// on a given number of workers, with the kernels compiled for the mechanism or the general
// code.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

// The scratch folder with every file of examples/, the working directory while it lives.
class ExampleFolder {
 public:
  ExampleFolder() {
    const std::filesystem::path examples = std::filesystem::path(KESTO_SOURCE_DIR) / "examples";
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
      const std::string name = entry.path().filename().string();
      TempDir::Write(name, TempDir::Read(entry.path().string()));
    }
  }
  // A command file of the folder with one text replaced by another; false when the file does
  // not hold the text (the example changed under the benchmark).
  static bool Edit(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = TempDir::Read(name);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    TempDir::Write(name, text);
    return true;
  }

 private:
  TempDir dir_;
};

// Times tavro on command (a name in the folder) with state.range(0) workers, and the general
// code when state.range(1) is 0.
inline void RunTavro(benchmark::State& state, const std::string& command) {
  const std::string workers = std::to_string(state.range(0));
  std::vector<const char*> argv = {"tavro", "-j", workers.c_str()};
  if (state.range(1) == 0) argv.push_back("--general-kernels");
  argv.push_back(command.c_str());
  std::string console_text;
  for (auto _ : state) {
    console_text.clear();
    TextOut console(&console_text);
    const int status =
        TavroMain(static_cast<int>(argv.size()), argv.data(), console, [] { return std::tm{}; });
    if (status != 0) state.SkipWithError(console_text.c_str());
  }
}
