// The regimes read off a grid whose ozone is known in closed form: the peak N exp(-N / (r V))
// has its ridge (where 10 percent less NOx leaves the peak as it is) on the ray N = 1.0536 r V
// and its equal-cut line (where 10 percent less VOC and less NOx lower it alike) on the ray
// N = 0.4991 r V, so every line and zone the diagram draws can be checked against them.

#include "isodraw/regime_zones.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/iso_text.h"

namespace {

using namespace isodraw;

constexpr double r0 = 0.1;               // ppm of NOx per ppmC of VOC
constexpr double ridgeslope = 0.10536;   // r0 x -ln(0.9) / 0.1
constexpr double equalslope = 0.049907;  // r0 x -ln(0.9) / (1 / 0.9 - 0.9)

double Ozone(double voc, double nox) {
  return 0.04 + (voc > 0.0 ? nox * std::exp(-nox / (r0 * voc)) : 0.0);
}

IsoGrid Grid(float (*peak)(int, int)) {
  std::string text = IsoText{
      "zones", 2.0f, 0.28f, {"O3"}, [&](int, int iv, int ix) {
        return peak(iv, ix);
      }}.Text();
  return ParseGridFile(InputLinesOf("RUN.ISO", text));
}

float AnalyticAt(int iv, int ix) {
  return static_cast<float>(Ozone((iv - 1) * 0.2, (ix - 1) * 0.028));
}

TEST(RegimeZones, TheSurfaceGoesThroughTheGridAndFollowsItBetween) {
  const IsoGrid grid = Grid(AnalyticAt);
  const PeakSurface s = FitPeakSurface(grid, 1);
  for (int iv = 1; iv <= gridsize; ++iv)
    for (int ix = 1; ix <= gridsize; ++ix)
      EXPECT_NEAR(PeakAt(s, (iv - 1) * 0.2, (ix - 1) * 0.028), grid.peak[1][iv][ix], 1e-6);
  for (double voc : {0.5, 0.9, 1.3, 1.7})
    for (double nox : {0.03, 0.07, 0.13, 0.19})
      EXPECT_NEAR(PeakAt(s, voc, nox), Ozone(voc, nox), 0.002) << voc << " " << nox;
}

// The lines lie on their rays to a fifth of the grid's NOx step where the ray is more than a
// step and a half up: below that a grid step holds the whole hump, which the grid cannot
// resolve.
TEST(RegimeZones, TheLinesLieWhereTheCutsSayTheyDo) {
  const RegimeLines lines = FindRegimeLines(FitPeakSurface(Grid(AnalyticAt), 1));
  ASSERT_FALSE(lines.ridge.stretches.empty());
  ASSERT_FALSE(lines.equalcut.stretches.empty());
  int checked = 0;
  for (const ZoneBoundary* b : {&lines.ridge, &lines.equalcut}) {
    const double slope = b == &lines.ridge ? ridgeslope : equalslope;
    for (const auto& stretch : b->stretches)
      for (const DataPoint& p : stretch) {
        if (slope * p.voc < 1.5 * 0.028) continue;
        EXPECT_NEAR(p.nox, slope * p.voc, 0.2 * 0.028) << p.voc;
        ++checked;
      }
  }
  EXPECT_GT(checked, 40);
}

// The zones of the lattice and of a point read as the rays divide the area, and a point near a
// ray is near that boundary.
TEST(RegimeZones, ZonesAndNearnessFollowTheRays) {
  const PeakSurface s = FitPeakSurface(Grid(AnalyticAt), 1);
  const RegimeLines lines = FindRegimeLines(s);
  struct Case {
    double voc, nox;
    RegimeZone zone;
  } cases[] = {
      {1.5, 0.25, RegimeZone::NoxSaturated}, {1.0, 0.16, RegimeZone::NoxSaturated},
      {1.5, 0.11, RegimeZone::VocLimited},   {1.0, 0.077, RegimeZone::VocLimited},
      {1.5, 0.04, RegimeZone::NoxLimited},   {1.0, 0.02, RegimeZone::NoxLimited},
  };
  for (const Case& c : cases) {
    const ZoneReading point = ReadZone(CutChangesAt(s, c.voc, c.nox));
    EXPECT_EQ(point.zone, c.zone) << c.voc << " " << c.nox;
    EXPECT_FALSE(point.near) << c.voc << " " << c.nox;
    const std::optional<ZoneReading> map = ZoneAt(lines.map, c.voc, c.nox);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->zone, c.zone) << c.voc << " " << c.nox;
  }
  EXPECT_EQ(ReadZone(CutChangesAt(s, 1.5, ridgeslope * 1.5)).near, RegimeBoundary::Ridge);
  EXPECT_EQ(ReadZone(CutChangesAt(s, 1.5, equalslope * 1.5)).near, RegimeBoundary::EqualCut);
  EXPECT_FALSE(ZoneAt(lines.map, 2.5, 0.1));
  EXPECT_FALSE(ZoneAt(lines.map, 1.0, 0.0));
}

// Ozone that only NOx makes has neither line; ozone that falls with NOx everywhere is
// NOx-saturated from the first step up, and has neither line either.
TEST(RegimeZones, AGridOfOneRegimeHasNoLines) {
  const auto noxlimited = [](int, int ix) { return 0.04f + 0.014f * ix; };
  const auto saturated = [](int iv, int ix) { return 0.3f + 0.01f * iv - 0.5f * 0.028f * ix; };
  for (float (*peak)(int, int) : {+noxlimited, +saturated}) {
    const RegimeLines lines = FindRegimeLines(FitPeakSurface(Grid(peak), 1));
    EXPECT_TRUE(lines.ridge.stretches.empty());
    EXPECT_TRUE(lines.equalcut.stretches.empty());
  }
}

}  // namespace
