// Days whose mixing height starts rising after the start of the simulation: the air from aloft
// then reaches a box in which some species are at zero (the grid's points without VOC or
// without NOx, a winter morning), and each such day runs to its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

// The text with the first occurrence of what replaced by with; the test fails when it is not
// there, so that a changed example cannot make the case test nothing.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

std::string Example(const char* name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/" + name);
}

// The example grid with the rise starting at every half hour from 8:00 to 14:00.
TEST(LateRise, TheExampleGridCompletesForEveryStartOfTheRise) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen"});
  const std::string grid = Example("ISOP.INP");
  for (int minutes = 8 * 60; minutes <= 14 * 60; minutes += 30) {
    const std::string tin = std::to_string(minutes / 60 * 100 + minutes % 60);
    TempDir::Write("G.INP", Replaced(grid, "TIN=800,", "TIN=" + tin + ","));
    const ProgramResult r = Tavro("G");
    EXPECT_EQ(r.status, 0) << "TIN=" << tin << "\n" << r.console;
    EXPECT_TRUE(r.console.ends_with("-NORMAL TAVRO exit\n")) << "TIN=" << tin << "\n" << r.console;
    EXPECT_EQ(Lines(TempDir::Read("G.ISO")).size(), 124u) << "TIN=" << tin;
  }
}

// A winter day in the southern hemisphere, starting before the rise with ozone aloft.
TEST(LateRise, AWinterDayInTheSouthCompletes) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen"});
  std::string day = Example("ISOP.INP");
  day = Replaced(day, "TIME=800, 2000", "TIME=600, 1800");
  day = Replaced(day, "LAT=34.058; LON=118.25; TZ=7", "LAT=-33.87; LON=-151.21; TZ=10");
  day = Replaced(day, "TIN=800,", "TIN=700,");
  day = Replaced(day, "O3AL=0.07", "O3AL=0.04");
  day = day.substr(0, day.find("ISOP;")) + "CALC; VOC=0.6; NOX=0.08; CO=1.5;<\nEND\n";
  TempDir::Write("W.INP", day);
  const ProgramResult r = Tavro("W");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(r.console.ends_with("-NORMAL TAVRO exit\n")) << r.console;
  EXPECT_NE(TempDir::Read("W.OUT").find(" Maximum  1 hour ave O3   = 0.0503 ppm centered at 1515."),
            std::string::npos);
}

}  // namespace
