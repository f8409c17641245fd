// The NOx and equal-percent requirements of a control estimate with the built tavro: the levels
// each states, simulated again by CALC at the future year's conditions, give the target; the
// summary says the same as the CSV file; and a NOx cut that first raises the peak does so in a
// CALC at the cut it names.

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

std::string Fixed(float v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
  return text;
}

std::string Calc(float voc, float nox, const std::string& co) {
  char text[96];
  std::snprintf(text, sizeof text, "CALC; VOC=%.9g; NOX=%.9g; CO=%s;<\n", static_cast<double>(voc),
                static_cast<double>(nox), co.c_str());
  return text;
}

// The summary's line of a figure: the label, the value ending in column 60, the unit.
std::string SummaryLine(std::string label, const std::string& value, const char* unit) {
  label.resize(60 - value.size(), ' ');
  return label + value + " " + unit + "\n";
}

TEST(DravLevers, FiguresAgreeWithCheckRuns) {
  struct Case {
    const char* name;
    std::string drav;
    std::string future;  // the future year's transported air as a CALC is given it
    std::string co;
    bool rosefirst;  // a NOx cut raises the peak first
  } cases[] = {
      {"example (VOC-limited)",
       "DRAV/BASE/O3=0.25, RATI=8.0, CO=1.5;\n"
       "     FUTURE/DELN=-20, O3A=0.06, VOCA=0.04, NOXA=0.0015, O3S=0.05;<\n",
       "BOUN; TRAN=O3SU=0.05, O3AL=0.06, VOCA=0.04, NOXA=0.0015;<\n", "1.5", false},
      {"NOx-limited", "DRAV/BASE/O3=0.20, RATI=20.0, CO=1.5;<\n", "", "1.5", false},
      {"NOx-saturated", "DRAV/BASE/O3=0.20, RATI=6.0, CO=1.0;<\n", "", "1.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteDravScenario("D", c.drav);
    const ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, 0) << r.console;
    const auto v = CsvValues("D-drav.csv");
    const float target = Value(v, "summary,target");
    const float basevoc = Value(v, "summary,base_voc");
    const float basenox = Value(v, "summary,base_nox");
    const float noxcut = Value(v, "summary,nox_requirement");
    const float equalcut = Value(v, "summary,equal_requirement");
    EXPECT_EQ(Value(v, "summary,nox_requirement_voc"), basevoc);
    EXPECT_NEAR(Value(v, "summary,nox_requirement_nox"), basenox * (1.0f - noxcut / 100.0f), 1e-7f);
    EXPECT_NEAR(Value(v, "summary,equal_requirement_voc"), basevoc * (1.0f - equalcut / 100.0f),
                1e-6f);
    EXPECT_NEAR(Value(v, "summary,equal_requirement_nox"), basenox * (1.0f - equalcut / 100.0f),
                1e-7f);
    EXPECT_EQ(v.count("summary,nox_highest_peak") == 1, c.rosefirst);

    // The summary gives the figures the file has, in the report and on the screen.
    for (const std::string& text : {TempDir::Read("D.OUT"), r.console}) {
      EXPECT_NE(text.find(SummaryLine(" NOx control requirement", Fixed(noxcut, 1), "Percent")),
                std::string::npos)
          << text;
      EXPECT_NE(text.find(SummaryLine(" Equal-percent control requirement", Fixed(equalcut, 1),
                                      "Percent")),
                std::string::npos);
      EXPECT_NE(text.find(SummaryLine(" NOx of the NOx cut that meets the target",
                                      Fixed(Value(v, "summary,nox_requirement_nox"), 5), "ppm")),
                std::string::npos);
      EXPECT_NE(text.find(SummaryLine(" VOC of the equal cut that meets the target",
                                      Fixed(Value(v, "summary,equal_requirement_voc"), 5), "ppmC")),
                std::string::npos);
    }

    // The levels as the summary prints them.
    const auto printed = [&v](const std::string& key) {
      return std::stof(Fixed(Value(v, "summary," + key), 5));
    };
    std::string calcs =
        c.future + Calc(printed("nox_requirement_voc"), printed("nox_requirement_nox"), c.co) +
        Calc(printed("equal_requirement_voc"), printed("equal_requirement_nox"), c.co) +
        Calc(basevoc, basenox, c.co);
    if (c.rosefirst) {
      const float cut = Value(v, "summary,nox_highest_peak_cut");
      calcs += Calc(basevoc, basenox * (1.0f - cut / 100.0f), c.co);
    }
    WriteDravScenario("C", calcs);
    ASSERT_EQ(Tavro("C").status, 0);
    const std::vector<float> peaks = CalcPeaks(TempDir::Read("C.OUT"));
    ASSERT_EQ(peaks.size(), c.rosefirst ? 4u : 3u);
    // The target within the searches' tolerance, plus the rounding of the four decimals CALC
    // prints; the peaks the file gives for the other cuts within the same margin (two
    // simulations of the same levels after different ones agree within the integration's
    // tolerance, not to the last digit).
    const auto margin = [](float o3) { return 0.002f * o3 + 5e-5f; };
    EXPECT_NEAR(peaks[0], target, margin(target));
    EXPECT_NEAR(peaks[1], target, margin(target));
    EXPECT_NEAR(peaks[2], Value(v, "summary,nox_peak_no_cut"), margin(peaks[2]));
    if (c.rosefirst) {
      EXPECT_NEAR(peaks[3], Value(v, "summary,nox_highest_peak"), margin(peaks[3]));
      EXPECT_GT(peaks[3], peaks[2] + margin(peaks[2]));
    }
  }
}

// VOCL and the tables ask for their simulations instead of the search for the target: no other
// lever is searched, and the summary and the file say nothing of them.
TEST(DravLevers, NotSearchedWithoutTheSearchForTheTarget) {
  for (const char* drav : {"DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; EXT/VOCL=-30;<\n",
                           "DRAV/BASE/O3=0.2,VOC=1.2,NOX=0.1; EXT/NOXT;<\n"}) {
    SCOPED_TRACE(drav);
    TempDir dir;
    WriteDravScenario("D", drav);
    const ProgramResult r = Tavro("--csv D");
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.console.find("NOx control requirement"), std::string::npos);
    EXPECT_EQ(r.console.find("qual-percent control requirement"), std::string::npos);
    const std::string csv = TempDir::Read("D-drav.csv");
    EXPECT_EQ(csv.find("summary,nox_"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("summary,equal_"), std::string::npos) << csv;
  }
}

}  // namespace
