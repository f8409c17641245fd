// The examples of the written references run as they stand: each `inp` block of
// docs/command-file.md after the scenario of the example design day, each `inf` block of
// docs/options-file.md with ganto on the example's isopleth grid. A reference whose example
// fails has gone out of date.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

struct Block {
  int line;  // of the opening fence, for the failure message
  std::string text;
};

// The fenced blocks of a Markdown file whose info string is `tag`.
std::vector<Block> FencedBlocks(const std::string& path, const std::string& tag) {
  std::vector<Block> blocks;
  const std::vector<std::string> lines = Lines(TempDir::Read(path));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] != "```" + tag) continue;
    Block b{static_cast<int>(k) + 1, ""};
    for (++k; k < lines.size() && lines[k] != "```"; ++k) b.text += lines[k] + "\n";
    blocks.push_back(std::move(b));
  }
  return blocks;
}

std::string Docs(const char* name) {
  return std::string(KESTO_SOURCE_DIR) + "/docs/" + name;
}

TEST(Reference, CommandFileExamplesRun) {
  const std::vector<Block> blocks = FencedBlocks(Docs("command-file.md"), "inp");
  ASSERT_GE(blocks.size(), 10u) << "the reference has lost its examples";
  for (const Block& b : blocks) {
    SCOPED_TRACE("docs/command-file.md:" + std::to_string(b.line));
    TempDir dir;
    WriteScenario("DOC", b.text);
    ProgramResult r = RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), "-j 4 DOC");
    EXPECT_EQ(r.status, 0) << b.text << r.console;
    EXPECT_EQ(LastLine(r.console), "-NORMAL TAVRO exit") << b.text;
  }
}

TEST(Reference, OptionsFileExamplesRun) {
  const std::vector<Block> blocks = FencedBlocks(Docs("options-file.md"), "inf");
  ASSERT_FALSE(blocks.empty()) << "the reference has lost its examples";
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "ISOP.INP"});
  ASSERT_EQ(RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), "ISOP").status, 0);
  for (const Block& b : blocks) {
    SCOPED_TRACE("docs/options-file.md:" + std::to_string(b.line));
    TempDir::Write("DOC.INF", b.text);
    ProgramResult r = RunProgram(std::string(KESTO_GANTO_BIN), "DOC ISOP");
    EXPECT_EQ(r.status, 0) << b.text << r.console;
    EXPECT_EQ(LastLine(r.console), "Return code 0000") << b.text;
  }
}

}  // namespace
