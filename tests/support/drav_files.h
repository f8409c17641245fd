#pragma once
// The control estimate's files in a test's scratch folder: the example's DRAV command file with
// other options, the rows of its CSV file and the peaks of the CALC options of a report.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/temp_dir.h"

// NAME.INP: examples/DRAV.INP with the given options in place of its DRAV.
inline void WriteDravScenario(const std::string& name, const std::string& options) {
  CopyExamples({"cb4.mec", "light.zen"});
  const std::string drav = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DRAV.INP");
  TempDir::Write(name + ".INP", drav.substr(0, drav.find("\nDRAV/") + 1) + options + "END\n");
}

// The rows of a DRAV CSV file by "table,quantity".
inline std::map<std::string, std::string> CsvValues(const std::string& file) {
  std::map<std::string, std::string> values;
  const std::vector<std::string> lines = Lines(TempDir::Read(file));
  EXPECT_FALSE(lines.empty()) << file;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    const std::size_t b = l.find(',', l.find(',') + 1);
    const std::size_t c = l.rfind(',');
    values[l.substr(0, b)] = l.substr(b + 1, c - b - 1);
  }
  return values;
}

inline float Value(const std::map<std::string, std::string>& v, const std::string& key) {
  const auto it = v.find(key);
  if (it == v.end()) {
    ADD_FAILURE() << "no row " << key;
    return NAN;
  }
  return std::stof(it->second);
}

// The peaks of the report's CALC options in order, from their "Maximum ... O3" lines: " Maximum
// O3   NOT reached.  The last  1 hour average was 0.2744 ppm." or " Maximum  1 hour ave O3   =
// 0.2744 ppm centered at ...".
inline std::vector<float> CalcPeaks(const std::string& report) {
  std::vector<float> peaks;
  for (const std::string& l : Lines(report)) {
    if (!l.starts_with(" Maximum ") || l.find(" O3 ") == std::string::npos) continue;
    const std::string mark = l.find("NOT reached") != std::string::npos ? "average was " : "= ";
    const std::size_t at = l.find(mark);
    if (at != std::string::npos) peaks.push_back(std::stof(l.substr(at + mark.size())));
  }
  return peaks;
}
