// The layers of docs/architecture.md hold for the code: scripts/check_layers.sh, which CI and
// the build run, passes on the tree and fails on an include planted against the layers, naming
// it; and a library's sources, compiled as the build compiles them, do not find a header of a
// folder outside their layers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KESTO_SOURCE_DIR);

// Runs the check on a source root; its lines are kept in check.txt of the current folder.
int CheckLayers(const fs::path& root) {
  const std::string command =
      (kSource / "scripts/check_layers.sh").string() + " " + root.string() + " > check.txt 2>&1";
  return std::system(command.c_str());
}

// The parts of the tree the check reads, copied so that a fault can be planted in them.
void CopyTree(const fs::path& to) {
  fs::create_directories(to / "docs");
  fs::copy(kSource / "docs/architecture.md", to / "docs/architecture.md");
  fs::copy(kSource / "src", to / "src", fs::copy_options::recursive);
}

void Append(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::app) << text;
}

// Whether text has a line that starts with start and holds part.
bool HasLine(const std::string& text, const std::string& start, const std::string& part) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.starts_with(start) && line.find(part) != std::string::npos) return true;
    at = end + 1;
  }
  return false;
}

// The include folders of a library's sources, as the build gives them ("|" between them).
std::string_view IncludesOf(std::string_view library) {
  struct Library {
    std::string_view name;
    std::string_view includes;
  };
  static constexpr Library kLibraries[] = {
      {"common", KESTO_INCLUDES_common},
      {"integrator", KESTO_INCLUDES_integrator},
      {"ganto_lib", KESTO_INCLUDES_ganto_lib},
      {"tavro_lib", KESTO_INCLUDES_tavro_lib},
  };
  for (const Library& l : kLibraries) {
    if (l.name == library) return l.includes;
  }
  ADD_FAILURE() << "no include folders for " << library;
  return {};
}

// Compiles a source file for its syntax alone with the include folders of library; the
// compiler's lines are kept in compile.txt of the current folder.
int CompileAs(std::string_view library, const fs::path& file) {
  std::string command = std::string(KESTO_CXX) + " -std=c++20 -fsyntax-only";
  std::string_view includes = IncludesOf(library);
  while (!includes.empty()) {
    std::size_t bar = includes.find('|');
    command += " -I'" + std::string(includes.substr(0, bar)) + "'";
    includes = bar == std::string_view::npos ? std::string_view() : includes.substr(bar + 1);
  }
  command += " '" + file.string() + "' > compile.txt 2>&1";
  return std::system(command.c_str());
}

TEST(Architecture, TheTreeKeepsItsLayers) {
  TempDir dir;
  EXPECT_EQ(CheckLayers(kSource), 0) << TempDir::Read("check.txt");
}

TEST(Architecture, AnIncludeAgainstTheLayersFails) {
  struct Case {
    const char* what;
    const char* file;     // under src/
    const char* include;  // planted at its end
    const char* reason;   // in the check's line that names the file
    const char* library;  // whose include folders refuse it too (none: the check alone can)
  } cases[] = {
      {"upward", "integrator/stiff_step.cpp", "#include \"simulation/model.h\"\n",
       "may not use simulation/", "integrator"},
      {"sideways", "ganto/contour.cpp", "#include \"isodraw/plot_file.h\"\n",
       "may not use isodraw/", "ganto_lib"},
      {"from the lowest", "common/text_out.h", "#include \"reader/command_reader.h\"\n",
       "may not use reader/", nullptr},
      {"in angle brackets", "common/text_out.cpp", "#include <reader/command_reader.h>\n",
       "may not use reader/", "common"},
      // tavro/ uses planning/, which may use spline/; tavro/ may not.
      {"only through a folder it uses", "tavro/option_loop.cpp",
       "#include \"spline/tension_spline.h\"\n", "may not use spline/", "tavro_lib"},
      // From the file's own folder in src/, past the folders the build lets it see: the build
      // compiles it, and fails only because it runs the check.
      {"up from its folder", "integrator/stiff_step.cpp", "#include \"../simulation/model.h\"\n",
       "an include by a path of its own", nullptr},
      {"through its own folder", "integrator/stiff_step.cpp",
       "#include \"integrator/../simulation/model.h\"\n", "an include by a path of its own",
       nullptr},
      {"in a subfolder", "planning/detail/grid.h", "#include \"tavro/option_loop.h\"\n",
       "may not use tavro/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CopyTree("tree");
    const fs::path file = fs::path("tree/src") / c.file;
    if (c.library != nullptr) {
      // As it is, the file compiles: a failure below is the planted include's.
      EXPECT_EQ(CompileAs(c.library, file), 0) << TempDir::Read("compile.txt");
    }
    fs::create_directories(file.parent_path());
    Append(file, c.include);
    EXPECT_NE(CheckLayers("tree"), 0);
    EXPECT_TRUE(HasLine(TempDir::Read("check.txt"), std::string("src/") + c.file + ":", c.reason))
        << TempDir::Read("check.txt");
    if (c.library != nullptr) {
      EXPECT_NE(CompileAs(c.library, file), 0);
      const std::string include = c.include;
      const std::size_t first = include.find_first_of("\"<") + 1;
      const std::string header = include.substr(first, include.find_last_of("\">") - first);
      EXPECT_NE(TempDir::Read("compile.txt").find(header), std::string::npos)
          << TempDir::Read("compile.txt");
    }
  }
}

TEST(Architecture, AFolderOutsideTheTableOrACycleFails) {
  TempDir dir;
  CopyTree("tree");
  fs::create_directories("tree/src/extras");
  EXPECT_NE(CheckLayers("tree"), 0);
  EXPECT_NE(TempDir::Read("check.txt").find("src/extras/"), std::string::npos);

  TempDir again;
  CopyTree("tree");
  // The lowest layer made to use one listed after it.
  std::string table = TempDir::Read("tree/docs/architecture.md");
  const std::string common = "tables | -\n";
  ASSERT_NE(table.find(common), std::string::npos);
  table.replace(table.find(common), common.size(), "tables | reader\n");
  TempDir::Write("tree/docs/architecture.md", table);
  EXPECT_NE(CheckLayers("tree"), 0);
  EXPECT_NE(TempDir::Read("check.txt").find("src/common/ uses reader/"), std::string::npos)
      << TempDir::Read("check.txt");
}

}  // namespace
