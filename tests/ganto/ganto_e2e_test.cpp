// Runs the built ganto on small synthetic isopleth data files and options files and checks what
// a user gets: the screen, the plot-description file, the message file and the exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "iso_fixture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Result = ProgramResult;

// Runs ganto with standard input at its end, so every pause carries on; a run that would hang
// is ended by timeout (status 124).
Result RunGantoBinary(const std::string& args) {
  return RunProgram("timeout 60 " + std::string(KESTO_GANTO_BIN), args);
}

float Ozone(float iv, float ix) {
  float x = (iv - 1.0f) / 10.0f, y = (ix - 1.0f) / 10.0f;
  return 0.04f + 0.3f * x * std::exp(-(y - 0.6f * x) * (y - 0.6f * x) / 0.08f);
}
float Hill(float iv, float ix) {  // a closed isopleth around a peak inside the grid
  return 0.02f + 0.2f * std::exp(-((iv - 6.0f) * (iv - 6.0f) + (ix - 5.0f) * (ix - 5.0f)) / 8.0f);
}

IsoFixture Day() {
  IsoFixture f;
  f.Add("O3", [](int iv, int ix) { return Ozone(static_cast<float>(iv), static_cast<float>(ix)); });
  f.Add("NO2", [](int iv, int ix) { return Hill(static_cast<float>(iv), static_cast<float>(ix)); });
  return f;
}

struct Line {
  std::string species;
  float level;  // ppm
  std::vector<std::pair<float, float>> points;
};

// The isopleth lines of a plot-description file, with their levels taken from the labels.
std::vector<Line> Lines(const std::string& prn) {
  std::vector<Line> lines;
  std::istringstream in(prn);
  std::string species;
  float factor = 1.0f;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("BEGIN", 0) == 0) {
      species = l.substr(9);
      std::getline(in, l);
      factor = l.rfind("PPB", 0) == 0 ? 1000.0f : 1.0f;
    } else if (l.rfind("ISOPLETH ", 0) == 0) {
      lines.push_back({species, std::stof(l.substr(9)) / factor, {}});
    } else if (l.rfind(" ", 0) == 0 && !lines.empty()) {
      std::istringstream values(l);
      float voc = 0.0f, nox = 0.0f;
      if (values >> voc >> nox && voc != 9.9f) lines.back().points.push_back({voc, nox});
    }
  }
  return lines;
}

// The independent contour of a grid: on every cell edge with one end below the level and the
// other at or above it, the crossing by linear interpolation, and in every cell the segments
// between its crossings (all pairs where four of them make a saddle).
struct Segment {
  float x1, y1, x2, y2;
};
std::vector<Segment> GridContour(const IsoField& f, float level) {
  std::vector<Segment> segments;
  for (int i = 1; i < gridsize; ++i) {
    for (int j = 1; j < gridsize; ++j) {
      const int ci[] = {i, i + 1, i + 1, i}, cj[] = {j, j, j + 1, j + 1};
      std::vector<std::pair<float, float>> at;
      for (int e = 0; e < 4; ++e) {
        int n = (e + 1) % 4;
        float a = f(ci[e], cj[e]), b = f(ci[n], cj[n]);
        if ((a < level) == (b < level)) continue;
        float t = (level - a) / (b - a);
        at.push_back({ci[e] + t * static_cast<float>(ci[n] - ci[e]),
                      cj[e] + t * static_cast<float>(cj[n] - cj[e])});
      }
      for (std::size_t p = 0; p < at.size(); ++p) {
        for (std::size_t q = p + 1; q < at.size(); ++q) {
          segments.push_back({at[p].first, at[p].second, at[q].first, at[q].second});
        }
      }
    }
  }
  return segments;
}

float DistanceTo(const std::vector<Segment>& segments, float x, float y) {
  float best = 1e9f;
  for (const Segment& s : segments) {
    float dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    float t = std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    best = std::min(best, std::hypot(x - s.x1 - t * dx, y - s.y1 - t * dy));
  }
  return best;
}

TEST(GantoProgram, EveryWrittenPointLiesOnTheGridsIsopleth) {
  TempDir dir;
  IsoFixture day = Day();
  TempDir::Write("DAY.ISO", day.Text());
  TempDir::Write("RUN1.INF", "PLOT=O3, NO2 PPB 40 80 120 160 200;\nEND\n");
  Result r = RunGantoBinary("RUN1.INF DAY");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, " O3   NO2 \nReturn code 0000\n");
  EXPECT_FALSE(TempDir::Exists("ErrMes.tmp"));
  std::vector<Line> lines = Lines(TempDir::Read("RUN1.PRN"));
  int closed = 0;
  std::size_t points = 0;
  std::set<std::string> levels;
  for (const Line& line : lines) {
    const IsoField& field = day.fields[line.species.rfind("O3", 0) == 0 ? 0 : 1];
    std::vector<Segment> contour = GridContour(field, line.level);
    ASSERT_GE(line.points.size(), 2u);
    for (const auto& [voc, nox] : line.points) {
      EXPECT_GE(voc, 0.0f);
      EXPECT_LE(voc, day.vocscale);
      EXPECT_GE(nox, 0.0f);
      EXPECT_LE(nox, day.noxscale);
      // Grid coordinates: index 1 at 0, index 11 at the full scale.
      float gx = 1.0f + voc / day.vocscale * 10.0f, gy = 1.0f + nox / day.noxscale * 10.0f;
      // The smoothing rounds the corners of the polygon through the crossings: four crossings
      // around a peak, a diamond, become the circle they stand for.
      EXPECT_LT(DistanceTo(contour, gx, gy), 0.25f)
          << line.species << line.level << " at " << gx << " " << gy;
    }
    points += line.points.size();
    if (line.points.front() == line.points.back()) ++closed;
    levels.insert(line.species + std::to_string(line.level));
  }
  EXPECT_EQ(levels.size(), 10u + 5u);  // every level of both requests is drawn
  EXPECT_GT(points, 1000u);
  EXPECT_EQ(closed,
            4);  // the hill's isopleths close on their first point, but 40 ppb meets the edge
}

// Isopleths that cross the right and the top edge of the grid reach them: a plane of ozone
// rising with VOC and NOx, whose isopleths run straight from the right edge to the top edge,
// over scales whose products with the plot units round past the scale.
TEST(GantoProgram, IsoplethsReachTheRightAndTopEdgesTheyCross) {
  struct Scales {
    float voc, nox;
  } scales[] = {{2.0f, 0.14f}, {2.0f, 0.062f}, {1.5f, 0.11f}, {3.0f, 0.3f}};
  const float levels[] = {0.17f, 0.2f, 0.23f};  // 0.05 + 0.1 (x + y), x + y = 1.2, 1.5, 1.8
  for (const Scales& sc : scales) {
    TempDir dir;
    IsoFixture plane;
    plane.vocscale = sc.voc;
    plane.noxscale = sc.nox;
    plane.Add("O3", [](int iv, int ix) { return 0.05f + 0.01f * static_cast<float>(iv + ix - 2); });
    TempDir::Write("DAY.ISO", plane.Text());
    TempDir::Write("RUN1.INF", "PLOT=O3 PPM 0.17 0.2 0.23;\nEND\n");
    Result r = RunGantoBinary("RUN1 DAY");
    ASSERT_EQ(r.status, 0) << r.console;
    std::vector<Line> lines = Lines(TempDir::Read("RUN1.PRN"));
    ASSERT_EQ(lines.size(), 3u) << sc.nox;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const float beyond = (levels[k] - 0.05f) / 0.1f - 1.0f;  // where the line meets each edge
      std::vector<std::pair<float, float>> ends = {lines[k].points.front(), lines[k].points.back()};
      if (ends[0].first < ends[1].first) std::swap(ends[0], ends[1]);
      const auto [rightvoc, rightnox] = ends[0];
      const auto [topvoc, topnox] = ends[1];
      EXPECT_NEAR(rightvoc, sc.voc, 1e-3f * sc.voc) << sc.nox << " " << levels[k];
      EXPECT_NEAR(rightnox, beyond * sc.nox, 0.02f * sc.nox) << sc.nox << " " << levels[k];
      EXPECT_NEAR(topnox, sc.nox, 1e-3f * sc.nox) << sc.nox << " " << levels[k];
      EXPECT_NEAR(topvoc, beyond * sc.voc, 0.02f * sc.voc) << sc.nox << " " << levels[k];
      for (const auto& [voc, nox] : lines[k].points) {
        EXPECT_LE(voc, sc.voc);
        EXPECT_LE(nox, sc.nox);
      }
    }
  }
}

TEST(GantoProgram, ErrorsEndWithTheirCodeAndStatus) {
  std::string good = Day().Text();
  // The first records of the good file, and the file with one record replaced.
  auto records = [&](int count) {
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) at = good.find('\n', at) + 1;
    return good.substr(0, at);
  };
  auto replaced = [&](int record, const std::string& line) {
    return records(record - 1) + line + "\n" + good.substr(records(record).size());
  };
  std::string short_file = records(60);
  std::string unreadable = replaced(5, "    0.0000E+00   0.0000E+00   0.1234X+00   0.1234E+00");
  IsoFixture none;
  none.count = 0.0f;
  struct Case {
    const char* args;
    std::string iso;
    std::string inf;
    int status;
    const char* last;
  } cases[] = {
      {"", good, "END\n", 1, " Error in GANTO"},
      {"RUN1 NONE", good, "END\n", 42, "Return code 0810"},
      {"RUN1 DAY", short_file, "END\n", 42, "Return code 0810"},
      {"RUN1 DAY", unreadable, "END\n", 42, "Return code 0810"},
      {"RUN1 DAY", none.Text(), "END\n", 62, "Return code 0830"},
      {"RUN1 DAY", good, "PLOT=O3;\nCOLOR=RED;\nEND\n", 100, "Return code 0100"},
      {"RUN1 DAY", good, "PLOT=O3 KG;\nEND\n", 100, "Return code 0100"},
      {"RUN1 DAY", good, "PLOT=O3;\n", 100, "Return code 0100"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempDir::Write("DAY.ISO", c.iso);
    TempDir::Write("RUN1.INF", c.inf);
    Result r = RunGantoBinary(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << c.inf << r.console;
    EXPECT_EQ(LastLine(r.console), c.last) << c.args << "\n" << c.inf;
    // A plot-description file of a failed run never looks finished.
    std::string prn = TempDir::Read("RUN1.PRN");
    EXPECT_FALSE(prn.ends_with("DONE\n")) << c.inf;
    if (c.status == 100) {
      EXPECT_TRUE(TempDir::Exists("ErrMes.tmp"));
    }
  }
}

TEST(GantoProgram, DataFileProblemsAreNamedOnTheScreen) {
  TempDir dir;
  std::string good = Day().Text();
  std::size_t at = 0;
  for (int record = 1; record <= 5; ++record) at = good.find('\n', at) + 1;
  TempDir::Write("RUN1.INF", "END\n");
  TempDir::Write("DAY.ISO", good.substr(0, at));  // ends after its second data record
  Result r = RunGantoBinary("RUN1 DAY");
  EXPECT_EQ(r.console,
            "Error in GANTO reading file: DAY.ISO, record 6: the file ends before it\n"
            "Return code 0810\n");
}

TEST(GantoProgram, ExampleOptionsDrawOzoneAndNitrogenDioxide) {
  TempDir dir;
  TempDir::Write("O3.INF", TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/O3.INF"));
  IsoFixture day;
  day.Add("O3",
          [](int iv, int ix) { return Ozone(static_cast<float>(iv), static_cast<float>(ix)); });
  day.Add("NO2", [](int iv, int ix) { return 0.001f + 0.01f * static_cast<float>(ix + iv); });
  TempDir::Write("DAY.ISO", day.Text());
  Result r = RunGantoBinary("O3 DAY");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, " O3   NO2 \nReturn code 0000\n");
  std::string prn = TempDir::Read("O3.PRN");
  EXPECT_NE(prn.find("BEGIN    O3  \nPPB \nISOPLETH   80\n"), std::string::npos);
  EXPECT_NE(prn.find("BEGIN    NO2 \nPPB \n"), std::string::npos);
}

// A species the data file does not hold is warned about with a pause, which carries on at the
// end of standard input.
TEST(GantoProgram, PausesDoNotHangAScript) {
  TempDir dir;
  TempDir::Write("DAY.ISO", Day().Text());
  TempDir::Write("RUN1.INF", "PLOT=PAN, O3 PPB 1;\nEND\n");
  Result r = RunGantoBinary("RUN1 DAY");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.console.find(" * WARNING:    PAN      is not in the ISO file: *"), std::string::npos);
  EXPECT_NE(r.console.find("           Press  ENTER  to  continue ...\n"), std::string::npos);
  EXPECT_NE(r.console.find("No Isopleths within Concentration Range for O3  \n"
                           "Press Enter to continue...\n"),
            std::string::npos);
}

// Hostile options files end with a message, never with a crash or a hang.
TEST(GantoProgram, BadOptionsFilesEndWithACode) {
  std::mt19937 random(4242);
  const std::string base =
      "XMAX=3.0; YTIC=4;\n{ c } PLOT=O3 PPB 80 120, NO2 PPM .1,\n OH;\nSAVE;\nEND\n";
  const std::string alphabet = "{}()<>;,=.+-eEdD0123456789 \t\n!@ABCXYZ";
  TempDir dir;
  TempDir::Write("DAY.ISO", Day().Text());
  for (int round = 0; round < 60; ++round) {
    std::string text = base;
    for (int k = 0; k < 1 + round % 4; ++k) {
      std::size_t at = random() % text.size();
      text[at] = alphabet[random() % alphabet.size()];
    }
    TempDir::Write("RUN1.INF", text);
    Result r = RunGantoBinary("RUN1 DAY");
    EXPECT_TRUE(r.status == 0 || r.status == 100) << r.status << "\n" << text;
  }
}

}  // namespace
