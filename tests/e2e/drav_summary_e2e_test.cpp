// The summary that ends a DRAV option, on the example's design day with the built tavro: its
// figures against check runs of CALC at the levels it states, the target of EXT/TARG with an
// 8-hour window, the endings without a requirement, the warnings of peaks still rising at the
// end and of peaks averaged into the night, and the state the option leaves for the options
// after it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/drav_files.h"
#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

constexpr const char* kExampleDrav =
    "DRAV/BASE/O3=0.25, RATI=8.0, CO=1.5;\n"
    "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;<\n";
// The future year of the example as BOUN TRAN gives it to a CALC.
constexpr const char* kFutureTran = "BOUN; TRAN=O3SU=0.05, O3AL=0.06, VOCA=0.04, NOXA=0.0015;<\n";

std::string Level(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

std::string Calc(float voc, float nox) {
  return "CALC; VOC=" + Level(voc) + "; NOX=" + Level(nox) + "; CO=1.5;<\n";
}

// The summary in a report or on the screen: from its heading to the end time or the stop.
std::string SummaryOf(const std::string& text) {
  const std::size_t at = text.find(" SUMMARY OF THE CONTROL ESTIMATE\n");
  if (at == std::string::npos) return "";
  std::string block = text.substr(at, text.find("End time = ", at) - at);
  block.erase(block.find_last_not_of(" \n") + 1);
  return block + "\n";
}

// A line of the summary's levels: the label, the value in columns 51 to 60, the unit.
std::string SummaryLine(std::string label, float value, const char* unit) {
  char field[32];
  std::snprintf(field, sizeof field, "%10.5f ", static_cast<double>(value));
  label.resize(50, ' ');
  return label + field + unit + "\n";
}

// The levels the summary states, simulated again by CALC: the base point gives the design ozone
// and the future point the target, each within the tolerance of its search (0.2 percent, plus
// the rounding of the four decimals CALC prints); the cuts at the base point give the changes
// the regime rests on. With PRINT TAV=8 before it the DRAV works on 8-hour averages.
TEST(DravSummary, FiguresAgreeWithCheckRuns) {
  struct Case {
    const char* name;
    std::string before;  // options before the DRAV
    std::string drav;
    float design, target;
    int hours;
  } cases[] = {
      {"example", "", kExampleDrav, 0.25f, 0.12f, 1},
      {"8-hour", "CALC; PRINT=TAV=8;<\n",
       "DRAV/BASE/O3=0.15, RATI=8.0, CO=1.5;\n"
       "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;\n"
       "     EXT/TARG=0.080;<\n",
       0.15f, 0.08f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteDravScenario("D", c.before + c.drav);
    ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, 0) << r.console;
    const auto v = CsvValues("D-drav.csv");
    EXPECT_FLOAT_EQ(Value(v, "summary,design_o3"), c.design);
    EXPECT_FLOAT_EQ(Value(v, "summary,target"), c.target);
    EXPECT_EQ(Value(v, "summary,window"), static_cast<float>(c.hours));
    const float voc = Value(v, "summary,base_voc");
    const float nox = Value(v, "summary,base_nox");
    EXPECT_NEAR(voc / nox, 8.0f, 1e-4f);
    const float futurevoc = Value(v, "summary,future_voc");
    const float futurenox = Value(v, "summary,future_nox");
    EXPECT_FLOAT_EQ(futurenox, nox * 0.8f);
    EXPECT_NEAR(Value(v, "summary,requirement"), (voc - futurevoc) * 100.0f / voc, 1e-3f);

    // The summary as printed says the same, in the report and on the screen.
    const std::string report = TempDir::Read("D.OUT");
    const std::string summary = SummaryOf(report);
    ASSERT_FALSE(summary.empty()) << report;
    EXPECT_EQ(summary, SummaryOf(r.console));
    const std::string h = std::to_string(c.hours);
    EXPECT_NE(summary.find(" Target ozone of the future year, " + h + "-hour average"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(SummaryLine(" Base-year VOC", voc, "ppmC")), std::string::npos);
    EXPECT_NE(
        summary.find(SummaryLine(" Future-year VOC that meets the target", futurevoc, "ppmC")),
        std::string::npos);

    const std::string before = c.before;
    WriteDravScenario("C", before + Calc(voc, nox) + Calc(0.9f * voc, nox) + Calc(voc, 0.9f * nox) +
                               kFutureTran + Calc(futurevoc, futurenox));
    ASSERT_EQ(Tavro("C").status, 0);
    const std::vector<float> peaks = CalcPeaks(TempDir::Read("C.OUT"));
    // A CALC that only sets the window has no results of its own.
    ASSERT_EQ(peaks.size(), 4u);
    const std::size_t k = peaks.size() - 4;
    EXPECT_NEAR(peaks[k], c.design, 0.002f * c.design + 5e-5f);
    EXPECT_NEAR(peaks[k + 1] - peaks[k], Value(v, "summary,peak_change_voc_cut_10"), 2e-4f);
    EXPECT_NEAR(peaks[k + 2] - peaks[k], Value(v, "summary,peak_change_nox_cut_10"), 2e-4f);
    EXPECT_NEAR(peaks[k + 3], c.target, 0.002f * c.target + 5e-5f);
  }
}

// The default target, given or not, changes nothing: the 0.12 of the texts is the target.
TEST(DravSummary, TargetOfTheDefaultIsNoChange) {
  std::string outputs[2];
  const std::string dravs[] = {kExampleDrav,
                               "DRAV/BASE/O3=0.25, RATI=8.0, CO=1.5;\n"
                               "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;\n"
                               "     EXT/TARG=0.12;<\n"};
  for (int k = 0; k < 2; ++k) {
    TempDir dir;
    WriteDravScenario("D", dravs[k]);
    ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, 0) << r.console;
    outputs[k] = WithoutClock(TempDir::Read("D.OUT") + r.console) + TempDir::Read("D-drav.csv");
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_NE(outputs[0].find(" VOC Control Requirement is  58.1 Percent"), std::string::npos);

  // Another target is used by the search and named by the texts that named 0.12.
  TempDir dir;
  WriteDravScenario("D",
                    "DRAV/BASE/O3=0.25, VOC=0.83, NOX=0.104, CO=1.5; EXT/TARG=0.075, TRYS=2;<\n");
  ProgramResult r = Tavro("D");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find(" COULD NOT FIND   0.0750 OZONE IN   2 TRYS "), std::string::npos)
      << r.console;
  EXPECT_NE(
      SummaryOf(r.console).find(" Target ozone of the future year, 1-hour average      0.0750"),
      std::string::npos);
}

// The model after a DRAV is the one its own simulations left: a CALC without levels reports the
// running average of the DRAV's last printed simulation, not of the simulations that measured
// the regime, and a CALC with levels reports exactly what it reports without the DRAV before it.
TEST(DravSummary, LaterOptionsSeeTheStateOfTheDravsOwnSimulations) {
  TempDir dir;
  const std::string calc = "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n";
  WriteDravScenario("D", std::string(kExampleDrav) + "CALC; PRINT=TIN=60;<\n" + calc);
  ASSERT_EQ(Tavro("--csv D").status, 0);
  WriteDravScenario("A", calc);
  ASSERT_EQ(Tavro("A").status, 0);
  const std::string report = TempDir::Read("D.OUT");
  const std::string alone = TempDir::Read("A.OUT");

  const auto v = CsvValues("D-drav.csv");
  char last[16];
  std::snprintf(last, sizeof last, "%.4f", static_cast<double>(Value(v, "future_runs,run_4_o3")));
  const std::vector<float> peaks = CalcPeaks(report);
  ASSERT_EQ(peaks.size(), 2u) << report;
  EXPECT_FLOAT_EQ(peaks[0], std::stof(last));

  const std::size_t second = report.rfind("SINGLE TRAJECTORY CALCULATION");
  const std::size_t first = alone.find("SINGLE TRAJECTORY CALCULATION");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  const auto tail = [](const std::string& t, std::size_t at) {
    return t.substr(at, t.rfind(" End time = ") - at);
  };
  EXPECT_EQ(tail(report, second), tail(alone, first));
}

// Without a requirement the summary still states what is known and says why there is none; the
// CSV then has no future VOC and no requirement, and a stop keeps its text as the last line.
TEST(DravSummary, EndingsWithoutARequirement) {
  struct Case {
    const char* name;
    std::string options;
    std::string reason;
    int status;
  } cases[] = {
      {"VOCL", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; EXT/VOCL=-30,VOCT;<\n",
       " Future-year VOC of the VOCL simulation              0.84000 ppmC\n"
       " Peak ozone of the VOCL simulation",
       0},
      {"tables", "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; FUTURE/DELN=-50; EXT/NOXT,COTA;<\n",
       " No VOC control requirement: EXT/VOCT, NOXT or COTA asked for tables of\n", 0},
      {"above 90 percent", "DRAV/BASE/O3=0.25,RATI=8; FUTURE/VOCA=0.45;<\n",
       " Calculated reduction of VOC                           95.55 Percent\n"
       " No VOC control requirement is given: a reduction of more than 90 percent\n",
       0},
      {"tries", "DRAV/BASE/O3=0.25,VOC=0.83,NOX=0.104,CO=1.5; FUTURE/DELN=-20; EXT/TRYS=2;<\n",
       " No VOC control requirement: the future-year search did not reach the\n"
       " target in  2 simulations (EXT/TRYS).\n",
       1},
      {"no VOC",
       "CALC; PRINT=TAV=8;<\nDRAV/BASE/O3=0.10, RATI=8.0, CO=1.5; FUTURE/DELN=-20, O3S=0.05;\n"
       "     EXT/TARG=0.07;<\n",
       " No VOC control requirement: with no VOC at all the future-year peak ozone is\n", 1},
      {"falling", "DRAV/BASE/O3=0.25,VOC=5,NOX=0.1;<\n",
       " only\n where more VOC gives less ozone: there a cut in VOC would raise the ozone.\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteDravScenario("D", c.options);
    ProgramResult r = Tavro("--csv D");
    EXPECT_EQ(r.status, c.status) << r.console;
    for (const std::string& text : {TempDir::Read("D.OUT"), r.console}) {
      const std::string summary = SummaryOf(text);
      EXPECT_NE(summary.find(c.reason), std::string::npos) << summary;
      EXPECT_NE(summary.find(" The base point is "), std::string::npos) << summary;
      EXPECT_EQ(summary.find("\n VOC control requirement   "), std::string::npos) << summary;
    }
    // A stop's text stays the last line, after the summary.
    if (c.status == 1) {
      EXPECT_NE(SummaryOf(r.console).find("\n" + LastLine(r.console) + "\n"), std::string::npos);
    }
    const auto v = CsvValues("D-drav.csv");
    EXPECT_EQ(v.count("summary,future_voc"), 0u);
    EXPECT_EQ(v.count("summary,requirement"), 0u);
    EXPECT_EQ(v.count("summary,regime"), 1u);
  }
}

// The end time decides whether a peak was passed: the example's peaks still rise at 18:00 and
// the summary says so; run to 20:00, as the example is, they are passed, and the warning is
// gone.
TEST(DravSummary, PeaksStillRisingAreNamed) {
  for (const char* end : {"1800", "2000"}) {
    SCOPED_TRACE(end);
    TempDir dir;
    WriteDravScenario("D", kExampleDrav);
    std::string text = TempDir::Read("D.INP");
    text.replace(text.find("TIME=800, 2000<"), 15, std::string("TIME=800, ") + end + "<");
    TempDir::Write("D.INP", text);
    ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, 0) << r.console;
    const bool rising = std::string(end) == "1800";
    const std::string summary = SummaryOf(r.console);
    EXPECT_EQ(summary.find(" NOT MAX: the peak ozone at the base point and at the future point\n"
                           " was still rising when the run ended, so the answer depends on the end "
                           "time.\n"
                           " Try a later end time (TIME) to see whether it holds.\n") !=
                  std::string::npos,
              rising)
        << summary;
    const auto v = CsvValues("D-drav.csv");
    EXPECT_EQ(v.at("summary,still_rising"), rising ? "1" : "0");
    EXPECT_EQ(v.at("base_runs,run_1_time"), rising ? "NOT MAX" : "18:54");
  }
}

// The example's day with an 8-hour target: its peaks still rise at every end time, and the
// answer moves with it. Up to 21:00 the window ends within the hour after sunset (20:03); at
// 22:00 it reaches into the night, and the summary, on the screen and in the report, and the
// CSV file say so. The 1-hour example, whose peaks pass at about 18:54, is not warned at 22:00.
TEST(DravSummary, WindowsThatReachIntoTheNightAreNamed) {
  const std::string eighthour =
      "CALC; PRINT=TAV=8;<\n"
      "DRAV/BASE/O3=0.15, RATI=8.0, CO=1.5;\n"
      "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;\n"
      "     EXT/TARG=0.080;<\n";
  const std::string night =
      " \n AFTER SUNSET: a peak ozone the answer uses was averaged into the night,\n"
      " more than an hour after sunset at 20:03, so the result depends on the end\n"
      " time (TIME), and a later end time does not show whether it holds.\n"
      " 8-hour window of the peak at the base point      14:00 to 22:00\n";
  const struct {
    const char* end;
    std::string options;
    int status;
    const char* answer;
    bool warned;
  } cases[] = {
      {"2200", kExampleDrav, 0, " VOC control requirement                                58.1",
       false},
      {"2000", eighthour, 0, " VOC control requirement                                83.7", false},
      {"2100", eighthour, 0, " Calculated reduction of VOC                           94.06", false},
      {"2200", eighthour, 1, " No VOC control requirement: with no VOC at all", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.end) + (c.options == eighthour ? " 8-hour" : " 1-hour"));
    TempDir dir;
    WriteDravScenario("D", c.options);
    std::string text = TempDir::Read("D.INP");
    text.replace(text.find("TIME=800, 2000<"), 15, std::string("TIME=800, ") + c.end + "<");
    TempDir::Write("D.INP", text);
    ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, c.status) << r.console;
    for (const std::string& out : {TempDir::Read("D.OUT"), r.console}) {
      const std::string summary = SummaryOf(out);
      EXPECT_NE(summary.find(c.answer), std::string::npos) << summary;
      EXPECT_EQ(summary.find(night) != std::string::npos, c.warned) << summary;
      EXPECT_EQ(summary.find("AFTER SUNSET") != std::string::npos, c.warned) << summary;
    }
    const auto v = CsvValues("D-drav.csv");
    EXPECT_EQ(v.at("summary,night_window"), c.warned ? "1" : "0");
    if (c.warned) {
      EXPECT_EQ(v.at("summary,sunset"), "20:03");
      EXPECT_EQ(v.at("summary,base_window_start"), "14:00");
      EXPECT_EQ(v.at("summary,base_window_end"), "22:00");
      EXPECT_EQ(v.count("summary,future_window_end"), 0u);
    } else {
      EXPECT_EQ(v.count("summary,sunset"), 0u);
    }
  }
}

// A CALC on the same day says it on its result line, on the screen and in the report.
TEST(DravSummary, ACalcWhoseWindowReachesIntoTheNight) {
  for (const char* end : {"2100", "2200"}) {
    SCOPED_TRACE(end);
    TempDir dir;
    WriteDravScenario("C", "CALC; VOC=0.8; NOX=0.1; CO=1.5; PRINT=TAV=8;<\n");
    std::string text = TempDir::Read("C.INP");
    text.replace(text.find("TIME=800, 2000<"), 15, std::string("TIME=800, ") + end + "<");
    TempDir::Write("C.INP", text);
    ProgramResult r = Tavro("C");
    ASSERT_EQ(r.status, 0) << r.console;
    const bool night = std::string(end) == "2200";
    for (const std::string& out : {TempDir::Read("C.OUT"), r.console}) {
      EXPECT_EQ(
          out.find(" hour average was 0.2345 ppm.\n"
                   " AFTER SUNSET: the 8-hour window of O3 (14:00 to 22:00) ends more than\n"
                   " an hour after sunset at 20:03: its peak depends on the end time (TIME).\n") !=
              std::string::npos,
          night)
          << out;
      EXPECT_EQ(out.find("AFTER SUNSET") != std::string::npos, night);
    }
  }
}

}  // namespace
