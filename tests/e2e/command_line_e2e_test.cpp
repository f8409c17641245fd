// --help and --version of the three programs: the usual answers, on the screen, with status 0,
// and never taken for a file name.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

struct Program {
  const char* name;
  const char* binary;
  const char* usage;      // the first line of the help
  const char* reference;  // where the help sends the reader
};

const Program kPrograms[] = {
    {"tavro", KESTO_TAVRO_BIN, "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]", "docs/command-file.md"},
    {"ganto", KESTO_GANTO_BIN, "usage: ganto OPTIONSFILE[.INF] ISOFILE[.ISO]",
     "docs/options-file.md"},
    {"isodraw", KESTO_ISODRAW_BIN,
     "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]] [--drav DRAVNAME]", "docs/options-file.md"},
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
    // The release, then the commit when the build was made in a git checkout.
    EXPECT_TRUE(std::regex_match(
        version.console,
        std::regex(std::string(p.name) +
                   R"( [0-9]+\.[0-9]+\.[0-9]+( \(commit [0-9a-f]+(-modified)?\))?\n)")))
        << version.console;
  }
  EXPECT_FALSE(TempDir::Exists("--version.OUT"));
  EXPECT_FALSE(TempDir::Exists("--version.PRN"));
}

}  // namespace
