// The regime of a base point as the control estimate's summary names it and as the diagram
// draws it, on the example's grid: for the example's own base point and for given base points
// at VOC/NOx ratios of 4, 8, 12 and 20, the point lies on the side of the drawn ridge and
// equal-cut lines that its summary names, and where the summary finds it near a boundary, so
// does its label.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "isodraw/grid_file.h"
#include "isodraw/regime_zones.h"
#include "support/drav_files.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using namespace isodraw;

// The NOx of the boundary at the VOC level, between the drawn points; none where it has no
// stretch.
std::optional<double> BoundaryAt(const ZoneBoundary& b, double voc) {
  for (const std::vector<DataPoint>& s : b.stretches)
    for (std::size_t k = 1; k < s.size(); ++k)
      if (s[k - 1].voc <= voc && voc <= s[k].voc)
        return s[k - 1].nox +
               (voc - s[k - 1].voc) / (s[k].voc - s[k - 1].voc) * (s[k].nox - s[k - 1].nox);
  return std::nullopt;
}

TEST(RegimeChain, TheBasePointLiesInTheZoneItsSummaryNames) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "ISOP.INP", "DRAV.INP", "O3.INF"});
  ASSERT_EQ(RunProgram(KESTO_TAVRO_BIN, "-j 2 ISOP").status, 0);
  ASSERT_EQ(RunProgram(KESTO_GANTO_BIN, "O3 ISOP").status, 0);
  const IsoGrid grid = ReadGridFile("ISOP.ISO");
  const RegimeLines lines = FindRegimeLines(FitPeakSurface(grid, FindGridSpecies(grid, "O3")));

  const std::string drav = TempDir::Read("DRAV.INP");
  const std::string search = "DRAV/BASE/O3=0.25, RATI=8.0,";
  ASSERT_NE(drav.find(search), std::string::npos);
  struct Case {
    const char* base;  // in place of the example's BASE keywords; empty: the example's own
    const char* zone;  // what the summary names
  } cases[] = {
      {"", "VOC-limited"},
      {"DRAV/BASE/O3=0.25, VOC=0.4, NOX=0.1,", "NOx-saturated"},
      {"DRAV/BASE/O3=0.25, VOC=0.8, NOX=0.1,", "VOC-limited"},
      {"DRAV/BASE/O3=0.25, VOC=1.2, NOX=0.1,", "NOx-limited"},
      {"DRAV/BASE/O3=0.25, VOC=1.6, NOX=0.08,", "NOx-limited"},
      {"DRAV/BASE/O3=0.25, RATI=12.0,", "NOx-limited"},
      {"DRAV/BASE/O3=0.25, RATI=20.0,", "NOx-limited"},
      {"DRAV/BASE/O3=0.15, RATI=8.0,", "near the equal-cut line"},
  };
  for (const Case& c : cases) {
    std::string text = drav;
    if (*c.base != '\0') text.replace(text.find(search), search.size(), c.base);
    TempDir::Write("BASE.INP", text);
    const ProgramResult tavro = RunProgram(KESTO_TAVRO_BIN, "--csv BASE");
    ASSERT_EQ(tavro.status, 0) << c.base << tavro.console;
    const std::map<std::string, std::string> csv = CsvValues("BASE-drav.csv");
    const std::string regime = csv.at("summary,regime");
    EXPECT_EQ(regime, c.zone) << c.base;
    const ProgramResult draw = RunProgram(KESTO_ISODRAW_BIN, "O3 ISOP --drav BASE");
    ASSERT_EQ(draw.status, 0) << draw.console;
    const std::string svg = TempDir::Read("O3-O3.svg");

    if (regime.starts_with("near ")) {
      EXPECT_NE(svg.find(", " + regime + "</text>"), std::string::npos) << c.base;
      continue;
    }
    // A side named: the label says nothing of a boundary, the screen no disagreement, and the
    // point lies on that side of both drawn lines.
    EXPECT_EQ(svg.find(", near the "), std::string::npos) << c.base;
    EXPECT_EQ(draw.console.find("the grid reads it"), std::string::npos) << draw.console;
    const double voc = Value(csv, "summary,base_voc");
    const double nox = Value(csv, "summary,base_nox");
    const std::optional<double> ridge = BoundaryAt(lines.ridge, voc);
    const std::optional<double> equalcut = BoundaryAt(lines.equalcut, voc);
    ASSERT_TRUE(ridge && equalcut) << c.base;
    if (regime == "NOx-saturated") {
      EXPECT_GT(nox, *ridge) << c.base;
    }
    if (regime == "VOC-limited") {
      EXPECT_LT(nox, *ridge) << c.base;
      EXPECT_GT(nox, *equalcut) << c.base;
    }
    if (regime == "NOx-limited") {
      EXPECT_LT(nox, *equalcut) << c.base;
    }
  }
}

}  // namespace
