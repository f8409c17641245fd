/*
 * Checks how the options text becomes plot requests, plot file records and messages. RunOn joins
 * an options text with synthetic data, StopOf runs ReadOptions and gives the stop text or an empty
 * string, and the tests then look at run.options, the plot file, the screen or the message file.
 * The last test compares the keyword and unit tables with the written reference.
 */
#include "ganto/plot_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_on.h"
#include "support/reference_names.h"

namespace {

TEST(ReadOptions, CopiesThePlottingOptionsIntoTheirSection) {
  // Blanks before and after the delimiter are free.
  RunOn on("XMAXIMUM=3.5; YMAX=\t0.25;\n{ ticks } XTIC =5.9; YTIC= 4;\nSAVE; ONE;\nENDING",
           OzoneAndNo2());
  // Keywords count by their first letters, so XMAXIMUM is XMAX and ENDING is END. A tab is as good
  // as a blank, and the text in braces is skipped. XTIC drops the fraction of 5.9 and gives 5.
  ASSERT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "");
  EXPECT_EQ(on.Plot(),
            "OPTIONS\nXMAX= 3.50\nYMAX= 0.25\nXTIC=  5\nYTIC=  4\nSAVEPRNFILE\nEND_OPTIONS\n");
  // ONE sets a flag and writes no record, unlike SAVE.
  EXPECT_TRUE(on.run.options.oneplot);
  EXPECT_EQ(on.run.options.nplots, 0);
}

TEST(ReadPlotRequests, UnitsAndLevelsWithTheirDefaults) {
  const std::vector<float> ozone_ppb = {80, 100, 120, 140, 160, 180, 200, 230, 260, 300};
  const std::vector<float> others = {0.1f, 0.5f, 1, 5, 10, 30, 50, 100, 200, 300};
  // The ozone defaults are the same concentrations in each unit: 80 ppb is 0.08 ppm and 8 pphm.
  // The other species take the same numbers whatever the unit, 0.1 ppb or 0.1 ppt.
  std::vector<float> ozone_ppm, ozone_pphm;
  for (float v : ozone_ppb) {
    ozone_ppm.push_back(v / 1000.0f);
    ozone_pphm.push_back(v / 1000.0f * 100.0f);
  }
  struct Case {
    const char* plot;
    const char* units;
    float factor;
    std::vector<float> levels;
  } cases[] = {
      {"PLOT=O3;", "PPB", 1000.0f, ozone_ppb},
      {"PLOT=O3 ppb;", "ppb", 1000.0f, ozone_ppb},
      {"PLOT=O3 PPM;", "PPM", 1.0f, ozone_ppm},
      {"PLOT=O3 pphm;", "pphm", 100.0f, ozone_pphm},
      {"PLOT=NO2;", "PPB", 1000.0f, others},
      {"PLOT=NO3;", "PPT", 1000000.0f, others},
      {"PLOT=NO2 PPT;", "PPT", 1000000.0f, others},
      {"PLOT=NO2 CMS 1E11 2.5e11;", "CMS", 2.45e13f, {1e11f, 2.5e11f}},
      {"PLOT=NO2 ppb 10 20\n 30;", "ppb", 1000.0f, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    IsoFixture data = OzoneAndNo2();
    // Without this field the PLOT=NO3 case would be dropped as a species not in the data file, and
    // nplots would be 0.
    data.Add("NO3", [](int, int) { return 1e-6f; });
    RunOn on(std::string(c.plot) + "\nEND", data);
    ASSERT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "") << c.plot;
    ASSERT_EQ(on.run.options.nplots, 1) << c.plot;
    const PlotRequest& q = on.run.options.requests[1];
    EXPECT_EQ(q.units.Trimmed(), c.units) << c.plot;
    EXPECT_EQ(q.factor, c.factor) << c.plot;
    // Has to end the test on a mismatch, since the loop below indexes c.levels by nlevels.
    ASSERT_EQ(q.nlevels, static_cast<int>(c.levels.size())) << c.plot;
    for (int l = 1; l <= q.nlevels; ++l) EXPECT_FLOAT_EQ(q.levels[l], c.levels[l - 1]) << c.plot;
  }
}

TEST(ReadPlotRequests, ListsSeveralRequestsAndEndsWithTheOptionsOnEnd) {
  RunOn on("PLOT=O3, O3 PPM 0.1,\n NO2 PPB 5 10, END\nXMAX=1;", OzoneAndNo2());
  ASSERT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "");
  // A repeated species stays a request of its own, and END inside the list ends the whole options
  // text.
  ASSERT_EQ(on.run.options.nplots, 3);
  EXPECT_EQ(on.run.options.requests[1].species, "O3");
  EXPECT_EQ(on.run.options.requests[2].species, "O3");
  EXPECT_EQ(on.run.options.requests[2].nlevels, 1);
  EXPECT_EQ(on.run.options.requests[3].species, "NO2");
  EXPECT_EQ(on.Plot(), "OPTIONS\nEND_OPTIONS\n");  // XMAX after the END is never read
}

TEST(ReadPlotRequests, SpeciesNotInTheDataFileIsWarnedAndDropped) {
  // The units and levels of a dropped species still have to be read past, or the requests after it
  // would be lost. NO2LONGNAME is cut to NO2L, which does not match NO2.
  RunOn on("PLOT=PAN PPB 1 2, NO2LONGNAME, O3;\nEND", OzoneAndNo2());
  ASSERT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "");
  ASSERT_EQ(on.run.options.nplots, 1);
  EXPECT_EQ(on.run.options.requests[1].species, "O3");
  const std::string box =
      "           ************************************************\n"
      "           *                                              *\n"
      "           * WARNING:    PAN      is not in the ISO file: *\n"
      "           *          DAY                                                             \n"
      "           *                                              *\n"
      "           ************************************************\n"
      "          \n"
      "           Press  ENTER  to  continue ...\n";
  std::string second = box;
  second.replace(second.find("PAN "), 4, "NO2L");
  EXPECT_EQ(on.screen_text, box + second);
}

TEST(ReadOptions, ErrorsAreReportedWithTheirMessage) {
  // One over each limit: 21 levels, and 51 requests counting the O3. The requests stand on lines
  // of their own because 51 on one line would run past column 165.
  std::string levels = "PLOT=NO2 PPB";
  for (int l = 1; l <= 21; ++l) levels += " " + std::to_string(l);
  std::string requests = "PLOT=O3";
  for (int k = 1; k <= 50; ++k) requests += ",\n NO2";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"COLOR=1;\nEND", "Unknown command \"COLOR\" read in INFO file"},
      // A value after a blank instead of the delimiter would lose its first character.
      {"XMAX 3.0;\nEND", "XMAX needs = before its value: XMAX=3.0"},
      {"YTIC\n4;\nEND", "YTIC needs = before its value: YTIC=4"},
      {"XMAX .5;\nEND", "XMAX needs = before its value: XMAX=.5"},
      {"PLOT O3 PPB;\nEND", "PLOT needs = before its requests: PLOT=O3"},
      {"PLOT=O3 PPX;\nEND", "Expected Units (PPM, PPHM, PPB, PPT, or CMS)"},
      {"PLOT=O3 ppM;\nEND", "Expected Units (PPM, PPHM, PPB, PPT, or CMS)"},
      {"PLOT=O3 80;\nEND", "Read: \"8\". First letter of a word must be \"A\" - \"Z\" "},
      {"XMAX=3;\n", "EOF read on:             - missing \"END.\" cmd "},
      {levels + ";\nEND", "More than 20 levels in the plot request for NO2"},
      {requests + ";\nEND", "More than 50 plot requests in the INFO file"},
  };
  for (const Case& c : cases) {
    RunOn on(c.text, OzoneAndNo2());
    EXPECT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "Return code 0100") << c.text;
    EXPECT_EQ(on.Message(), c.message) << c.text;
    // An options error must leave the plot file closed.
    EXPECT_FALSE(on.run.plot.IsOpen());
  }
}

// An unknown keyword is followed on the screen by the keywords there are; the message file
// keeps its layout.
TEST(ReadOptions, AnUnknownKeywordIsAnsweredWithTheKeywords) {
  RunOn on("XMAX=2;\nCOLOR=1;\nEND", OzoneAndNo2());
  // Sends the error lines to screen_text, so it must be set before ReadOptions runs.
  on.run.reader.console = &on.console;
  EXPECT_EQ(on.StopOf([&] { ReadOptions(on.run); }), "Return code 0100");
  EXPECT_EQ(on.screen_text,
            " *** ERROR *** RUN1.INF line 2: Unknown command \"COLOR\" read in INFO file\n"
            " *** ERROR *** RUN1.INF line 2: the options file takes XMAX, YMAX, XTIC, YTIC, SAVE, "
            "ONE, PLOT, END (by their first four letters, ONE and END by three)\n");
  EXPECT_EQ(on.Message(), "Unknown command \"COLOR\" read in INFO file");
}

// The reference names every keyword and unit the reader accepts, from the tables it decides by.
TEST(OptionsFileReference, NamesEveryKeywordAndUnit) {
  const std::string doc = ReferenceText("options-file.md");
  const std::string keywords = Section(doc, "### Keywords");
  const std::string requests = Section(doc, "### PLOT requests");
  // Stops first on an empty section, so that it does not show up as a list of missing keywords.
  ASSERT_FALSE(keywords.empty());
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(Unnamed(keywords, kInfoKeywords, optionwordlength), std::vector<std::string>{});
  EXPECT_EQ(Unnamed(requests, kPlotUnits, optionwordlength), std::vector<std::string>{});
}

}  // namespace
