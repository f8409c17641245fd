// The spread of a control estimate on the diagram: the file beside the DRAV file, its members'
// base points and requirements, the range in the caption, and a file that is no spread file.

#include "isodraw/spread_cloud.h"

#include <gtest/gtest.h>

#include <string>

#include "common/program_stop.h"

namespace {

using namespace isodraw;

TEST(SpreadCloud, TheFileBesideTheDravFile) {
  const struct {
    const char* drav;
    const char* spread;
  } cases[] = {{"RUN-drav.csv", "RUN-spread.csv"},
               {"runs/v1-drav-2.csv", "runs/v1-spread-2.csv"},
               {"RUN.csv", ""},
               {"RUN-drav.txt", ""}};
  for (const auto& c : cases) EXPECT_EQ(SpreadFileName(c.drav), c.spread) << c.drav;
}

const std::string kHead =
    "member,o3,voc_requirement,voc_reason,regime,base_voc,base_nox,future_voc,failure\n";

SpreadCloud Parse(const std::string& text) {
  return ParseSpreadCloud(LineReader::OfText("RUN-spread.csv", text));
}

TEST(SpreadCloud, MembersAndTheRangeOfTheirRequirements) {
  std::string text = kHead;
  // Requirements 40, 41, ... 60 percent, with one member that found no base point and one
  // without a requirement.
  for (int k = 0; k <= 20; ++k) {
    text +=
        std::to_string(k + 1) + ",0.001," + std::to_string(40 + k) + ",,VOC-limited,0.8,0.1,0.3,\n";
  }
  text += "22,0.002,,base_not_found,unknown,,,,\"Program Terminated, somewhere\"\n";
  text += "23,0.002,,falling_branch,VOC-limited,0.9,0.1,,\n";
  const SpreadCloud cloud = Parse(text);
  EXPECT_EQ(cloud.members, 23u);
  EXPECT_EQ(cloud.bases.size(), 22u);
  ASSERT_EQ(cloud.requirements.size(), 21u);

  DravSummary drav;
  drav.requirement = 50.0;
  // 5th and 95th percentile of 40..60: 41 and 59.
  EXPECT_EQ(WithSpreadRange("VOC control requirement 50.0 % for a target of 120 ppb (1-hour)", drav,
                            cloud),
            "VOC control requirement 50.0 %, 90 % of members 41-59 %, for a target of 120 ppb "
            "(1-hour)");
  DravSummary none;
  EXPECT_EQ(WithSpreadRange("No VOC control requirement", none, cloud),
            "No VOC control requirement; 90 % of members 41-59 %");
  // Without a member's requirement the caption stays as it was.
  EXPECT_EQ(WithSpreadRange("No VOC control requirement", none, Parse(kHead)),
            "No VOC control requirement");

  PlotFrame frame;
  frame.vocmax = 0.85;
  frame.noxmax = 0.2;
  EXPECT_EQ(CloudOnPage(cloud, frame).size(), 21u);  // the member at VOC 0.9 is off the axes
}

TEST(SpreadCloud, AFileThatIsNoSpreadFileStops) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"member,voc_requirement,base_voc\n1,50,0.8\n",
       "isodraw: RUN-spread.csv, line 1: no column base_nox: this is no spread file of tavro "
       "--csv"},
      {kHead + "1,0.001,fifty,,VOC-limited,0.8,0.1,0.3,\n",
       "isodraw: RUN-spread.csv, line 2: voc_requirement is no number: \"fifty\""},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << c.text;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), c.message) << c.text;
    }
  }
}

}  // namespace
