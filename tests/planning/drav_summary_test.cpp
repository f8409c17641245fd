// The summary of a control estimate in every way an estimate can end, with values at the limits
// the command file allows: each line fits the 80 columns of the report and no field overflows.

#include "planning/drav_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"

namespace {

TEST(DravSummaryLines, EveryEndingFitsItsLines) {
  DravOutcome o;
  o.design = 1.0f;
  o.target = 0.0001f;
  o.windowhours = 8;
  o.basevoc = 100.0f;
  o.basenox = 10.0f;
  o.ratio = 1000.0f;
  o.futurenox = 99.0f;  // a NOx increase of 890 percent
  o.futureco = 100.0f;
  o.futurevoc = 1100.0f;  // VOCL=1000
  o.futureo3 = 1.0f;
  o.cut = -99.9f;
  o.vocl = 1000.0f;
  o.searched = 10;
  o.regime = {1.0f, -0.99999f, 0.99999f, true};
  o.baserising = true;
  o.futurepoint = true;
  o.futurerising = true;
  o.futureruns.Add({0.0f, 99.0f, 1.0f, 0.0f, true});
  for (DravEnd end :
       {DravEnd::Requirement, DravEnd::Unrealistic, DravEnd::Vocl, DravEnd::TablesOnly,
        DravEnd::NotFound, DravEnd::NoVoc, DravEnd::FallingBranch, DravEnd::FarAbove}) {
    o.end = end;
    std::string report, console;
    TextOut r(&report), c(&console);
    PrintDravSummary(r, c, o);
    EXPECT_EQ(report, console);
    EXPECT_EQ(report.find('*'), std::string::npos) << report;
    for (const std::string& line : Lines(report)) {
      EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_NE(report.find(" NOT MAX: the peak ozone at the base point and at the future point\n"),
              std::string::npos);
  }
}

}  // namespace
