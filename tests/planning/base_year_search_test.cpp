// The base-year search on ozone curves of known shape along the ratio line: convergence, the
// two locations on either side of a maximum, and the ends of a search that cannot succeed.

#include "planning/base_year_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "reader/value_ranges.h"

namespace {

struct Search {
  std::string report_text, console_text;
  TextOut report{&report_text}, console{&console_text};
  std::vector<float> tried;    // VOC of every simulation, in order
  std::vector<float> triedo3;  // ... and its ozone
  std::string stop;
  bool stopped = false;
  BaseYearLocation found{};

  Search(float design, std::int32_t trys, float (*ozone)(float voc), float vocm = 0.0f,
         float noxm = 0.0f) {
    const BaseYearInputs in{design, 8.0f, 1.5f, trys, vocm, noxm, 2.0f, "O3", {"D.INP", 40}};
    PreviousTry previous;
    try {
      found = BaseYearSearch(in,
                             [&](float voc, float nox, float) {
                               EXPECT_FLOAT_EQ(nox, voc / 8.0f);
                               tried.push_back(voc);
                               triedo3.push_back(ozone(voc));
                               return triedo3.back();
                             },
                             previous, {report, console});
    } catch (const ProgramStop& s) {
      stopped = true;
      stop = std::string(s.StopText());
    }
  }
};

// Ozone rising to a maximum of 0.3 ppm at vp ppmC and falling beyond it.
float HumpAt(float v, float vp) {
  return 0.3f * (v / vp) * std::exp(1.0f - v / vp);
}
float Hump(float v) {
  return HumpAt(v, 2.0f);
}
float Hump07(float v) {
  return HumpAt(v, 0.7f);
}
float Hump05(float v) {
  return HumpAt(v, 0.5f);
}
// Rising along the whole line towards 0.3 ppm.
float Rising(float v) {
  return 0.3f * v / (1.0f + v);
}
float Low(float v) {
  return 0.1f * (v / 2.0f) * std::exp(1.0f - v / 2.0f);
}
float Flat(float) {
  return 0.1f;
}
// A step at 0.3 ppmC across the design ozone of 0.1 ppm, which no simulation meets.
float Step(float v) {
  return v < 0.3f ? 0.15f : 0.05f;
}
// Falling along the whole line from 0.1 ppm at no VOC.
float Falling(float v) {
  return 0.1f * std::exp(-v);
}
// Falling as on the example day along the ratio 3, from a maximum far below every VOC a
// search from 1.0 tries when the design ozone is 0.07 ppm.
float FallingFromLow(float v) {
  return 0.0432f * std::pow(v, -0.3f) * (1.0f - std::exp(-v / 0.02f));
}

// A maximum of 0.13 ppm at 0.03 ppmC, below the 0.83 to 1.66 ppmC that three tries from 1.0
// make when the design ozone is 0.1 ppm, which it reaches at 0.00387 and 0.2328 ppmC.
float PeakBelowTheTries(float v) {
  const float l = std::log(v / 0.03f);
  return 0.13f * std::exp(-l * l / 16.0f);
}

TEST(BaseYearSearch, ConvergesOnTheRatioLine) {
  // Hump(1.0) is the design ozone itself: the first try succeeds.
  Search first(Hump(1.0f), 8, Hump);
  ASSERT_FALSE(first.stopped);
  EXPECT_EQ(first.tried, std::vector<float>{1.0f});
  EXPECT_EQ(first.found.voc, 1.0f);
  EXPECT_EQ(first.report_text, "");

  // A set that converges on its last allowed try is a success without any message.
  Search many(0.2f, 10, Hump);
  ASSERT_FALSE(many.stopped) << many.console_text;
  const auto needed = static_cast<std::int32_t>(many.tried.size());
  ASSERT_GT(needed, 1);
  Search exact(0.2f, needed, Hump);
  EXPECT_FALSE(exact.stopped);
  EXPECT_EQ(exact.report_text, "");
  EXPECT_LE(std::fabs(exact.found.o3 - 0.2f) / 0.2f, ozonetolerance);
  EXPECT_FLOAT_EQ(exact.found.nox, exact.found.voc / 8.0f);
}

TEST(BaseYearSearch, TwoLocationsAroundTheMaximum) {
  // Six tries straddle the maximum at 0.7 ppmC without converging: the two locations of
  // 0.26 ppm are interpolated, the one beyond the tried range is dropped, and the second set
  // starts from the other one.
  Search s(0.26f, 6, Hump07);
  EXPECT_NE(s.report_text.find(" COULD NOT FIND   0.2600 OZONE IN   6 TRYS "), std::string::npos)
      << s.report_text;
  EXPECT_NE(s.report_text.find(" THE BASE YEAR OZONE OCCURS AT TWO LOCATIONS "), std::string::npos);
  EXPECT_EQ(s.report_text, s.console_text);
  ASSERT_FALSE(s.stopped) << s.report_text;
  EXPECT_GT(s.tried.size(), 6u);
  EXPECT_LT(s.found.voc, 0.7f);
  EXPECT_LE(std::fabs(s.found.o3 - 0.26f) / 0.26f, ozonetolerance);

  // Both interpolated locations outside the tried range: the search along the whole line
  // finds the design ozone instead of stopping there.
  Search outside(0.2f, 5, Hump05);
  ASSERT_FALSE(outside.stopped) << outside.report_text;
  EXPECT_EQ(outside.console_text.find("OUTSIDE RANGE OF INTERPOLATION."), std::string::npos);
  const std::size_t two = outside.report_text.find(" THE BASE YEAR OZONE OCCURS AT TWO LOCATIONS ");
  const std::size_t line = outside.report_text.find(" THE SEARCH GOES ON ALONG THE WHOLE VOC/NOX");
  EXPECT_LT(two, line) << outside.report_text;
  EXPECT_NE(outside.report_text.find(" WAS FOUND ALONG THE WHOLE VOC/NOX RATIO LINE"),
            std::string::npos);
  EXPECT_LE(std::fabs(outside.found.o3 - 0.2f) / 0.2f, ozonetolerance);
  EXPECT_LT(outside.found.voc, 0.5f);  // the place nearer the measured levels of 0
}

TEST(BaseYearSearch, SearchesThatCannotSucceed) {
  struct Case {
    float design;
    std::int32_t trys;
    float (*ozone)(float);
    const char* why;  // the start of the line after the stop's fixed text
    const char* message;
    bool downwards;  // the ozone does not fall below the lowest VOC tried
  } cases[] = {
      // Rising all along the line: no maximum among the tries.
      {0.35f, 4, Rising,
       "the base-year search for BASE O3=0.35 ppm found no ozone maximum within its 4 tries (EXT "
       "TRYS=4)",
       "  4 Tries could not reach ozone maximum.", false},
      // The highest ozone along the line is below the design value.
      {0.2f, 6, Low,
       "BASE O3=0.2 ppm lies above the highest ozone found along the line of BASE RATI=8, ",
       " THE MAXIMUM CALCULATED OZONE IS ", false},
      // Two tries with the same ozone: no secant step, the search ends all the same.
      {0.2f, 8, Flat,
       "the base-year search for BASE O3=0.2 ppm found no ozone maximum within its 2 tries (EXT "
       "TRYS=8)",
       " COULD NOT FIND ", true},
      {0.35f, 1, Rising,
       "the base-year search for BASE O3=0.35 ppm found no ozone maximum within its 1 try (EXT "
       "TRYS=1)",
       "  1 Tries could not reach ozone maximum.", false},
      // Falling all along the line and never as high as the design value.
      {0.2f, 8, Falling, "BASE O3=0.2 ppm lies above the highest ozone",
       " THE MAXIMUM CALCULATED OZONE IS ", true},
  };
  for (const Case& c : cases) {
    Search s(c.design, c.trys, c.ozone);
    EXPECT_TRUE(s.stopped) << c.message;
    EXPECT_TRUE(
        s.stop.starts_with(std::string("Program Terminated\n Err: D.INP line 40: DRAV: ") + c.why))
        << s.stop;
    const std::size_t at = s.report_text.find(c.message);
    ASSERT_NE(at, std::string::npos) << s.report_text;
    // The sets, then the search along the whole line, which says what it tried and found.
    EXPECT_LE(s.tried.size(), static_cast<std::size_t>(2 * c.trys + linetries));
    const std::size_t line =
        s.report_text.find(" THE SEARCH ALONG THE WHOLE VOC/NOX RATIO LINE MADE ");
    ASSERT_NE(line, std::string::npos) << s.report_text;
    EXPECT_LT(at, line) << s.report_text;
    EXPECT_EQ(s.report_text.find(" WAS FOUND ALONG THE WHOLE"), std::string::npos);
    EXPECT_NE(s.stop.find("; along the whole line "), std::string::npos) << s.stop;
    const float top = *std::max_element(s.triedo3.begin(), s.triedo3.end());
    EXPECT_NE(s.stop.find("reached at most " + ValueText(top) + " ppm, at VOC "), std::string::npos)
        << s.stop;
    // Down towards no VOC, far below the lowest VOC the sets tried, where the ozone rises so.
    if (c.downwards) {
      EXPECT_LT(*std::min_element(s.tried.begin(), s.tried.end()), 0.01f);
    }
    // The maximum shown is never below an ozone that was simulated.
    if (std::string(c.message) == " THE MAXIMUM CALCULATED OZONE IS ") {
      const float shown = std::stof(s.report_text.substr(at + std::string(c.message).size()));
      const float highest = *std::max_element(s.triedo3.begin(), s.triedo3.end());
      EXPECT_GE(shown, highest - 0.0005f) << s.report_text;
    }
  }
}

// A design ozone between two tries of the line that its tries cannot close in on: the report
// says between which VOC it lies.
TEST(BaseYearSearch, WholeLineBracketsWhatItCannotMeet) {
  Search s(0.1f, 8, Step);
  ASSERT_TRUE(s.stopped);
  EXPECT_EQ(s.tried.size(), static_cast<std::size_t>(2 + linetries));
  const std::size_t failed =
      s.report_text.find(" THE SEARCH ALONG THE WHOLE VOC/NOX RATIO LINE MADE  16 MORE TRIES");
  const std::size_t between = s.report_text.find(" THE BASE YEAR OZONE LIES BETWEEN VOC   0.");
  ASSERT_NE(failed, std::string::npos) << s.report_text;
  ASSERT_LT(failed, between) << s.report_text;
  const float below = std::stof(s.report_text.substr(between + 37));
  EXPECT_LT(below, 0.3f);
  EXPECT_GT(below, 0.25f);
}

// Tries that fall from the lowest VOC on, the highest of them above the design ozone: the
// maximum is that try, not the bottom of a parabola through the falling tries, and with no try
// on the rising side the search goes on from the falling side and converges there.
TEST(BaseYearSearch, FallingTriesAboveTheDesignOzone) {
  Search s(0.07f, 6, FallingFromLow);
  EXPECT_NE(s.report_text.find(" COULD NOT FIND   0.0700 OZONE IN   6 TRYS "), std::string::npos)
      << s.report_text;
  EXPECT_EQ(s.report_text.find(" DOES NOT OCCUR "), std::string::npos) << s.report_text;
  ASSERT_FALSE(s.stopped) << s.report_text;
  EXPECT_LE(std::fabs(s.found.o3 - 0.07f) / 0.07f, ozonetolerance);
  EXPECT_GT(s.found.voc, 0.1f);  // beyond the maximum
}

// A design ozone that the secant sets miss, reached only below every VOC they tried: the search
// along the whole line finds it and says where, taking of its two places the one nearer the
// measured levels.
TEST(BaseYearSearch, WholeLineBelowTheTries) {
  struct Case {
    float vocm, noxm, voc;
  } cases[] = {{0.0f, 0.0f, 0.00387f}, {0.25f, 0.03f, 0.2328f}};
  for (const Case& c : cases) {
    Search s(0.1f, 3, PeakBelowTheTries, c.vocm, c.noxm);
    ASSERT_FALSE(s.stopped) << s.report_text;
    EXPECT_EQ(s.report_text, s.console_text);
    const std::size_t failed = s.report_text.find(" COULD NOT FIND   0.1000 OZONE IN   3 TRYS ");
    const std::size_t head = s.report_text.find(
        " THE SEARCH GOES ON ALONG THE WHOLE VOC/NOX RATIO LINE, DOWN TOWARDS NO VOC.");
    const std::size_t found = s.report_text.find(
        " THE BASE YEAR OZONE OF    0.100 PPM WAS FOUND ALONG THE WHOLE VOC/NOX RATIO LINE");
    ASSERT_NE(failed, std::string::npos) << s.report_text;
    EXPECT_LT(failed, head);
    EXPECT_LT(head, found) << s.report_text;
    EXPECT_NE(s.report_text.find(" IT ALSO LIES NEAR VOC "), std::string::npos) << s.report_text;
    EXPECT_EQ(s.report_text.find("DOES NOT OCCUR"), std::string::npos) << s.report_text;
    EXPECT_LE(std::fabs(s.found.o3 - 0.1f) / 0.1f, ozonetolerance);
    EXPECT_NEAR(s.found.voc, c.voc, 0.015f * c.voc) << c.vocm;
    EXPECT_FLOAT_EQ(s.found.nox, s.found.voc / 8.0f);
    EXPECT_LE(s.tried.size(), static_cast<std::size_t>(3 + linetries));
    EXPECT_EQ(s.found.voc, s.tried.back());
  }
}

TEST(FindOzonePeak, LocatesTheMaximumOfSortedTries) {
  struct Case {
    std::vector<float> x, y;
    float X, Y;
    std::int32_t K;
  } cases[] = {
      // Two tries or fewer: the last one.
      {{1.0f, 2.0f}, {0.1f, 0.2f}, 2.0f, 0.2f, 1},
      // Rising to the end: no peak found, the last try.
      {{1.0f, 2.0f, 3.0f, 4.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, 4.0f, 0.4f, 3},
      // A symmetric parabola 0.3 - (x - 2)^2 / 10 sampled at 1, 2, 3: the vertex at 2.
      {{1.0f, 2.0f, 3.0f}, {0.2f, 0.3f, 0.2f}, 2.0f, 0.3f, 1},
      // The vertex beyond 0.999 of the last point of the parabola: that try is the maximum.
      {{1.0f, 2.0f, 3.0f, 3.5f}, {0.1f, 0.2f, 0.3f, 0.29f}, 3.0f, 0.3f, 2},
      // Tries falling from the first on through a parabola that opens upward: its vertex is the
      // lowest ozone, and the highest try is the maximum.
      {{0.18809f, 0.20248f, 0.40496f, 0.80992f, 1.0f, 1.61984f},
       {0.07076f, 0.06903f, 0.05536f, 0.04573f, 0.04321f, 0.03822f},
       0.18809f,
       0.07076f,
       1},
      // Rising tries through a parabola that opens upward, then falling: the highest of the
      // three.
      {{1.0f, 2.0f, 3.0f, 4.0f}, {0.10f, 0.11f, 0.20f, 0.19f}, 3.0f, 0.2f, 2},
  };
  for (const Case& c : cases) {
    OzonePeak p = FindOzonePeak(c.x, c.y);
    EXPECT_NEAR(p.X, c.X, 1e-4f) << c.x.size();
    EXPECT_NEAR(p.Y, c.Y, 1e-5f) << c.x.size();
    EXPECT_EQ(p.K, c.K) << c.x.size();
  }
  // Equal VOC make the parabola degenerate: the result stays finite.
  OzonePeak d = FindOzonePeak(std::vector<float>{1.0f, 1.0f, 1.0f, 2.0f},
                              std::vector<float>{0.1f, 0.3f, 0.2f, 0.1f});
  EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y));
}

}  // namespace
