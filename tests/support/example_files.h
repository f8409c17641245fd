#pragma once
// The example files of examples/ in a test's scratch folder, and the lines of a text.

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
