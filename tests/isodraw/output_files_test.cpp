// The names of the pictures, and their writing: a complete file under its name or none.

#include "isodraw/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_names.h"
#include "common/program_stop.h"
#include "support/temp_dir.h"

namespace {

using namespace isodraw;

TEST(OutputFiles, NamesFollowThePlotFile) {
  EXPECT_EQ(::BaseName("O3"), "O3");
  EXPECT_EQ(::BaseName("O3.PRN"), "O3");
  EXPECT_EQ(::BaseName("runs/v1.2/O3.PRN"), "runs/v1.2/O3");
  EXPECT_EQ(::BaseName("A.B.C"), "A");
  EXPECT_EQ(SvgFileName("runs/v1.2/O3", "O3  ", 1), "runs/v1.2/O3-O3.svg");
  EXPECT_EQ(SvgFileName("O3", "N O2", 1), "O3-NO2.svg");
  EXPECT_EQ(SvgFileName("O3", "O3", 2), "O3-O3-2.svg");
  EXPECT_EQ(SvgFileName("P", "a/b", 1), "P-a_b.svg");
}

TEST(OutputFiles, ReplacesWholeAndLeavesNoTemporary) {
  TempDir dir;
  WriteFileReplacing("P-O3.svg", "first");
  WriteFileReplacing("P-O3.svg", "second");
  EXPECT_EQ(TempDir::Read("P-O3.svg"), "second");
  EXPECT_FALSE(TempDir::Exists("P-O3.svg.tmp"));
}

TEST(OutputFiles, AFileThatCannotBeWrittenStopsAndLeavesNothing) {
  TempDir dir;
  try {
    WriteFileReplacing("missing/P-O3.svg", "text");
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.StopText(),
              "isodraw: cannot create missing/P-O3.svg.tmp: No such file or directory");
    EXPECT_EQ(stop.Status(), 1);
  }
  // A full disk: the old picture stays whole and the temporary goes.
  WriteFileReplacing("P-O3.svg", "old");
  std::filesystem::create_symlink("/dev/full", "P-O3.svg.tmp");
  try {
    WriteFileReplacing("P-O3.svg", "new");
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.StopText(),
              "isodraw: cannot write P-O3.svg.tmp: No space left on device; P-O3.svg is left as "
              "it was");
  }
  EXPECT_EQ(TempDir::Read("P-O3.svg"), "old");
  EXPECT_FALSE(std::filesystem::is_symlink("P-O3.svg.tmp"));
  std::filesystem::remove("P-O3.svg");
  // A folder in the way of the name: the rename fails, the temporary goes, the folder stays.
  std::filesystem::create_directories("P-O3.svg/inside");
  EXPECT_THROW(WriteFileReplacing("P-O3.svg", "text"), ProgramStop);
  EXPECT_FALSE(TempDir::Exists("P-O3.svg.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory("P-O3.svg"));
}

}  // namespace
