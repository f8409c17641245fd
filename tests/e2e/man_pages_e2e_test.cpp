// The manual pages render without a warning, and each has the sections a reader looks for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(ManPages, RenderWithoutWarningsAndHaveTheirSections) {
  TempDir dir;
  for (const char* page : {"tavro.1", "ganto.1", "isodraw.1"}) {
    SCOPED_TRACE(page);
    const std::string path = std::string(KESTO_SOURCE_DIR) + "/docs/man/" + page;
    // The page itself is thrown away; the warnings come on the error stream.
    const std::string command =
        "MANWIDTH=80 man --warnings -l " + path + " > /dev/null 2> warnings.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TempDir::Read("warnings.txt"), "");
    const std::string source = TempDir::Read(path);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES",
                                "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
      const std::string heading = std::string(".SH ") + section;
      const std::string quoted = std::string(".SH \"") + section + "\"";
      EXPECT_TRUE(source.find(heading + "\n") != std::string::npos ||
                  source.find(quoted) != std::string::npos)
          << section;
    }
  }
}

}  // namespace
