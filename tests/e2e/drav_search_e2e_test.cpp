// The searches of the control estimate on the example's design day where the secant tries give
// up early: a design ozone that the ratio line reaches only below every VOC they tried, and a
// target that even no VOC at all does not reach.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

// examples/DRAV.INP with its DRAV option replaced.
void WriteDrav(const std::string& name, const std::string& options) {
  CopyExamples({"cb4.mec", "light.zen"});
  const std::string drav = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DRAV.INP");
  TempDir::Write(name + ".INP", drav.substr(0, drav.find("\nDRAV/") + 1) + options + "END\n");
}

float ValueAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::stof(text.substr(at + label.size()));
}

// Along VOC/NOx = 4 the tries from 1.0 ppmC reach at most 0.096 ppm between 0.54 and 11 ppmC
// (TRYS=10: "DOES NOT OCCUR"; 8: no maximum among them), yet below them the ozone rises past
// the design ozone of 0.10 ppm: at 0.40 ppmC and, beyond a maximum, again near 0.04 ppmC. The
// search along the whole line finds the place nearer the measured levels and the estimate goes
// on from it.
TEST(DravSearch, BaseYearOzoneBelowTheTries) {
  struct Case {
    const char* name;
    const char* ext;
    float low, high;  // the base-year VOC found
    bool requirement;
  } cases[] = {
      {"TRYS=10, measured 0.4 and 0.1", "TRYS=10, VOCM=0.4, NOXM=0.1, TARG=0.08", 0.395f, 0.415f,
       true},
      {"TRYS=8, measured 0.4 and 0.1", "VOCM=0.4, NOXM=0.1, TARG=0.08", 0.395f, 0.415f, true},
      // The place nearer no VOC; there the future year has no requirement to give.
      {"TRYS=10, no measured levels", "TRYS=10", 0.040f, 0.048f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteDrav("D", std::string("DRAV/BASE/O3=0.10, RATI=4.0, CO=1.5;\n"
                               "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;\n"
                               "     EXT/") +
                       c.ext + ";<\n");
    const ProgramResult r = Tavro("D");
    EXPECT_EQ(r.status, c.requirement ? 0 : 1) << r.console;
    const std::string report = TempDir::Read("D.OUT");
    for (const std::string& text : {report, r.console}) {
      const std::size_t failed = text.find(" COULD NOT FIND   0.1000 OZONE IN ");
      const std::size_t head =
          text.find(" THE SEARCH GOES ON ALONG THE WHOLE VOC/NOX RATIO LINE, DOWN TOWARDS NO VOC.");
      const std::size_t found = text.find(
          " THE BASE YEAR OZONE OF    0.100 PPM WAS FOUND ALONG THE WHOLE VOC/NOX RATIO LINE\n"
          " AT VOC ");
      ASSERT_NE(failed, std::string::npos) << text;
      EXPECT_LT(failed, head);
      ASSERT_LT(head, found) << text;
      EXPECT_NE(text.find(" IT ALSO LIES NEAR VOC ", found), std::string::npos) << text;
      EXPECT_EQ(text.find("DOES NOT OCCUR"), std::string::npos) << text;
      EXPECT_EQ(text.find("Tries could not reach ozone maximum"), std::string::npos) << text;
      EXPECT_EQ(text.find(" VOC Control Requirement is ") != std::string::npos, c.requirement);
    }
    const float voc = ValueAfter(report, " Base-year VOC ");
    EXPECT_GT(voc, c.low) << report;
    EXPECT_LT(voc, c.high) << report;
    EXPECT_NEAR(ValueAfter(report, " Peak ozone at the base point "), 0.1f, 0.0002f);
    // The VOC of the report's line is the one of the summary.
    EXPECT_NEAR(ValueAfter(report, " WAS FOUND ALONG THE WHOLE VOC/NOX RATIO LINE\n AT VOC "), voc,
                0.0001f);
  }
}

// Even no VOC at all leaves the 8-hour peak of the future year above the target: the search
// says so and the ozone at no VOC, in place of the advice to raise TRYS, after the tries it
// made.
TEST(DravSearch, FutureYearAboveTheTargetAtNoVoc) {
  TempDir dir;
  WriteDrav("D",
            "CALC; PRINT=TAV=8;<\nDRAV/BASE/O3=0.10, RATI=8.0, CO=1.5; FUTURE/DELN=-20, O3S=0.05;\n"
            "     EXT/TARG=0.07;<\n");
  const ProgramResult r = Tavro("D");
  EXPECT_EQ(r.status, 1) << r.console;
  for (const std::string& text : {TempDir::Read("D.OUT"), r.console}) {
    EXPECT_NE(
        text.find(" COULD NOT FIND   0.0700 OZONE IN   3 TRYS \n\n"
                  " EVEN WITH NO VOC AT ALL THE PEAK OZONE IS   0.0972 PPM, ABOVE THE TARGET:\n"
                  " A CUT IN VOC ALONE CANNOT REACH IT.  CHECK INPUT CONDITIONS OR GENERATE AN\n"
                  " ISOPLETH DIAGRAM.\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("INCREASE TRYS"), std::string::npos) << text;
    // The last of the three tries is the one at no VOC.
    EXPECT_NE(text.find("\n         0.00000        0.01010        0.09715        NOT MAX\n"),
              std::string::npos)
        << text;
  }
  EXPECT_EQ(LastLine(r.console),
            " Err: D.INP line 32: DRAV: the future-year search did not reach 0.07 ppm ozone at any "
            "VOC level: even at VOC 0 the ozone stays above it, at 0.0971544 ppm");
}

}  // namespace
