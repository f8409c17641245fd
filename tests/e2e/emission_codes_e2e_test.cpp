// The emission groups are coded by each calculation between the two parts of its input summary:
// a group that cannot be coded stops the run after the transported and aloft levels of the
// report and before its emission tables, whichever calculation it is.

#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

TEST(TavroProgram, AnEmissionGroupNamedTwiceStopsEveryCalculationAfterTheLevels) {
  for (const char* calculation :
       {"CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n", "DRAV/BASE/O3=0.25, VOC=1.2, NOX=0.15, CO=1.5;<\n",
        "ISOP; VOC=1.5; NOX=0.2; CO=1.0; PLOT=O3; <\n"}) {
    TempDir dir;
    WriteScenario("RUN1", calculation);
    std::string input = TempDir::Read("RUN1.INP");
    input.replace(input.find("NOX,0.10"), 3, "VOC");
    TempDir::Write("RUN1.INP", input);
    const ProgramResult r = RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), "RUN1");
    EXPECT_EQ(r.status, 1) << calculation;
    // Found when the calculation codes the groups, named where the second name was read.
    EXPECT_TRUE(r.console.ends_with("\nERROR in Emissions listing\n Err: RUN1.INP line " +
                                    std::to_string(ScenarioOptionsLine() - 1) +
                                    ": the emission group \"VOC\" is given twice\n"))
        << r.console;
    EXPECT_NE(r.console.find(" Duplicate emission species names\n"), std::string::npos);
    const std::string report = TempDir::Read("RUN1.OUT");
    const std::string tail = "  PPM\n Duplicate emission species names\n";
    EXPECT_NE(report.find("TRANSPORTED CONCENTRATIONS"), std::string::npos) << calculation;
    EXPECT_NE(report.find(tail), std::string::npos) << calculation << report;
    EXPECT_EQ(report.find("EMISSIONS Fractions"), std::string::npos) << calculation;
  }
}

}  // namespace
