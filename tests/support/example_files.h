#pragma once
// The example files of examples/ in a test's scratch folder, the lines of a text and a text
// without the clock of its run.

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Copies the named files of examples/ into the current folder.
inline void CopyExamples(std::initializer_list<const char*> names) {
  const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
  for (const char* f : names) TempDir::Write(f, TempDir::Read(examples + f));
}

// NAME.INP: the design day of the examples with the given options in place of its CALC.
inline void WriteScenario(const std::string& name, const std::string& options) {
  CopyExamples({"cb4.mec", "light.zen"});
  const std::string design = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DESIGN.INP");
  TempDir::Write(name + ".INP", design.substr(0, design.find("CALC;")) + options + "END\n");
}

// The line of NAME.INP on which the options of WriteScenario begin.
inline int ScenarioOptionsLine() {
  const std::string design = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DESIGN.INP");
  const std::string before = design.substr(0, design.find("CALC;"));
  int line = 1;
  for (char c : before) line += c == '\n' ? 1 : 0;
  return line;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The clock of a run (its start and end time, mm/dd/yy hh:mm:ss) blanked: two runs may not start
// in one second.
inline std::string WithoutClock(std::string text) {
  const std::string shape = "00/00/00 00:00:00";
  for (std::size_t at = 0; at + shape.size() <= text.size(); ++at) {
    bool clock = true;
    for (std::size_t c = 0; c < shape.size() && clock; ++c) {
      const char ch = text[at + c];
      clock = shape[c] == '0' ? ch >= '0' && ch <= '9' : ch == shape[c];
    }
    if (clock) text.replace(at, shape.size(), "MM/DD/YY HH:MM:SS");
  }
  return text;
}
