#pragma once
// The design day of the examples in a scratch folder, read by the option loop up to its END
// without its CALC (extra options go in before the END), with the tables of a calculation
// prepared: a model ready for RunSim.

#include <ctime>
#include <string>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

struct DesignDay {
  TempDir dir;
  std::string console_text;
  TextOut console{&console_text};
  TavroRun run{console, [] { return std::tm{}; }};

  explicit DesignDay(const std::string& extra = "") {
    const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
    for (const char* f : {"cb4.mec", "light.zen"}) TempDir::Write(f, TempDir::Read(examples + f));
    std::string design = TempDir::Read(examples + "DESIGN.INP");
    TempDir::Write("DAY.INP", design.substr(0, design.find("CALC;")) + extra + "END\n");
    StartRun(run, "DAY");
    OptionLoop(run);
    PrepareCalculation(run);
  }
  DesignDay(const DesignDay&) = delete;
  DesignDay& operator=(const DesignDay&) = delete;
};
