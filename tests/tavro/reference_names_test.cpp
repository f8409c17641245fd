// The planner's reference names every word the readers of the command file accept, taken from
// the tables their dispatch decides by: a word added to a reader and not to the reference, or
// written there differently, fails here.

#include "support/reference_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/boundary.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "mechanism/mechanism_reader.h"
#include "planning/drav_option.h"
#include "planning/isopleth_option.h"
#include "simulation/calc_option.h"
#include "tavro/option_loop.h"
#include "tavro/scenario_options.h"

namespace {

// The letters tavro keeps of a word.
constexpr std::size_t significant = 4;

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += " " + n;
  return text;
}

TEST(CommandFileReference, NamesEveryWordTheReadersAccept) {
  const std::string doc = ReferenceText("command-file.md");
  // Each table against the section of its option; the option words anywhere in the page.
  const auto expect = [&](const std::string& heading, const auto& table, const char* what) {
    const std::string text = heading.empty() ? doc : Section(doc, heading);
    ASSERT_FALSE(text.empty()) << "docs/command-file.md has no section " << heading;
    EXPECT_EQ(Joined(Unnamed(text, table, significant)), "")
        << what << ": not written in docs/command-file.md " << heading;
  };
  expect("", kOptionWords, "option words");
  expect("## PLACE", kPlaceWords, "PLACE sub-words");
  expect("## MOD...", kAccuWords, "MOD... sub-words");
  expect("## MET", kMetCommands, "MET sub-commands");
  expect("## MET", kDilutionWords, "MET DILUTION assignments");
  expect("## MET", kPressureUnits, "MET PRES units");
  expect("## MET", kTempUnits, "MET TEMP units");
  expect("## BOUN", kBounSubOptions, "BOUN sub-options");
  expect("## BOUN", kTranNames, "BOUN TRAN names");
  expect("## EMIS", kEmisGroups, "EMIS groups");
  expect("## CALC", kCalcCommands, "CALC sub-commands");
  expect("## CALC", kPrintControls, "CALC PRINT controls");
  expect("## CALC", kPrintItems, "CALC PRINT items");
  expect("## DRAV", kDravSubOptions, "DRAV sub-options");
  expect("## DRAV", kBaseWords, "DRAV BASE keywords");
  expect("## DRAV", kFutureWords, "DRAV FUTURE keywords");
  expect("## DRAV", kControlWords, "DRAV EXT keywords");
  expect("## ISOP", kIsopWords, "ISOP keywords");
  expect("## The mechanism file", kMechSubCommands, "MECH sub-commands");
}

// The test itself: a name the reference does not write, or writes only as part of a longer
// word where the name is exact, is found missing.
TEST(CommandFileReference, ANameWrittenOnlyInsideALongerWordIsMissing) {
  const std::string text = "## DRAV\n`COTA` and **BASE** and `VOCL=%`\n## ISOP\n`CO`\n";
  const std::string drav = Section(text, "## DRAV");
  EXPECT_EQ(drav, "## DRAV\n`COTA` and **BASE** and `VOCL=%`\n");
  EXPECT_FALSE(Names(drav, "CO", KeywordMatch::Exact, significant));
  EXPECT_TRUE(Names(drav, "COT", KeywordMatch::Prefix, significant));
  EXPECT_TRUE(Names(drav, "BASE", KeywordMatch::Exact, significant));
  EXPECT_TRUE(Names(drav, "VOCL", KeywordMatch::Exact, significant));
  EXPECT_FALSE(Names(drav, "NOXT", KeywordMatch::Exact, significant));
  EXPECT_TRUE(Names(Section(text, "## ISOP"), "CO", KeywordMatch::Exact, significant));
  EXPECT_EQ(Section(text, "## CALC"), "");
}

}  // namespace
