// The layers of docs/architecture.md hold for the code: scripts/check_layers.sh, which CI runs,
// passes on the tree and fails on an include planted against the layers, naming it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(Architecture, TheTreeKeepsItsLayers) {
  TempDir dir;
  EXPECT_EQ(CheckLayers(kSource), 0) << TempDir::Read("check.txt");
}

TEST(Architecture, AnIncludeAgainstTheLayersFails) {
  struct Case {
    const char* what;
    const char* file;     // under src/
    const char* include;  // planted at its end
    const char* named;    // in the check's lines
  } cases[] = {
      {"upward", "integrator/stiff_step.cpp", "#include \"simulation/model.h\"\n",
       "src/integrator/stiff_step.cpp:"},
      {"sideways", "ganto/contour.cpp", "#include \"isodraw/plot_file.h\"\n",
       "src/ganto/contour.cpp:"},
      {"from the lowest", "common/text_out.h", "#include \"reader/command_reader.h\"\n",
       "src/common/text_out.h:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CopyTree("tree");
    Append(fs::path("tree/src") / c.file, c.include);
    EXPECT_NE(CheckLayers("tree"), 0);
    EXPECT_NE(TempDir::Read("check.txt").find(c.named), std::string::npos)
        << TempDir::Read("check.txt");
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
