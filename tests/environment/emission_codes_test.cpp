/*
 * Checks how AssignEmissionCodes turns the names of emission groups into species codes. CodesOn
 * reads one option with ReadEmis as it is built, and Code() then codes the groups it left in emis.
 * VOC and NOX receive codes of their own, while other names must be found in the mechanism.
 */
#include "environment/emission_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "environment/env_on.h"

namespace {

// Emission groups read by an EMIS or MASS option on the small mechanism; Code assigns their
// species codes.
struct CodesOn : EnvOn {
  Emissions emis;
  RunControl control;
  float mixinit = 510.0f;

  explicit CodesOn(const std::string& option) : EnvOn(option) {
    std::string stop = Option([&] {
      control.emismode = r.curword == "MASS" ? EmisMode::Mass : EmisMode::Emis;
      ReadEmis(r, emis, mixinit, control);
    });
    // Reading must succeed even for options that Code() later refuses, so a failure here is told
    // apart from one in the coding.
    EXPECT_EQ(stop, "") << console_text;
  }
  std::string Code() {
    // Drops what the reading wrote, so the checks see only the text of the coding step.
    report_text.clear();
    console_text.clear();
    return Run([&] { AssignEmissionCodes(report, r, mech, emis); });
  }
  int Species(const char* name) const {
    for (int i = 1; i <= mech.nspecies; ++i) {
      if (mech.spname[i] == name) return i;
    }
    ADD_FAILURE() << "no species " << name;
    return 0;
  }
};

TEST(AssignEmissionCodes, VocAndNoxSpreadOtherGroupsGoToTheirSpecies) {
  CodesOn in("MASS=1,[NOX[46],0.1,5,HNO3[63],0.01,5,VOC[14.5],1.0,5,CO[28],1.0,5;<");
  ASSERT_EQ(in.Code(), "");
  EXPECT_EQ(in.emis.emisspec[1], noxspec);
  EXPECT_EQ(in.emis.emisspec[2], in.Species("HNO3"));
  EXPECT_EQ(in.emis.emisspec[3], vocspec);
  EXPECT_EQ(in.emis.emisspec[4], in.Species("CO"));
  EXPECT_EQ(in.report_text, "");
  EXPECT_EQ(in.console_text, "");
}

TEST(AssignEmissionCodes, GroupsThatCannotBeCodedStop) {
  struct Case {
    const char* option;
    const char* stop;
    const char* console;  // how the console begins
    const char* report;
  } cases[] = {
      {"EMIS=1,[CO,0.1,VOC,0.1,CO,0.2;<",
       "ERROR in Emissions listing\n Err: cmd.INP line 5: the emission group \"CO\" is given twice",
       " Duplicate emission species names\n", " Duplicate emission species names\n"},
      {"MASS=1,[XYZ[30],0.01,5;<",
       " Error finding specie number\n Err: cmd.INP line 5: MASS group: \"XYZ\" is not a species "
       "of the mechanism",
       "  Error: Tried to read unknown specie: XYZ \n", ""},
  };
  for (const Case& c : cases) {
    CodesOn in(c.option);
    EXPECT_EQ(in.Code(), c.stop) << c.option;
    EXPECT_EQ(in.console_text.rfind(c.console, 0), 0u) << in.console_text;
    EXPECT_EQ(in.report_text, c.report) << c.option;
  }
}

}  // namespace
