// The ridge line on grids whose column maxima are known: refined between the grid values,
// held at the grid's edge where a column peaks there, and ended at such a column.

#include "isodraw/ridge_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/iso_text.h"

namespace {

using namespace isodraw;

// A smooth hump along NOx with its top at the fractional grid index top.
float Hump(double top, int ix) {
  double u = (ix - top) / 3.0;
  return static_cast<float>(0.05 + 0.2 * std::exp(-u * u));
}

GridColumn Column(double top) {
  GridColumn c;
  for (int ix = 1; ix <= gridsize; ++ix) c[ix] = Hump(top, ix);
  return c;
}

IsoGrid GridWithTops(const std::vector<double>& tops) {
  std::string text = IsoText{
      "ridge", 2.0f, 0.14f, {"O3"}, [&](int, int iv, int ix) {
        double top = tops.at(iv - 1);
        return top < 0.0 ? 0.04f : Hump(top, ix);  // negative: a flat column
      }}.Text();
  return ParseGridFile(InputLinesOf("RUN.ISO", text));
}

// The spline under tension keeps between the data: its top is found to within a fifth of a
// grid step, where the grid values alone are off by up to half a step.
constexpr double refined = 0.2;

TEST(RidgeLine, ColumnPeakIsRefinedBetweenGridValues) {
  for (double top : {2.5, 4.4, 5.0, 6.75, 9.6}) {
    ColumnPeak p = FindColumnPeak(Column(top));
    EXPECT_FALSE(p.atedge) << top;
    EXPECT_NEAR(p.index, top, refined) << top;
  }
}

TEST(RidgeLine, ColumnPeakAtAnEdgeStaysThere) {
  EXPECT_EQ(FindColumnPeak(Column(13.0)).index, 11.0);
  EXPECT_TRUE(FindColumnPeak(Column(13.0)).atedge);
  EXPECT_EQ(FindColumnPeak(Column(-1.0)).index, 1.0);
  EXPECT_TRUE(FindColumnPeak(Column(-1.0)).atedge);
  GridColumn flat;
  flat.Fill(0.04f);
  EXPECT_TRUE(FindColumnPeak(flat).atedge);
}

TEST(RidgeLine, StretchesEndAtColumnsThatPeakAtAnEdge) {
  // VOC 0 flat (edge at NOx 0), then inside the grid up to VOC 1.0, the top edge at VOC 1.2 and
  // beyond, except two columns that come back inside.
  IsoGrid grid = GridWithTops({-1.0, 2.0, 3.5, 5.0, 6.5, 8.0, 14.0, 15.0, 7.0, 7.5, 12.0});
  RidgeLine ridge = FindRidgeLine(grid, 1);
  ASSERT_EQ(ridge.stretches.size(), 2u);

  const std::vector<DataPoint>& first = ridge.stretches[0];
  ASSERT_EQ(first.size(), 7u);  // the edge point at VOC 0, five inside, the edge at VOC 1.2
  EXPECT_NEAR(first[0].voc, 0.0, 1e-6);
  EXPECT_NEAR(first[0].nox, 0.0, 1e-6);
  for (int k = 1; k <= 5; ++k) {
    double top = 0.5 + 1.5 * k;  // the tops 2.0 ... 8.0 above
    EXPECT_NEAR(first[k].voc, 0.2 * k, 1e-6);
    EXPECT_NEAR(first[k].nox, (top - 1.0) * 0.014, refined * 0.014) << k;
  }
  EXPECT_NEAR(first[6].voc, 1.2, 1e-6);
  EXPECT_NEAR(first[6].nox, 0.14, 1e-6);

  // Columns 9 and 10 again inside: from the edge point of column 8 to that of column 11.
  const std::vector<DataPoint>& second = ridge.stretches[1];
  ASSERT_EQ(second.size(), 4u);
  EXPECT_NEAR(second[0].voc, 1.4, 1e-6);
  EXPECT_NEAR(second[0].nox, 0.14, 1e-6);
  EXPECT_NEAR(second[1].nox, 6.0 * 0.014, refined * 0.014);
  EXPECT_NEAR(second[3].voc, 2.0, 1e-6);
  EXPECT_NEAR(second[3].nox, 0.14, 1e-6);
}

TEST(RidgeLine, NoneWhenEveryColumnPeaksAtAnEdge) {
  IsoGrid grid = GridWithTops(std::vector<double>(11, 12.5));
  EXPECT_TRUE(FindRidgeLine(grid, 1).stretches.empty());
}

TEST(RidgeLine, FollowsTheRatioOfAnOzoneLikeField) {
  // Peak ozone rises with NOx to its top at NOx = VOC / 8 and falls beyond: the ridge of
  // VOC-to-NOx ratio 8, leaving the grid at the top between VOC 1.0 and 1.2.
  std::string text = IsoText{
      "ozone", 2.0f, 0.14f, {"O3"}, [](int, int iv, int ix) {
        double v = (iv - 1) * 0.2;
        double n = (ix - 1) * 0.014;
        return static_cast<float>(v <= 0.0 ? 0.04 : 0.04 + 4.0 * n * std::exp(-8.0 * n / v));
      }}.Text();
  RidgeLine ridge = FindRidgeLine(ParseGridFile(InputLinesOf("RUN.ISO", text)), 1);
  ASSERT_EQ(ridge.stretches.size(), 1u);
  const std::vector<DataPoint>& r = ridge.stretches[0];
  ASSERT_EQ(r.size(), 7u);  // VOC 0 (flat: at the edge) to VOC 1.2 (at the top edge)
  for (std::size_t k = 1; k + 1 < r.size(); ++k) {
    EXPECT_NEAR(r[k].nox, r[k].voc / 8.0, refined * 0.014) << r[k].voc;
  }
  EXPECT_NEAR(r.back().nox, 0.14, 1e-6);
}

}  // namespace
