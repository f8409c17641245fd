// The future-year search on ozone curves of known shape along the future NOx: convergence, the
// tries running out, and a curve that stays above the target at no VOC.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planning/drav_option.h"

namespace {

float Linear(float v) {
  return 0.05f + 0.1f * v;
}
// Above the target of 0.12 ppm even at no VOC.
float AboveAtNoVoc(float v) {
  return 0.15f + 0.1f * v;
}
float Curved(float v) {
  return 0.2f * std::sqrt(v);
}

TEST(FutureYearSearch, EndsAsTheCurveAllows) {
  struct Case {
    const char* name;
    float (*ozone)(float);
    std::int32_t trys;
    bool found, novoc;
  } cases[] = {
      {"linear", Linear, 8, true, false},
      {"curved", Curved, 8, true, false},
      {"out of tries", Curved, 1, false, false},
      {"above at no VOC", AboveAtNoVoc, 8, false, true},
      // Even on its last allowed try the zero VOC says why the search ended.
      {"above at no VOC, last try", AboveAtNoVoc, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> tried, triedo3;
    const FutureSearch f = FutureYearSearch(1.0f, c.trys, 0.12f, [&](float voc) {
      tried.push_back(voc);
      triedo3.push_back(c.ozone(voc));
      return triedo3.back();
    });
    EXPECT_EQ(f.found, c.found);
    EXPECT_EQ(f.novoc, c.novoc);
    // The tries it really made, and the ozone of the last.
    EXPECT_EQ(f.made, static_cast<std::int32_t>(tried.size()));
    EXPECT_LE(f.made, c.trys);
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(f.lasto3, triedo3.back());
    EXPECT_EQ(tried.front(), 0.5f);
    if (c.found) {
      EXPECT_EQ(f.voc, tried.back());
      EXPECT_LE(std::fabs(c.ozone(f.voc) - 0.12f) / 0.12f, 0.002f);
      EXPECT_FALSE(f.falling);
    }
    if (c.novoc) {
      // Its last simulation is the one at no VOC, and its ozone the one reported.
      EXPECT_EQ(tried.back(), 0.0f);
      EXPECT_FLOAT_EQ(f.lasto3, 0.15f);
    }
  }
}

}  // namespace
