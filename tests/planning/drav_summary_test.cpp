// The summary of a control estimate in every way an estimate can end, with values at the limits
// the command file allows: each line fits the 80 columns of the report and no field overflows.

#include "planning/drav_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"

namespace {

// An estimate that found its VOC requirement: 63.2 % from the base point (0.8 ppmC, 0.1 ppm)
// down to a target of 120 ppb.
DravOutcome Answered() {
  DravOutcome o;
  o.design = 0.25f;
  o.target = 0.12f;
  o.basevoc = 0.8f;
  o.basenox = 0.1f;
  o.ratio = 8.0f;
  o.end = DravEnd::Requirement;
  o.futurevoc = 0.29f;
  o.cut = 63.2f;
  return o;
}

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
  o.regime = {
      .basepeak = 1.0f, .voccut = -0.99999f, .noxcut = 0.99999f, .zone = RegimeZone::NoxSaturated};
  o.baserising = true;
  o.futurepoint = true;
  o.futurerising = true;
  o.futureruns.Add({0.0f, 99.0f, 1.0f, 0.0f, true});
  // Both windows in the night, after a sunset past midnight.
  o.night = {2403.0f, {true, 1600.0f, 2400.0f, true}, {true, 1600.0f, 2400.0f, true}};
  // The other levers at their widest: a failure with a long stop text, a cut of 100 percent.
  o.levers.searched = true;
  o.levers.nox = {.end = LeverEnd::Failed,
                  .cut = 99.99f,
                  .why =
                      " Integrator gave up at T = 0.03 min (step 6.8E-07 min): no progress "
                      "in 50000 steps (step budget)"};
  o.levers.equal = {.end = LeverEnd::Requirement, .cut = 100.0f, .o3 = 1.0f, .rosefirst = true};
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

// A regime simulation that stopped after the answer was found: the summary keeps the answer,
// says which simulation failed and why, in lines of the report's width, and shows no figure it
// does not have.
TEST(DravSummaryLines, ARegimeThatIsNotKnownNamesTheSimulationAndItsReason) {
  DravOutcome o = Answered();
  o.regime.basepeak = 0.25f;
  o.regime.voccut = -0.0135f;
  o.regime.failed = RegimeRun::NoxCut;
  o.regime.why =
      " Integrator failed at T = 60.00 min (step 3.8E-07 min): steps too short to advance the "
      "time (KFLAG = -2)";
  std::string report, console;
  TextOut r(&report), c(&console);
  PrintDravSummary(r, c, o);
  EXPECT_EQ(report, console);
  EXPECT_NE(report.find(" VOC control requirement                                63.2 Percent\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(" Peak ozone at the base point                         0.2500 ppm\n"),
            std::string::npos);
  EXPECT_TRUE(report.ends_with(
      " Regime of the base point, measured at base-year conditions:\n"
      " Change of the peak ozone, 10 percent less VOC       -0.0135 ppm\n"
      " The regime of the base point is not known: the simulation with 10 percent less\n"
      " NOx at base-year conditions failed: Integrator failed at T = 60.00 min (step\n"
      " 3.8E-07 min): steps too short to advance the time (KFLAG = -2)\n"))
      << report;
  EXPECT_EQ(report.find("10 percent less NOx  "), std::string::npos);
  EXPECT_EQ(report.find("NOx-limited"), std::string::npos);

  // The base point itself could not be simulated: its peak is not known either.
  o.regime.failed = RegimeRun::Base;
  report.clear();
  PrintDravSummary(r, c, o);
  EXPECT_NE(report.find(" Peak ozone at the base point                        unknown\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Change of the peak"), std::string::npos);

  // A table that stopped after the answer: the answer stands, and the stop is named.
  o.regime.failed = RegimeRun::None;
  o.stopped = {true, "the simulation of the VOCT table at a VOC change of -100 percent",
               " Integrator gave up at T = 0.03 min (step 6.8E-07 min): no progress in 50000 "
               "steps (step budget)"};
  report.clear();
  PrintDravSummary(r, c, o);
  EXPECT_TRUE(report.ends_with(
      " \n The option stopped: the simulation of the VOCT table at a VOC change of -100\n"
      " percent failed: Integrator gave up at T = 0.03 min (step 6.8E-07 min): no\n"
      " progress in 50000 steps (step budget)\n"))
      << report;
  for (const std::string& line : Lines(report)) EXPECT_LE(line.size(), 80u) << line;
}

// The NOx and equal-percent requirements beside the VOC one: the levels and figure of each, or
// why it has none, folded to the report's width.
TEST(DravSummaryLines, TheOtherLeversGiveTheirFiguresOrWhyNone) {
  DravOutcome o = Answered();
  o.regime = {.basepeak = 0.25f, .voccut = -0.0135f, .noxcut = 0.002f};
  const auto summary = [&o] {
    std::string report, console;
    TextOut r(&report), c(&console);
    PrintDravSummary(r, c, o);
    EXPECT_EQ(report, console);
    for (const std::string& line : Lines(report)) EXPECT_LE(line.size(), 80u) << line;
    return report;
  };
  // Not searched (VOCL, tables): no lines.
  EXPECT_EQ(summary().find("NOx control"), std::string::npos);

  o.levers.searched = true;
  o.levers.nox = {.end = LeverEnd::Requirement,
                  .cut = 49.75f,
                  .o3 = 0.12f,
                  .uncut = 0.2455f,
                  .rosefirst = true,
                  .highest = 0.2612f,
                  .highestcut = 20.0f};
  o.levers.equal = {.end = LeverEnd::Requirement, .cut = 30.25f, .o3 = 0.12f};
  EXPECT_NE(summary().find(
                " VOC control requirement                                63.2 Percent\n"
                " NOx of the NOx cut that meets the target            0.05025 ppm\n"
                " NOx control requirement                                49.8 Percent\n"
                " A smaller NOx cut raises the peak, from 0.2455 ppm without a cut to 0.2612 ppm\n"
                " at a cut of 20 %.\n"
                " VOC of the equal cut that meets the target          0.55800 ppmC\n"
                " NOx of the equal cut that meets the target          0.06975 ppm\n"
                " Equal-percent control requirement                      30.2 Percent\n"
                " \n Regime of the base point"),
            std::string::npos)
      << summary();

  struct Case {
    LeverResult nox;
    std::string text;
  } cases[] = {
      {{.end = LeverEnd::AlreadyMet, .o3 = 0.1182f},
       " No NOx control requirement: with VOC and NOx at their base-year levels the\n"
       " future-year peak ozone is 0.1182 ppm, already at or below the target.\n"},
      {{.end = LeverEnd::RisesFirst,
        .cut = 100.0f,
        .o3 = 0.1432f,
        .rosefirst = true,
        .highest = 0.2612f,
        .highestcut = 40.0f},
       " No NOx control requirement: a NOx cut first raises the peak; none below 100 %\n"
       " reaches the target (the peak is 0.2612 ppm at a cut of 40 % and 0.1432 ppm at\n"
       " 100 %).\n"},
      {{.end = LeverEnd::NotReached, .cut = 100.0f, .o3 = 0.1432f},
       " No NOx control requirement: even a cut of 100 % leaves the peak ozone at 0.1432\n"
       " ppm, above the target.\n"},
      {{.end = LeverEnd::OutOfTries, .low = 41.25f, .high = 42.5f, .made = 14},
       " No NOx control requirement: the search did not meet the target in 14\n"
       " simulations; it lies between cuts of 41.2 and 42.5 %.\n"},
      {{.end = LeverEnd::Failed, .cut = 60.0f, .why = " Integrator failed at T = 60.00 min"},
       " No NOx control requirement: the simulation at a cut of 60 % failed: Integrator\n"
       " failed at T = 60.00 min\n"},
  };
  for (const Case& c : cases) {
    o.levers.nox = c.nox;
    EXPECT_NE(summary().find(" VOC control requirement                                63.2 "
                             "Percent\n" +
                             c.text + " VOC of the equal cut"),
              std::string::npos)
        << summary();
  }
  o.levers.equal = {.end = LeverEnd::RisesFirst,
                    .cut = 100.0f,
                    .o3 = 0.15f,
                    .rosefirst = true,
                    .highest = 0.2f,
                    .highestcut = 20.0f};
  EXPECT_NE(summary().find(
                " No equal-percent control requirement: an equal cut of VOC and NOx first raises\n"
                " the peak; none below 100 % reaches the target"),
            std::string::npos)
      << summary();
  // An equal cut that rises on the way to its requirement says so too.
  o.levers.equal.end = LeverEnd::Requirement;
  o.levers.equal.cut = 90.0f;
  o.levers.equal.uncut = 0.19f;
  EXPECT_NE(summary().find(" Equal-percent control requirement                      90.0 Percent\n"
                           " A smaller equal cut raises the peak, from 0.1900 ppm without a cut to"
                           " 0.2000\n ppm at a cut of 20 %.\n"),
            std::string::npos)
      << summary();
}

}  // namespace
