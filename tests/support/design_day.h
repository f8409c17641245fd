#pragma once
// The design day of the examples in a scratch folder, read by the option loop up to its END
// without its CALC (extra options go in before the END), with the tables of a calculation
// prepared: a model ready for RunSim. Another example command file of the same layout may stand
// in for DESIGN.INP: the files its @ lines include (its mechanism and light tables) come with it.

#include <ctime>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tavro/option_loop.h"

struct DesignDay {
  TempDir dir;
  std::string console_text;
  TextOut console{&console_text};
  TavroRun run{console, [] { return std::tm{}; }};

  explicit DesignDay(const std::string& extra = "", const std::string& example = "DESIGN.INP") {
    const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
    std::string design = TempDir::Read(examples + example);
    std::istringstream lines(design);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with('@')) {
        const std::string f = line.substr(1, line.find_last_not_of(' '));
        TempDir::Write(f, TempDir::Read(examples + f));
      }
    }
    TempDir::Write("DAY.INP", design.substr(0, design.find("CALC;")) + extra + "END\n");
    StartRun(run, "DAY");
    OptionLoop(run);
    PrepareCalculation(run);
  }
  DesignDay(const DesignDay&) = delete;
  DesignDay& operator=(const DesignDay&) = delete;
};
