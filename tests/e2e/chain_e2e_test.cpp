// The whole chain on the examples: tavro simulates the isopleth grid of examples/ISOP.INP, ganto
// traces it with examples/O3.INF into the plot-description layout, isodraw draws it.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Runs the three programs one after another in a single temporary directory, where each reads
// files the earlier ones left behind. The order is therefore fixed, and a nonzero exit status ends
// the test before the next program starts on missing input. The plot description is then checked
// as text, its fixed head by index and its body in one pass that tracks the open species block.
TEST(PlanningChain, GridTracedAndDrawn) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "ISOP.INP", "O3.INF"});
  ProgramResult tavro = RunProgram(KESTO_TAVRO_BIN, "-j 2 ISOP");
  ASSERT_EQ(tavro.status, 0) << tavro.console;
  ProgramResult ganto = RunProgram(KESTO_GANTO_BIN, "O3 ISOP");
  ASSERT_EQ(ganto.status, 0) << ganto.console;
  EXPECT_EQ(ganto.console, " O3   NO2 \nReturn code 0000\n");
  EXPECT_FALSE(TempDir::Exists("ErrMes.tmp"));

  // Header, options section, one block per species, DONE.
  const std::vector<std::string> prn = Lines(TempDir::Read("O3.PRN"));
  // Guards the fixed indexes and the range up to begin() + 10 used below.
  ASSERT_GT(prn.size(), 12u);
  EXPECT_EQ(prn[0], "ISOPLOTDATA");
  std::string title = "   \"Isopleths - Los Angeles, 21 June 1990, CB4\"";
  title.resize(72, ' ');
  EXPECT_EQ(prn[1], title);
  EXPECT_EQ(prn[2], "  3.00E+00  3.00E-01");  // the scales 2.0 and 0.28 raised for the axes
  const std::vector<std::string> options(prn.begin() + 3, prn.begin() + 10);
  EXPECT_EQ(options, (std::vector<std::string>{"OPTIONS", "XMAX= 2.00", "YMAX= 0.28", "XTIC=  4",
                                               "YTIC=  7", "END_OPTIONS", "BEGIN    O3  "}));
  EXPECT_EQ(prn.back(), "DONE");
  std::vector<std::string> blocks;
  std::size_t labels = 0, points = 0;
  bool inblock = false;
  // Starts on the first BEGIN line, already compared as the last of the options, and stops short
  // of DONE.
  for (std::size_t k = 9; k + 1 < prn.size(); ++k) {
    const std::string& l = prn[k];
    if (l.rfind("BEGIN    ", 0) == 0) {
      blocks.push_back(l.substr(9));
      inblock = true;
      // Steps over the unit line, which would otherwise be parsed as a coordinate pair and fail.
      ASSERT_EQ(prn[++k], "PPB ");
    } else if (l.rfind("END       ", 0) == 0) {
      EXPECT_EQ(l.substr(10), blocks.back());
      inblock = false;
    } else if (l.rfind("ISOPLETH ", 0) == 0) {
      ++labels;
    } else {
      ASSERT_TRUE(inblock) << l;
      std::istringstream in(l);
      float voc = NAN, nox = NAN;
      in >> voc >> nox;
      ASSERT_FALSE(in.fail()) << l;
      // A 9.9, 9.9 pair lies outside the 2.0 by 0.28 grid, so it is skipped before the bounds
      // checks and not counted.
      if (std::fabs(voc - 9.9f) < 1e-4f && std::fabs(nox - 9.9f) < 1e-4f) continue;
      ++points;
      // Every point lies on the grid, its edges included.
      EXPECT_GE(voc, 0.0f) << l;
      EXPECT_LE(voc, 2.0f) << l;
      EXPECT_GE(nox, 0.0f) << l;
      EXPECT_LE(nox, 0.28f) << l;
    }
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"O3  ", "NO2 "}));
  // Labels are summed over both blocks, so 12 and 3 would pass as well.
  EXPECT_GE(labels, 10u + 5u);
  EXPECT_GT(points, 500u);

  ProgramResult isodraw = RunProgram(KESTO_ISODRAW_BIN, "O3 ISOP");
  ASSERT_EQ(isodraw.status, 0) << isodraw.console;
  const std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_NE(svg.find("VOC-limited"), std::string::npos);
  EXPECT_NE(svg.find("NOx-limited"), std::string::npos);
  EXPECT_TRUE(TempDir::Exists("O3-NO2.svg"));
}

}  // namespace
