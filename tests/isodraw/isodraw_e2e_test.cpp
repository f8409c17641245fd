// Runs the built isodraw on the design-day fixture and on broken files, and checks what a user
// sees: the console, the pictures left behind and the exit status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "isodraw/xml_check.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Result = ProgramResult;

Result RunIsodraw(const std::string& args) {
  return RunProgram(KESTO_ISODRAW_BIN, args);
}

std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/tests/isodraw/data/" + name);
}

void DesignDay() {
  TempDir::Write("O3.PRN", Fixture("design_day.prn"));
  TempDir::Write("RUN.ISO", Fixture("design_day.iso"));
}

TEST(IsodrawProgram, DrawsTheDesignDayWithItsRidge) {
  TempDir dir;
  DesignDay();
  Result r = RunIsodraw("O3 RUN");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths, ridge line)\n");
  std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_NE(svg.find("Design day 1 July: peak ozone over the VOC/NOx grid"), std::string::npos);
  EXPECT_NE(svg.find("VOC-limited"), std::string::npos);
  EXPECT_FALSE(TempDir::Exists("O3-O3.svg.tmp"));
  if (HaveXmllint()) {
    EXPECT_TRUE(XmllintAccepts("O3-O3.svg"));
  }

  // Typed with their extensions, in a folder: the picture goes next to the plot file.
  TempDir::Write("runs/O3.PRN", Fixture("design_day.prn"));
  r = RunIsodraw("runs/O3.PRN RUN.ISO");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(TempDir::Read("runs/O3-O3.svg"), svg);
}

TEST(IsodrawProgram, WithoutTheGridOrItsSpeciesThereIsNoRidge) {
  TempDir dir;
  DesignDay();
  Result r = RunIsodraw("O3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths)\n");
  EXPECT_EQ(TempDir::Read("O3-O3.svg").find("ridge-line"), std::string::npos);
  std::string grid = Fixture("design_day.iso");
  grid.replace(grid.find("\nO3  "), 5, "\nPAN ");
  TempDir::Write("PAN.ISO", grid);
  r = RunIsodraw("O3 PAN");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths; no ridge line: O3 is not in PAN.ISO)\n");
}

TEST(IsodrawProgram, CommandLine) {
  TempDir dir;
  Result none = RunIsodraw("");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.console, "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]]\n");
  Result three = RunIsodraw("A B C");
  EXPECT_EQ(three.status, 1);
}

TEST(IsodrawProgram, MissingAndBrokenFilesStopWithStatusOneAndNoPicture) {
  TempDir dir;
  DesignDay();
  // An earlier picture stays as it was when a run fails.
  TempDir::Write("O3-O3.svg", "earlier");
  struct Case {
    const char* args;
    const char* console;
  };
  std::string prn = Fixture("design_day.prn");
  std::string broken = prn;
  broken.replace(broken.find("   1.95940590"), 13, "   1.95940590x");
  TempDir::Write("BAD.PRN", broken);
  TempDir::Write("CUT.PRN", prn.substr(0, prn.rfind("DONE")));
  std::string far = prn;
  far.replace(far.find("   1.95940590"), 13, "   1E308");
  TempDir::Write("FAR.PRN", far);
  // Axes so short that the grid's ridge line lies beyond any page.
  TempDir::Write("TINY.PRN",
                 "ISOPLOTDATA\n   \"t\"\n  1.00E-300  1.00E-300\nOPTIONS\nEND_OPTIONS\n"
                 "BEGIN    O3  \nPPB \nEND       O3  \nDONE\n");
  std::string iso = Fixture("design_day.iso");
  std::size_t fifteen = 0;
  for (int i = 0; i < 15; ++i) fifteen = iso.find('\n', fifteen) + 1;
  TempDir::Write("CUT.ISO", iso.substr(0, fifteen));  // the title, scales, names, 12 points
  const Case cases[] = {
      {"NONE", "isodraw: cannot open NONE.PRN\n"},
      {"O3 NONE", "isodraw: cannot open NONE.ISO\n"},
      {"BAD",
       "isodraw: BAD.PRN, line 14: bad number \"1.95940590x\" in \"1.95940590x       "
       "9.89099964E-03\"\n"},
      {"CUT", "isodraw: CUT.PRN, line 713: the file ends before DONE\n"},
      {"O3 CUT", "isodraw: CUT.ISO, line 16: the file ends after 12 of the 121 grid points\n"},
      {"FAR",
       "isodraw: FAR.PRN, line 14: the point \"1E308       9.89099964E-03\" lies too far "
       "outside the axes to be drawn (VOC to 2, NOx to 0.14)\n"},
      {"TINY RUN",
       "isodraw: RUN.ISO, line 2: the grid's scales put its ridge line too far outside the axes "
       "of the plot file to be drawn\n"},
  };
  for (const Case& c : cases) {
    Result r = RunIsodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, c.console) << c.args;
  }
  EXPECT_EQ(TempDir::Read("O3-O3.svg"), "earlier");
  for (const char* name :
       {"BAD-O3.svg", "CUT-O3.svg", "FAR-O3.svg", "TINY-O3.svg", "O3-O3.svg.tmp"})
    EXPECT_FALSE(TempDir::Exists(name)) << name;
}

TEST(IsodrawProgram, AFileWithoutIsoplethsDrawsNothing) {
  TempDir dir;
  TempDir::Write("EMPTY.PRN",
                 "ISOPLOTDATA\n   \"t\"\n  3.00E+00  2.00E-01\nOPTIONS\nEND_OPTIONS\nDONE\n");
  Result r = RunIsodraw("EMPTY");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "isodraw: EMPTY.PRN holds no isopleths; nothing to draw\n");
  EXPECT_FALSE(TempDir::Exists("EMPTY-.svg"));
}

}  // namespace
