// The layers of docs/architecture.md against the code: every folder of src/ is listed there, and
// no file of a folder includes a header of a folder the table does not let it use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KESTO_SOURCE_DIR);

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Folder -> the folders it may use, from the lines "src/NAME/  what it owns | a, b" of the
// table ("-" for none).
std::map<std::string, std::set<std::string>> Layers() {
  std::map<std::string, std::set<std::string>> layers;
  std::istringstream doc(Read(kSource / "docs/architecture.md"));
  const std::regex line(R"(^src/([a-z_]+)/\s.*\|\s*(.*)$)");
  for (std::string text; std::getline(doc, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    std::set<std::string>& uses = layers[m[1]];
    std::istringstream list(m[2]);
    for (std::string name; std::getline(list, name, ',');) {
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty() && name != "-") uses.insert(name);
    }
  }
  return layers;
}

TEST(Architecture, EveryFolderIsListedAndUsesOnlyWhatItMay) {
  const auto layers = Layers();
  ASSERT_FALSE(layers.empty()) << "no table of layers in docs/architecture.md";
  const std::regex include(R"re(#include "([a-z_]+)/[^"]*")re");
  int files = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(kSource / "src")) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    const auto layer = layers.find(name);
    ASSERT_NE(layer, layers.end()) << "src/" << name << "/ is not in docs/architecture.md";
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
      const std::string text = Read(file.path());
      ++files;
      for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) {
        const std::string used = (*m)[1];
        EXPECT_TRUE(used == name || layer->second.count(used) == 1)
            << "src/" << name << "/" << file.path().filename().string() << " includes "
            << (*m)[0] << ", but src/" << name << "/ may not use " << used << "/";
      }
    }
  }
  EXPECT_GT(files, 100);
}

// A folder may use only folders listed before it, so the layers have no cycle.
TEST(Architecture, FoldersUseOnlyFoldersListedBeforeThem) {
  std::istringstream doc(Read(kSource / "docs/architecture.md"));
  const std::regex line(R"(^src/([a-z_]+)/\s.*\|\s*(.*)$)");
  std::set<std::string> before;
  const auto layers = Layers();
  for (std::string text; std::getline(doc, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    for (const std::string& used : layers.at(m[1])) {
      EXPECT_EQ(before.count(used), 1u) << "src/" << m[1] << "/ uses " << used << "/, listed later";
    }
    before.insert(m[1]);
  }
}

}  // namespace
