// The axes: a VOC and NOx value lands where the axes say it is, and the ticks and their
// decimals are those a reader expects.

#include "isodraw/axis_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace isodraw;

TEST(AxisFrame, MapsDataToTheAxisPositions) {
  PlotFile plot;
  plot.vocaxis = 3.0;
  plot.noxaxis = 0.2;
  PlotFrame f = FrameOf(plot);
  EXPECT_EQ(f.vocmax, 3.0);
  EXPECT_EQ(f.noxmax, 0.2);
  ScreenPoint origin = MapToScreen(f, {0.0, 0.0});
  EXPECT_DOUBLE_EQ(origin.x, f.left);
  EXPECT_DOUBLE_EQ(origin.y, f.top + f.height);
  ScreenPoint corner = MapToScreen(f, {3.0, 0.2});
  EXPECT_DOUBLE_EQ(corner.x, f.left + f.width);
  EXPECT_DOUBLE_EQ(corner.y, f.top);
  ScreenPoint p = MapToScreen(f, {1.5, 0.05});
  EXPECT_DOUBLE_EQ(p.x, f.left + f.width / 2.0);
  EXPECT_DOUBLE_EQ(p.y, f.top + 0.75 * f.height);
  DataPoint back = MapToData(f, p);
  EXPECT_NEAR(back.voc, 1.5, 1e-12);
  EXPECT_NEAR(back.nox, 0.05, 1e-12);
}

TEST(AxisFrame, OptionsOverrideTheHeaderMaxima) {
  PlotFile plot;
  plot.vocaxis = 3.0;
  plot.noxaxis = 0.2;
  plot.options.xmax = 2.0;
  PlotFrame f = FrameOf(plot);
  EXPECT_EQ(f.vocmax, 2.0);
  EXPECT_EQ(f.noxmax, 0.2);
  plot.options.ymax = 0.14;
  EXPECT_EQ(FrameOf(plot).noxmax, 0.14);
  EXPECT_DOUBLE_EQ(MapToScreen(FrameOf(plot), {2.0, 0.14}).x, f.left + f.width);
}

// With the grid known, the axes end where the grid ends, not at the header's raised maxima (a
// 2.0 x 0.30 grid would get 3.0 x 0.40, a third of the plot empty); the options still rule.
TEST(AxisFrame, TheGridsScalesEndTheAxesUnlessTheOptionsSetThem) {
  PlotFile plot;
  plot.vocaxis = 3.0;
  plot.noxaxis = 0.4;
  const DataPoint scales{2.0, 0.3};
  PlotFrame f = FrameOf(plot, scales);
  EXPECT_EQ(f.vocmax, 2.0);
  EXPECT_EQ(f.noxmax, 0.3);
  plot.options.ymax = 0.25;
  f = FrameOf(plot, scales);
  EXPECT_EQ(f.vocmax, 2.0);
  EXPECT_EQ(f.noxmax, 0.25);
  EXPECT_EQ(FrameOf(plot).vocmax, 3.0);
}

TEST(AxisFrame, Ticks) {
  struct Case {
    double max;
    int count;
    std::vector<double> ticks;
    int decimals;
  };
  const Case cases[] = {
      {3.0, 0, {0, 0.5, 1, 1.5, 2, 2.5, 3}, 1},
      {0.2, 0, {0, .02, .04, .06, .08, .1, .12, .14, .16, .18, .2}, 2},
      {0.14, 0, {0, .02, .04, .06, .08, .1, .12, .14}, 2},
      {13.0, 0, {0, 2, 4, 6, 8, 10, 12}, 0},
      {2.0, 4, {0, 0.5, 1, 1.5, 2}, 1},
      {0.14, 7, {0, .02, .04, .06, .08, .1, .12, .14}, 2},
      {0.2, 8, {0, .025, .05, .075, .1, .125, .15, .175, .2}, 3},
      {1.0, 3, {0, 1.0 / 3, 2.0 / 3, 1}, 4},  // no exact decimals: the most shown
  };
  for (const Case& c : cases) {
    std::vector<double> t = AxisTicks(c.max, c.count);
    ASSERT_EQ(t.size(), c.ticks.size()) << c.max << " " << c.count;
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-12 * c.max);
    EXPECT_EQ(TickDecimals(t), c.decimals) << c.max << " " << c.count;
  }
}

}  // namespace
