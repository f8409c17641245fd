// The rows of the DRAV CSV file, whose layout isodraw reads: the summary in its fixed order, the
// rows left out without a requirement, the runs with their peak times, and a table's steps.

#include "planning/drav_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the outcome that the tests of these rows start from: a plain requirement whose figures
// agree with each other. The base point 0.8 ppmC and 0.1 ppm NOx gives the ratio 8, and the future
// VOC of 0.35 gives the cut (1 - 0.35 / 0.8) * 100 = 56.25 percent. Each test then changes the
// fields its case is about, so a changed value here shifts expected text in several tests.
DravOutcome Outcome() {
  DravOutcome o;
  o.design = 0.25f;
  o.target = 0.07f;
  o.windowhours = 8;
  o.basevoc = 0.8f;
  o.basenox = 0.1f;
  o.ratio = 8.0f;
  o.futurenox = 0.08f;
  o.futureco = 1.5f;
  o.futurepoint = true;
  o.futurevoc = 0.35f;
  o.cut = 56.25f;
  o.regime = {
      .basepeak = 0.25f, .voccut = -0.015f, .noxcut = -0.003f, .zone = RegimeZone::VocLimited};
  // A run holds its VOC, NOx, peak ozone, peak time and a flag for a peak that is no maximum. The
  // time is a clock reading kept as a number, so 1452 is written as 14:52. The future run sets the
  // flag, and its row then says NOT MAX with an empty unit instead of showing the time 0.
  o.baseruns.Add({0.8f, 0.1f, 0.25f, 1452.0f, false});
  o.futureruns.Add({0.35f, 0.08f, 0.12f, 0.0f, true});
  o.futurerising = true;
  return o;
}

// The whole text is compared, so a row added, moved or renamed fails here. A row without a unit
// still ends in a comma, which keeps four columns throughout. The two peak changes are written
// with four decimals (-0.0150), while the other figures drop trailing zeros (0.8, 8).
TEST(DravCsvRows, LayoutOfARequirement) {
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, Outcome());
  EXPECT_EQ(text,
            "table,quantity,value,unit\n"
            "summary,design_o3,0.25,ppm\n"
            "summary,target,0.07,ppm\n"
            "summary,window,8,hours\n"
            "summary,base_voc,0.8,ppmC\n"
            "summary,base_nox,0.1,ppm\n"
            "summary,base_ratio,8,ppmC/ppm\n"
            "summary,future_nox,0.08,ppm\n"
            "summary,future_co,1.5,ppm\n"
            "summary,base_peak,0.25,ppm\n"
            "summary,future_voc,0.35,ppmC\n"
            "summary,requirement,56.25,percent\n"
            "summary,peak_change_voc_cut_10,-0.0150,ppm\n"
            "summary,peak_change_nox_cut_10,-0.0030,ppm\n"
            "summary,regime,VOC-limited,\n"
            "summary,still_rising,1,\n"
            "summary,night_window,0,\n"
            "base_runs,run_1_voc,0.8,ppmC\n"
            "base_runs,run_1_nox,0.1,ppm\n"
            "base_runs,run_1_o3,0.25,ppm\n"
            "base_runs,run_1_time,14:52,LDT\n"
            "future_runs,run_1_voc,0.35,ppmC\n"
            "future_runs,run_1_nox,0.08,ppm\n"
            "future_runs,run_1_o3,0.12,ppm\n"
            "future_runs,run_1_time,NOT MAX,\n");
}

TEST(DravCsvRows, NoRequirementAndATable) {
  DravOutcome o = Outcome();
  o.end = DravEnd::TablesOnly;
  // Only the point and its runs are taken away; futurerising stays true from Outcome(). The test
  // expects still_rising,0 all the same, so a leftover flag must not count when there is no future
  // point.
  o.futurepoint = false;
  o.regime.zone = RegimeZone::NoxLimited;
  o.futureruns = {};
  // TableOf gives a reference into the outcome, so filling t fills the table that is written. Rows
  // count from 1 and n is the last one in use. Each holds VOC, NOx, CO and ozone, then their
  // changes in percent from the base year: ozone 0.19 against 0.25 is -24, and NOx 0.08 against
  // 0.1 is -20.
  DravTable& t = o.TableOf(DravTableKind::Co);
  t.printed = true;
  t.rows[1] = {0.8f, 0.08f, 1.5f, 0.2f, 0.0f, -20.0f, 0.0f, -20.0f};
  t.rows[2] = {0.8f, 0.08f, 1.35f, 0.19f, 0.0f, -20.0f, -10.0f, -24.0f};
  t.n = 2;
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, o);
  EXPECT_EQ(text.find("future_voc"), std::string::npos);
  EXPECT_EQ(text.find("summary,requirement"), std::string::npos);
  EXPECT_NE(text.find("summary,no_requirement,tables_only,\n"), std::string::npos);
  EXPECT_NE(text.find("summary,regime,NOx-limited,\nsummary,still_rising,0,\n"), std::string::npos);
  // The table follows the base run directly, which shows that an empty list of future runs writes
  // no rows. The steps are named by the CO change in percent, hence co_change_0 and co_change_-10.
  EXPECT_NE(text.find("base_runs,run_1_time,14:52,LDT\n"
                      "COTA,co_change_0_voc,0.8,ppmC\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("COTA,co_change_-10_co,1.35,ppm\n"
                      "COTA,co_change_-10_o3,0.19,ppm\n"
                      "COTA,co_change_-10_pct_voc,0,percent\n"
                      "COTA,co_change_-10_pct_nox,-20,percent\n"
                      "COTA,co_change_-10_pct_co,-10,percent\n"
                      "COTA,co_change_-10_pct_o3,-24,percent\n"),
            std::string::npos)
      << text;
  // Nothing may follow the last figure of row n, neither unused table rows nor another table.
  EXPECT_TRUE(text.ends_with("-24,percent\n"));
}

// Above 90 percent the cut is only noted: the CSV gives it with the reason there is no
// requirement, and the future VOC stays out, as isodraw draws no future point then.
TEST(DravCsvRows, ACutAbove90PercentGivesTheCutAndTheReason) {
  DravOutcome o = Outcome();
  // The future point and its VOC of 0.35 are still set from Outcome(), so the row has to be held
  // back because of this end and not because the value is absent. The cut moves from the
  // requirement row to calculated_cut, where a reader cannot take it for a requirement.
  o.end = DravEnd::Unrealistic;
  o.cut = 93.4f;
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, o);
  EXPECT_NE(text.find("summary,base_peak,0.25,ppm\n"
                      "summary,no_requirement,above_90_percent,\n"
                      "summary,calculated_cut,93.4,percent\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("summary,future_voc"), std::string::npos);
}

// The rows of what the regime's simulations did not measure are left out; the regime is
// unknown, with the simulation that failed and why, and a table that stopped is named.
TEST(DravCsvRows, ARegimeNotKnownAndAStoppedTable) {
  DravOutcome o = Outcome();
  // Only the run with less NOx failed, so the VOC change stays in the file. The NOx change still
  // holds -0.003 and the zone still says VOC-limited; neither may be written as if it had been
  // measured.
  o.regime.failed = RegimeRun::NoxCut;
  // The comma before the x forces quotes around the field, as the row would otherwise gain a
  // column. The text of the stopped table below has no comma and stays unquoted. The leading space
  // of each reason is dropped when it is joined after "failed:".
  o.regime.why = " Integrator failed at T = 60.00 min (step 3.8E-07 min): steps too short, x";
  o.stopped = {true, "the simulation of the VOCT table at a VOC change of -10 percent",
               " Integrator failed at T = 30.00 min (step 1.0E-07 min): steps too short"};
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, o);
  EXPECT_NE(text.find("summary,requirement,56.25,percent\n"
                      "summary,peak_change_voc_cut_10,-0.0150,ppm\n"
                      "summary,regime,unknown,\n"
                      "summary,regime_failure,\"the simulation with 10 percent less NOx at "
                      "base-year conditions failed: Integrator failed at T = 60.00 min (step "
                      "3.8E-07 min): steps too short, x\",\n"
                      "summary,still_rising,1,\n"
                      "summary,night_window,0,\n"
                      "summary,stopped,the simulation of the VOCT table at a VOC change of -10 "
                      "percent failed: Integrator failed at T = 30.00 min (step 1.0E-07 min): "
                      "steps too short,\n"
                      "base_runs,"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("peak_change_nox"), std::string::npos);
}

// The other levers follow the VOC requirement: a requirement with the levels it reaches and its
// peak, or the reason's code with the figures behind it, and the simulations each search made.
TEST(DravCsvRows, TheOtherLevers) {
  DravOutcome o = Outcome();
  o.levers.searched = true;
  // The levels reached are worked out from the base point: half of 0.1 ppm NOx is 0.05, while the
  // VOC stays at 0.8. As the peak rose first, the highest peak and the cut it came at get rows
  // too.
  o.levers.nox = {.end = LeverEnd::Requirement,
                  .cut = 50.0f,
                  .o3 = 0.07f,
                  .uncut = 0.25f,
                  .rosefirst = true,
                  .highest = 0.3f,
                  .highestcut = 20.0f,
                  .made = 9};
  // The reason contains a line break, which would split the CSV row. It is written as a space, and
  // with the space that already follows it the expected text has two before "(step".
  o.levers.equal = {.end = LeverEnd::Failed,
                    .cut = 60.0f,
                    .uncut = 0.26f,
                    .made = 4,
                    .why = " Integrator failed at T = 60.00 min\n (step 3.8E-07 min)"};
  std::string text;
  TextOut out(&text);
  WriteDravRows(out, o);
  EXPECT_NE(text.find("summary,requirement,56.25,percent\n"
                      "summary,nox_requirement,50,percent\n"
                      "summary,nox_requirement_voc,0.8,ppmC\n"
                      "summary,nox_requirement_nox,0.05,ppm\n"
                      "summary,nox_requirement_o3,0.07,ppm\n"
                      "summary,nox_peak_no_cut,0.25,ppm\n"
                      "summary,nox_highest_peak,0.3,ppm\n"
                      "summary,nox_highest_peak_cut,20,percent\n"
                      "summary,nox_simulations,9,\n"
                      "summary,equal_no_requirement,simulation_failed,\n"
                      "summary,equal_peak_no_cut,0.26,ppm\n"
                      "summary,equal_failed_cut,60,percent\n"
                      "summary,equal_failure,Integrator failed at T = 60.00 min  (step 3.8E-07 "
                      "min),\n"
                      "summary,equal_simulations,4,\n"
                      "summary,peak_change_voc_cut_10,"),
            std::string::npos)
      << text;

  // Each reason with the figures it rests on.
  struct Case {
    LeverResult r;
    // The rows expected between the NOx lever's last row and the equal lever's count of
    // simulations. Both neighbours are part of the text searched for, so an extra row in between
    // fails the case.
    std::string rows;
  } cases[] = {
      {{.end = LeverEnd::AlreadyMet, .o3 = 0.065f, .uncut = 0.065f, .made = 1},
       "summary,equal_no_requirement,already_met,\nsummary,equal_peak_no_cut,0.065,ppm\n"},
      {{.end = LeverEnd::RisesFirst, .cut = 100.0f, .o3 = 0.09f, .uncut = 0.2f, .made = 6},
       "summary,equal_no_requirement,rises_first_not_reached,\n"
       "summary,equal_peak_no_cut,0.2,ppm\n"
       "summary,equal_peak_cut_100,0.09,ppm\n"},
      {{.end = LeverEnd::NotReached, .cut = 100.0f, .o3 = 0.09f, .uncut = 0.2f, .made = 6},
       "summary,equal_no_requirement,not_reached_at_100_percent,\n"
       "summary,equal_peak_no_cut,0.2,ppm\n"
       "summary,equal_peak_cut_100,0.09,ppm\n"},
      {{.end = LeverEnd::OutOfTries, .uncut = 0.2f, .low = 41.5f, .high = 42.5f, .made = 14},
       "summary,equal_no_requirement,search_not_met,\nsummary,equal_peak_no_cut,0.2,ppm\nsummary,"
       "equal_cut_above,41.5,percent\n"
       "summary,equal_cut_below,42.5,percent\n"},
  };
  // RisesFirst and NotReached carry the same figures and differ only in their code. OutOfTries
  // gives the bracket instead: the cut sought lies above 41.5 and below 42.5 percent.
  for (const Case& c : cases) {
    o.levers.equal = c.r;
    // The writer keeps pointing at this string, so it is emptied to keep the rows of an earlier
    // case from satisfying the search.
    text.clear();
    WriteDravRows(out, o);
    EXPECT_NE(text.find("summary,nox_simulations,9,\n" + c.rows + "summary,equal_simulations,"),
              std::string::npos)
        << text;
  }
}

}  // namespace
