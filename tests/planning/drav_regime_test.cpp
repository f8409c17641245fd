// The measured regime of a base point on ozone surfaces of known shape: the levels simulated,
// and which cut lowers the peak more.

#include "planning/drav_regime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_stop.h"
#include "planning/drav_csv.h"
#include "planning/drav_summary.h"

namespace {

struct Surface {
  float (*ozone)(float voc, float nox);
  std::vector<std::pair<float, float>> simulated;
  BaseYearSimulation Simulation() {
    return [this](float voc, float nox) {
      simulated.emplace_back(voc, nox);
      return DravRun{voc, nox, ozone(voc, nox), 1400.0f, false};
    };
  }
};

// Ozone that VOC limits (NOx titrates it) and ozone that NOx limits.
float VocLimited(float voc, float nox) {
  return 0.3f * voc - 0.5f * nox;
}
float NoxLimited(float voc, float nox) {
  return 0.01f * voc + 2.0f * nox;
}

TEST(DravRegime, TheCutThatLowersThePeakMore) {
  Surface s{VocLimited, {}};
  RegimeMeasure m = MeasureRegime(s.Simulation(), 1.0f, 0.1f, VocLimited(1.0f, 0.1f));
  EXPECT_EQ(m.regime.zone, RegimeZone::NoxSaturated);  // less NOx raises this peak
  EXPECT_FALSE(m.base.has_value());
  ASSERT_EQ(s.simulated.size(), 2u);
  EXPECT_FLOAT_EQ(s.simulated[0].first, 0.9f);
  EXPECT_FLOAT_EQ(s.simulated[0].second, 0.1f);
  EXPECT_FLOAT_EQ(s.simulated[1].first, 1.0f);
  EXPECT_FLOAT_EQ(s.simulated[1].second, 0.09f);
  EXPECT_NEAR(m.regime.voccut, -0.03f, 1e-6f);
  EXPECT_NEAR(m.regime.noxcut, 0.005f, 1e-6f);

  // Without a known peak the base point is simulated first, and the changes are from it.
  Surface n{NoxLimited, {}};
  m = MeasureRegime(n.Simulation(), 1.0f, 0.1f, std::nullopt);
  EXPECT_EQ(m.regime.zone, RegimeZone::NoxLimited);
  ASSERT_TRUE(m.base.has_value());
  EXPECT_EQ(n.simulated.size(), 3u);
  EXPECT_FLOAT_EQ(m.regime.basepeak, NoxLimited(1.0f, 0.1f));
  EXPECT_NEAR(m.regime.noxcut, -0.02f, 1e-6f);
}

// A simulation that stops (the integrator gives up) ends the measure there: the regime is not
// known, the figures measured before it are kept, and the answer of the estimate stands.
TEST(DravRegime, ASimulationThatStopsLeavesTheRegimeUnknownWithItsReason) {
  constexpr const char* kStop =
      " Integrator failed at T = 60.00 min (step 3.8E-07 min): steps too short to advance the "
      "time (KFLAG = -2)";
  struct Case {
    std::optional<float> basepeak;
    int failing;  // the simulation that stops, counted from 1
    RegimeRun failed;
    bool voc, nox;  // the figures measured
  } cases[] = {
      {std::nullopt, 1, RegimeRun::Base, false, false},
      {0.2f, 1, RegimeRun::VocCut, false, false},
      {0.2f, 2, RegimeRun::NoxCut, true, false},
      {std::nullopt, 3, RegimeRun::NoxCut, true, false},
  };
  for (const Case& c : cases) {
    int made = 0;
    const BaseYearSimulation simulate = [&](float voc, float nox) {
      if (++made == c.failing) throw ProgramStop(kStop);
      return DravRun{voc, nox, VocLimited(voc, nox), 1400.0f, false};
    };
    const RegimeMeasure m = MeasureRegime(simulate, 1.0f, 0.1f, c.basepeak);
    EXPECT_EQ(made, c.failing) << "no simulation after the one that stopped";
    EXPECT_FALSE(m.regime.Known());
    EXPECT_EQ(m.regime.failed, c.failed);
    EXPECT_EQ(m.regime.why, kStop);
    EXPECT_EQ(m.regime.Measured(RegimeRun::Base), c.failed != RegimeRun::Base);
    EXPECT_EQ(m.regime.Measured(RegimeRun::VocCut), c.voc);
    EXPECT_EQ(m.regime.Measured(RegimeRun::NoxCut), c.nox);
    if (c.voc) {
      EXPECT_NEAR(m.regime.voccut, VocLimited(0.9f, 0.1f) - m.regime.basepeak, 1e-6f);
    }
  }
}

}  // namespace

namespace {

// The changes carry the digits the integration holds at the base point's peak, EPS x peak.
TEST(RegimeDigits, FollowTheToleranceAtThePeak) {
  struct Case {
    float eps;
    float basepeak;
    int decimals;
  };
  const Case cases[] = {
      {0.003f, 0.12f, 4},  // 3.6E-4: to 1E-4 ppm
      {0.003f, 0.28f, 4},  {0.003f, 0.5f, 3}, {0.003f, 0.03f, 5},
      {0.0001f, 0.12f, 5}, {1.0f, 2.0f, 1},  // no fewer than one decimal
      {0.003f, 0.0f, 7},                     // a peak of nothing: as many as the field shows
      {1.0e-9f, 0.1f, 7},                    // no more than the float holds
  };
  for (const Case& c : cases) {
    BaseRegime r;
    r.eps = c.eps;
    r.basepeak = c.basepeak;
    EXPECT_EQ(RegimeDecimals(r), c.decimals) << c.eps << " " << c.basepeak;
  }
}

TEST(RegimeDigits, ChangesAreRoundedAndZeroHasNoSign) {
  std::array<char, 32> buffer{};
  EXPECT_EQ(std::string(RegimeChangeText(-0.013521999f, 4, 0, buffer)), "-0.0135");
  EXPECT_EQ(std::string(RegimeChangeText(-0.0035588741f, 4, 10, buffer)), "   -0.0036");
  EXPECT_EQ(std::string(RegimeChangeText(0.00304f, 3, 0, buffer)), "0.003");
  EXPECT_EQ(std::string(RegimeChangeText(-0.00004f, 4, 10, buffer)), "    0.0000");
  EXPECT_EQ(std::string(RegimeChangeText(-0.99999f, 3, 10, buffer)), "    -1.000");
}

}  // namespace

namespace {

// The three zones and the two boundaries, as the summary and the CSV name them: the same rule
// as the diagram's (common/regime_zone.h), near a boundary closer than 0.4 percent of the peak.
TEST(RegimeZones, TheSummaryAndTheCsvNameOneZoneOrTheBoundaryNear) {
  struct Case {
    float voccut, noxcut;  // at a peak of 0.25 ppm: near is within 0.001 ppm
    const char* sentence;  // the start of what follows "The base point is "
    const char* csv;       // the CSV's regime row, and its side row when near
  } cases[] = {
      {-0.0135f, -0.0036f, "VOC-limited: less VOC gives a lower peak than less NOx.",
       "summary,regime,VOC-limited,\n"},
      {-0.0033f, -0.0105f, "NOx-limited: less NOx gives a peak no higher than less VOC.",
       "summary,regime,NOx-limited,\n"},
      {0.0025f, -0.0138f, "NOx-limited:", "summary,regime,NOx-limited,\n"},
      {-0.0341f, 0.0249f, "NOx-saturated: a cut in NOx raises the peak there; less VOC lowers",
       "summary,regime,NOx-saturated,\n"},
      {0.002f, 0.0249f, "NOx-saturated: a cut in NOx raises the peak there; less VOC does not",
       "summary,regime,NOx-saturated,\n"},
      {-0.0200f, 0.0009f, "near the ridge line:",
       "summary,regime,near the ridge line,\nsummary,regime_side,NOx-saturated,\n"},
      {-0.0200f, -0.0009f, "near the ridge line:",
       "summary,regime,near the ridge line,\nsummary,regime_side,VOC-limited,\n"},
      {-0.0031f, -0.0034f, "near the equal-cut line:",
       "summary,regime,near the equal-cut line,\nsummary,regime_side,NOx-limited,\n"},
      {-0.0045f, -0.0036f, "near the equal-cut line:",
       "summary,regime,near the equal-cut line,\nsummary,regime_side,VOC-limited,\n"},
      {-0.0047f, -0.0036f, "VOC-limited:", "summary,regime,VOC-limited,\n"},
  };
  for (const Case& c : cases) {
    DravOutcome o;
    o.regime.basepeak = 0.25f;
    o.regime.voccut = c.voccut;
    o.regime.noxcut = c.noxcut;
    ClassifyRegime(o.regime);
    EXPECT_TRUE(RegimeSentence(o.regime).starts_with(c.sentence))
        << c.voccut << " " << c.noxcut << ": " << RegimeSentence(o.regime);
    std::string text;
    TextOut out(&text);
    WriteDravRows(out, o);
    EXPECT_NE(text.find(c.csv), std::string::npos) << c.voccut << " " << c.noxcut << "\n" << text;
    std::string report, console;
    TextOut r(&report), s(&console);
    PrintDravSummary(r, s, o);
    for (std::size_t begin = 0; begin < report.size();) {
      const std::size_t end = std::min(report.find('\n', begin), report.size());
      EXPECT_LE(end - begin, 80u) << report.substr(begin, end - begin);
      begin = end + 1;
    }
  }
}

}  // namespace
