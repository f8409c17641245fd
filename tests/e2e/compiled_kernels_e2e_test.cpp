// The kernels compiled for the shipped mechanisms against the general code: for every mechanism
// file of examples/, a design day, a control estimate and an isopleth grid give the same files,
// byte for byte, with either; only the screen line that says which kernels ran differs. A
// mechanism whose lists differ from every compiled one in a single number runs the general code.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "simulation/compiled_kernels.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kExamples = std::string(KESTO_SOURCE_DIR) + "/examples/";

std::vector<std::string> ShippedMechanisms() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".mec") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The console without the line that names the kernels, which is checked on its own.
std::string WithoutKernelLine(const std::string& console, const std::string& line) {
  std::string rest = WithoutClock(console);
  const std::size_t at = rest.find(line + "\n");
  if (at != std::string::npos) rest.erase(at, line.size() + 1);
  return rest;
}

// Every file a run wrote in the current folder, by name.
std::vector<std::pair<std::string, std::string>> WrittenFiles(const std::string& base) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* ext : {".OUT", ".PRN", ".ISO", "-series.csv", "-grid.csv", "-drav.csv"}) {
    const std::string name = base + ext;
    if (TempDir::Exists(name)) files.emplace_back(name, WithoutClock(TempDir::Read(name)));
  }
  return files;
}

// Whether a command file runs the calculation (CALC, DRAV or ISOP) at the start of a line.
bool Runs(const std::string& text, const std::string& calculation) {
  return text.rfind(calculation, 0) == 0 || text.find("\n" + calculation) != std::string::npos;
}

// A design day, a control estimate and a grid on the mechanism, written into the current
// folder: of the examples that include it, the first of each kind; a kind none of them has, the
// cb4 example's with the include of the mechanism in its place.
std::vector<std::string> CommandFilesFor(const std::string& mech) {
  std::vector<std::string> examples;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".INP") examples.push_back(entry.path().stem().string());
  }
  std::sort(examples.begin(), examples.end());
  std::vector<std::string> runs;
  const std::pair<const char*, const char*> kinds[] = {
      {"CALC", "DESIGN"}, {"DRAV", "DRAV"}, {"ISOP", "ISOP"}};
  for (const auto& [calculation, fallback] : kinds) {
    std::string text;
    for (const std::string& e : examples) {
      const std::string t = TempDir::Read(kExamples + e + ".INP");
      // The include itself, at the start of a line: a comment may name another mechanism.
      if (Runs(t, "@" + mech + ".mec") && Runs(t, calculation)) {
        text = t;
        break;
      }
    }
    if (text.empty()) {
      text = TempDir::Read(kExamples + fallback + ".INP");
      const std::string include = "@cb4.mec";
      const std::size_t at = text.find(include);
      if (at != std::string::npos) text.replace(at, include.size(), "@" + mech + ".mec");
    }
    const std::string name = std::string(calculation) + "_" + mech;
    TempDir::Write(name + ".INP", text);
    runs.push_back(name);
  }
  return runs;
}

TEST(CompiledKernels, EveryShippedMechanismHasThem) {
  const std::vector<std::string> shipped = ShippedMechanisms();
  ASSERT_FALSE(shipped.empty());
  std::vector<std::string> compiled;
  for (const CompiledMechanism* m : CompiledMechanisms()) compiled.emplace_back(m->name);
  EXPECT_EQ(compiled, shipped);

  TempDir dir;
  const ProgramResult version = RunProgram(KESTO_TAVRO_BIN, "--version");
  std::string names;
  for (const std::string& n : shipped) names += (names.empty() ? "" : " ") + n;
  EXPECT_NE(version.console.find("\ncompiled kernels: " + names + "\n"), std::string::npos)
      << version.console;
}

TEST(CompiledKernels, SameFilesAsTheGeneralCodeForEveryShippedMechanism) {
  for (const std::string& mech : ShippedMechanisms()) {
    SCOPED_TRACE(mech);
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".INP")
        TempDir::Write(name, TempDir::Read(entry.path().string()));
    }
    for (const std::string& run : CommandFilesFor(mech)) {
      SCOPED_TRACE(run);
      const ProgramResult general = RunProgram(KESTO_TAVRO_BIN, "--csv --general-kernels " + run);
      const auto generalfiles = WrittenFiles(run);
      const ProgramResult compiled = RunProgram(KESTO_TAVRO_BIN, "--csv " + run);
      const auto compiledfiles = WrittenFiles(run);
      ASSERT_EQ(general.status, 0) << general.console;
      EXPECT_EQ(compiled.status, 0) << compiled.console;

      const std::string generalline = " General kernels in use (--general-kernels)";
      const std::string compiledline = " Kernels compiled for the mechanism " + mech + " in use";
      EXPECT_NE(general.console.find(generalline + "\n"), std::string::npos) << general.console;
      EXPECT_NE(compiled.console.find(compiledline + "\n"), std::string::npos) << compiled.console;
      EXPECT_EQ(WithoutKernelLine(compiled.console, compiledline),
                WithoutKernelLine(general.console, generalline));
      ASSERT_GE(generalfiles.size(), 1u);
      EXPECT_EQ(compiledfiles, generalfiles);
    }
  }
}

// A planner's own variant of a shipped mechanism: one product coefficient or one species more
// in a reaction is another pattern, and the general code runs it.
TEST(CompiledKernels, AMechanismThatDiffersRunsTheGeneralCode) {
  struct Change {
    const char* from;
    const char* to;
  };
  const Change changes[] = {
      {"NO3 = 0.89*NO2 + 0.89*O + 0.11*NO", "NO3 = 0.89*NO2 + 0.89*O + 0.12*NO"},
      {"HONO = OH + NO ", "HONO = OH + NO2"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.to);
    TempDir dir;
    WriteScenario("OWN", "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
    std::string mech = TempDir::Read("cb4.mec");
    const std::size_t at = mech.find(c.from);
    ASSERT_NE(at, std::string::npos);
    mech.replace(at, std::string(c.from).size(), c.to);
    TempDir::Write("cb4.mec", mech);
    const ProgramResult r = RunProgram(KESTO_TAVRO_BIN, "OWN");
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find(" General kernels in use: no compiled ones for this mechanism\n"),
              std::string::npos)
        << r.console;
  }
}

}  // namespace
