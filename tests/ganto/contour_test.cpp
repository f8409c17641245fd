#include "ganto/contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ganto/plot_output.h"
#include "iso_fixture.h"

namespace {

struct Traced {
  float x, y;
  int pen;
};

// Keeps what the tracer emits, one list of points per isopleth.
class Recorder final : public IsoplethSink {
 public:
  void Point(float x, float y, int pen, float level) override {
    if (pen == penstart) lines.emplace_back();
    ASSERT_FALSE(lines.empty()) << "a point before the start of a line";
    lines.back().push_back({x, y, pen});
    levels.push_back(level);
  }
  std::vector<std::vector<Traced>> lines;
  std::vector<float> levels;
};

// The independent contour: on every grid edge with one end below the level and the other at
// or above it, the crossing by linear interpolation between the two ends.
struct Crossing {
  float x, y;
  bool zero;  // an end of the edge is 0: no point is placed there
};

std::vector<Crossing> LinearCrossings(const Contour& c, float level) {
  std::vector<Crossing> out;
  auto edge = [&](int i1, int j1, int i2, int j2) {
    float a = c.z[i1][j1], b = c.z[i2][j2];
    if ((a < level) == (b < level)) return;
    float f = (level - a) / (b - a);
    out.push_back({static_cast<float>(i1) + f * static_cast<float>(i2 - i1),
                   static_cast<float>(j1) + f * static_cast<float>(j2 - j1),
                   a == 0.0f || b == 0.0f});
  };
  for (int i = 1; i <= gridsize; ++i) {
    for (int j = 1; j <= gridsize; ++j) {
      if (i < gridsize) edge(i, j, i + 1, j);
      if (j < gridsize) edge(i, j, i, j + 1);
    }
  }
  return out;
}

void SetGrid(Contour& c, const IsoField& f) {
  for (int i = 1; i <= gridsize; ++i) {
    for (int j = 1; j <= gridsize; ++j) c.z[i][j] = f(i, j);
  }
}

float Distance(float x1, float y1, float x2, float y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

// Every placed point lies on a grid line, within tolerance of the linear crossing of its edge;
// every crossing whose ends are not 0 carries a placed point.
void ExpectOnContour(const Contour& c, float level, const Recorder& rec, float tolerance) {
  std::vector<Crossing> crossings = LinearCrossings(c, level);
  for (const auto& line : rec.lines) {
    for (const Traced& p : line) {
      if (p.pen == penbreak) continue;
      EXPECT_TRUE(p.x == std::round(p.x) || p.y == std::round(p.y)) << p.x << " " << p.y;
      float best = 1e9f;
      for (const Crossing& x : crossings) {
        if (!x.zero) best = std::min(best, Distance(p.x, p.y, x.x, x.y));
      }
      EXPECT_LE(best, tolerance) << "level " << level << " point " << p.x << " " << p.y;
    }
  }
  for (const Crossing& x : crossings) {
    if (x.zero) continue;
    float best = 1e9f;
    for (const auto& line : rec.lines) {
      for (const Traced& p : line) {
        if (p.pen != penbreak) best = std::min(best, Distance(p.x, p.y, x.x, x.y));
      }
    }
    EXPECT_LE(best, tolerance) << "level " << level << " crossing " << x.x << " " << x.y;
  }
}

float Peak(int i, int j) {
  return 0.3f * std::exp(-((i - 6.0f) * (i - 6.0f) + (j - 5.0f) * (j - 5.0f)) / 10.0f) + 0.02f;
}

TEST(TraceLevel, MonotoneFieldGivesOpenIsoplethsFromBottomToTop) {
  Contour c;
  SetGrid(c, [](int i, int j) {
    return 0.02f * static_cast<float>(i) + 0.001f * static_cast<float>(j);
  });
  // Levels whose isopleths stay between two columns and meet no grid value.
  for (float level : {0.056f, 0.116f, 0.156f, 0.196f}) {
    Recorder rec;
    TraceLevel(c, level, rec);
    ASSERT_EQ(rec.lines.size(), 1u) << level;
    const auto& line = rec.lines[0];
    EXPECT_EQ(line.front().pen, penstart);
    EXPECT_FLOAT_EQ(line.front().y, 1.0f);
    EXPECT_EQ(line.back().pen, penend);
    EXPECT_FLOAT_EQ(line.back().y, 11.0f);
    // One crossing on each row, from the bottom up, and the last one once more as the end.
    ASSERT_EQ(line.size(), 12u);
    for (int j = 1; j <= gridsize; ++j) EXPECT_FLOAT_EQ(line[j - 1].y, static_cast<float>(j));
    ExpectOnContour(c, level, rec, 0.01f);
  }
}

TEST(TraceLevel, StartsOnEachEdgeInTheDirectionOfItsRule) {
  // A ridge along the diagonal from the bottom-left to the top-right corner: each level cuts
  // the grid in two open isopleths, one ending on each pair of edges.
  Contour c;
  SetGrid(c, [](int i, int j) {
    return 1.0f - 0.08f * std::fabs(static_cast<float>(i - j)) + 0.001f * i;
  });
  Recorder rec;
  TraceLevel(c, 0.7f, rec);
  ASSERT_EQ(rec.lines.size(), 2u);
  for (const auto& line : rec.lines) {
    const Traced& a = line.front();
    const Traced& b = line.back();
    bool onedge = [&](const Traced& p) {
      return p.x == 1.0f || p.x == 11.0f || p.y == 1.0f || p.y == 11.0f;
    }(a);
    EXPECT_TRUE(onedge);
    EXPECT_TRUE(b.x == 1.0f || b.x == 11.0f || b.y == 1.0f || b.y == 11.0f);
  }
  ExpectOnContour(c, 0.7f, rec, 0.02f);
}

TEST(TraceLevel, InteriorPeakIsOneClosedIsoplethTracedOnce) {
  Contour c;
  SetGrid(c, Peak);
  for (float level : {0.1f, 0.2f, 0.3f}) {
    Recorder rec;
    TraceLevel(c, level, rec);
    ASSERT_EQ(rec.lines.size(), 1u) << level;
    const auto& line = rec.lines[0];
    // It ends exactly on the point it started from, so that it is drawn closed.
    EXPECT_EQ(line.front().x, line.back().x);
    EXPECT_EQ(line.front().y, line.back().y);
    ExpectOnContour(c, level, rec, 0.05f);
    // Each crossing once, the start twice (placed again when the trace returns) and the end
    // point repeated.
    EXPECT_EQ(line.size(), LinearCrossings(c, level).size() + 2) << level;
  }
}

TEST(TraceLevel, SaddleBelowTheLevelKeepsDiagonalPeaksApart) {
  struct Case {
    float high;
    std::size_t lines;
  } cases[] = {{0.8f, 2u}, {1.0f, 1u}};  // corner means 0.45 and 0.55 against level 0.5
  for (const Case& k : cases) {
    Contour c;
    SetGrid(c,
            [&](int i, int j) { return (i == 5 && j == 5) || (i == 6 && j == 6) ? k.high : 0.1f; });
    Recorder rec;
    TraceLevel(c, 0.5f, rec);
    EXPECT_EQ(rec.lines.size(), k.lines) << k.high;
    ExpectOnContour(c, 0.5f, rec, 1e-5f);
  }
}

TEST(TraceLevel, ZeroNextToACrossingBreaksTheLine) {
  Contour c;
  SetGrid(c, [](int i, int j) {
    return i == 3 && j == 6 ? 0.0f : 0.1f * static_cast<float>(i) + 0.001f * static_cast<float>(j);
  });
  Recorder rec;
  TraceLevel(c, 0.35f, rec);
  ASSERT_EQ(rec.lines.size(), 1u);
  // Three steps of the trace meet the zero: across the grid line from (4, 6) and the diagonals
  // from (4, 5) and (4, 7).
  int breaks = 0;
  for (const Traced& p : rec.lines[0]) {
    if (p.pen == penbreak) {
      ++breaks;
      continue;
    }
    EXPECT_NE(p.y, 6.0f) << "a point next to the zero";
  }
  EXPECT_EQ(breaks, 3);
  ExpectOnContour(c, 0.35f, rec, 1e-4f);

  // A trace whose every crossing touches a zero places nothing and emits nothing.
  SetGrid(c, [](int i, int) { return i == 1 ? 0.0f : 0.1f * static_cast<float>(i); });
  Recorder none;
  TraceLevel(c, 0.05f, none);
  EXPECT_TRUE(none.lines.empty());
  // A zero farther along the grid line is only the far end of the placement's points.
  Recorder far;
  TraceLevel(c, 0.35f, far);
  ASSERT_EQ(far.lines.size(), 1u);
  ExpectOnContour(c, 0.35f, far, 0.01f);
}

TEST(DrawSpecies, DrawsOnlyLevelsStrictlyInsideTheRangeInTheirOrder) {
  IsoFixture f;
  f.Add("O3", [](int iv, int ix) { return 0.01f * static_cast<float>(iv * ix); });  // 0.01 .. 1.21
  IsoGrid iso = f.Data();
  Contour c;
  Recorder rec;
  const float levels[] = {0.01f, 1.21f, 0.5f, 2.0f, 0.2f};
  DrawSpecies(c, iso, 1, levels, rec);
  ASSERT_FALSE(rec.levels.empty());
  EXPECT_EQ(rec.levels.front(), 0.5f);
  EXPECT_EQ(rec.levels.back(), 0.2f);
  for (float l : rec.levels) EXPECT_TRUE(l == 0.5f || l == 0.2f) << l;
  // x runs with VOC, whatever the order of the file's records (NOx fastest).
  f.fields[0] = [](int iv, int) { return static_cast<float>(iv); };
  iso = f.Data();
  Recorder ramp;
  const float half[] = {5.5f};
  DrawSpecies(c, iso, 1, half, ramp);
  ASSERT_EQ(ramp.lines.size(), 1u);
  for (const Traced& p : ramp.lines[0]) EXPECT_NEAR(p.x, 5.5f, 1e-4f);
}

// Smooth fields of the kind a grid run gives: the spline placement agrees with the linear one
// to a small part of a grid step.
TEST(TraceLevel, PlacementAgreesWithLinearContourOnSmoothFields) {
  const IsoField fields[] = {
      Peak,
      [](int i, int j) {  // an ozone-like ridge rising with VOC
        float x = (i - 1) / 10.0f, y = (j - 1) / 10.0f;
        return 0.04f + 0.3f * x * std::exp(-(y - 0.6f * x) * (y - 0.6f * x) / 0.08f);
      },
      [](int i, int j) { return 0.01f * static_cast<float>(i * i + 2 * j * j); },
  };
  for (const IsoField& f : fields) {
    Contour c;
    SetGrid(c, f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 1; i <= gridsize; ++i) {
      for (int j = 1; j <= gridsize; ++j) {
        lo = std::min(lo, c.z[i][j]);
        hi = std::max(hi, c.z[i][j]);
      }
    }
    for (int l = 1; l < 10; ++l) {
      float level = lo + (hi - lo) * static_cast<float>(l) / 10.0f;
      Recorder rec;
      TraceLevel(c, level, rec);
      ExpectOnContour(c, level, rec, 0.05f);
    }
  }
}

// True when the point lies inside a grid edge whose ends are on either side of the level and
// are not 0; points on a grid point itself pass.
bool OnCrossingEdge(const Contour& c, float level, const Traced& p) {
  float fx = std::floor(p.x), fy = std::floor(p.y);
  if (p.x == fx && p.y == fy) return true;
  int i = static_cast<int>(fx), j = static_cast<int>(fy);
  float a = c.z[i][j];
  float b = p.y == fy ? c.z[i + 1][j] : c.z[i][j + 1];
  return (a < level) != (b < level) && a != 0.0f && b != 0.0f;
}

// Any grid, zeros and plateaus included: every trace ends, what it places lies on the crossing
// edges of the level, and every crossing edge gets its point.
TEST(TraceLevel, RandomGridsEndAndStayOnTheirCrossings) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> digit(0, 5);
  for (int round = 0; round < 300; ++round) {
    Contour c;
    SetGrid(c, [&](int, int) { return 0.1f * static_cast<float>(digit(random)); });
    for (float level : {0.05f, 0.15f, 0.25f, 0.3f, 0.45f}) {
      Recorder rec;
      TraceLevel(c, level, rec);
      for (const auto& line : rec.lines) {
        for (const Traced& p : line) {
          if (p.pen != penbreak) {
            EXPECT_TRUE(OnCrossingEdge(c, level, p)) << p.x << " " << p.y;
          }
        }
      }
      ExpectOnContour(c, level, rec, 0.5f);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
