// --help and --version of the three programs: the usual answers, on the screen, with status 0,
// and never taken for a file name.

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// "NAME 1.2.3\n" or "NAME 1.2.3 (commit 0123abcd)\n", the commit perhaps marked -modified.
bool IsVersionLine(const std::string& text, const std::string& name) {
  const std::string prefix = name + " ";
  if (text.rfind(prefix, 0) != 0 || text.empty() || text.back() != '\n') return false;
  std::string rest = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  const std::size_t blank = rest.find(' ');
  const std::string release = rest.substr(0, blank);
  int dots = 0;
  for (char c : release) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  if (dots != 2 || release.front() == '.' || release.back() == '.') return false;
  if (blank == std::string::npos) return true;
  std::string commit = rest.substr(blank);
  if (commit.rfind(" (commit ", 0) != 0 || commit.back() != ')') return false;
  commit = commit.substr(9, commit.size() - 10);
  const std::string modified = "-modified";
  if (commit.size() > modified.size() &&
      commit.compare(commit.size() - modified.size(), modified.size(), modified) == 0) {
    commit.resize(commit.size() - modified.size());
  }
  return !commit.empty() && commit.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct Program {
  const char* name;
  const char* binary;
  const char* usage;      // the first line of the help
  const char* reference;  // where the help sends the reader
};

const Program kPrograms[] = {
    {"tavro", KESTO_TAVRO_BIN, "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]",
     "docs/command-file.md"},
    {"ganto", KESTO_GANTO_BIN, "usage: ganto OPTIONSFILE[.INF] ISOFILE[.ISO]",
     "docs/options-file.md"},
    {"isodraw", KESTO_ISODRAW_BIN,
     "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]] [--drav DRAVNAME [--future FUTURENAME]]",
     "docs/options-file.md"},
};

TEST(CommandLine, HelpAndVersionOfEachProgram) {
  TempDir dir;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* flag : {"-h", "--help"}) {
      ProgramResult help = RunProgram(p.binary, flag);
      EXPECT_EQ(help.status, 0) << help.console;
      EXPECT_EQ(help.console.substr(0, help.console.find('\n')), p.usage);
      EXPECT_NE(help.console.find("--version"), std::string::npos);
      EXPECT_NE(help.console.find(p.reference), std::string::npos);
      EXPECT_NE(help.console.find(std::string("man ") + p.name), std::string::npos);
    }
    ProgramResult version = RunProgram(p.binary, "--version");
    EXPECT_EQ(version.status, 0) << version.console;
    // The release, then the commit when the build was made in a git checkout; tavro names
    // the mechanisms it has compiled kernels for on a line of its own.
    std::string text = version.console;
    if (std::string(p.name) == "tavro") {
      const std::size_t second = text.find("\ncompiled kernels: ");
      ASSERT_NE(second, std::string::npos) << text;
      EXPECT_EQ(text.find('\n', second + 1), text.size() - 1) << text;
      text.resize(second + 1);
    }
    EXPECT_TRUE(IsVersionLine(text, p.name)) << version.console;
  }
  EXPECT_FALSE(TempDir::Exists("--version.OUT"));
  EXPECT_FALSE(TempDir::Exists("--version.PRN"));
}

}  // namespace
