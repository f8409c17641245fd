// The whole chain on the examples: tavro simulates the isopleth grid of examples/ISOP.INP, ganto
// traces it with examples/O3.INF into the plot-description layout, isodraw draws it; and the
// future year's grid of examples/ISOPF.INP gives the target line through the estimate's future
// point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Runs the three programs one after another in a single temporary directory, where each reads
// files the earlier ones left behind. The order is therefore fixed, and a nonzero exit status ends
// the test before the next program starts on missing input. The plot description is then checked
// as text, its fixed head by index and its body in one pass that tracks the open species block.
TEST(PlanningChain, GridTracedAndDrawn) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "ISOP.INP", "O3.INF"});
  ProgramResult tavro = RunProgram(KESTO_TAVRO_BIN, "-j 2 ISOP");
  ASSERT_EQ(tavro.status, 0) << tavro.console;
  ProgramResult ganto = RunProgram(KESTO_GANTO_BIN, "O3 ISOP");
  ASSERT_EQ(ganto.status, 0) << ganto.console;
  EXPECT_EQ(ganto.console, " O3   NO2 \nReturn code 0000\n");
  EXPECT_FALSE(TempDir::Exists("ErrMes.tmp"));

  // Header, options section, one block per species, DONE.
  const std::vector<std::string> prn = Lines(TempDir::Read("O3.PRN"));
  // Guards the fixed indexes and the range up to begin() + 10 used below.
  ASSERT_GT(prn.size(), 12u);
  EXPECT_EQ(prn[0], "ISOPLOTDATA");
  std::string title = "   \"Isopleths - Los Angeles, 21 June 1990, CB4\"";
  title.resize(72, ' ');
  EXPECT_EQ(prn[1], title);
  EXPECT_EQ(prn[2], "  3.00E+00  3.00E-01");  // the scales 2.0 and 0.28 raised for the axes
  const std::vector<std::string> options(prn.begin() + 3, prn.begin() + 10);
  EXPECT_EQ(options, (std::vector<std::string>{"OPTIONS", "XMAX= 2.00", "YMAX= 0.28", "XTIC=  4",
                                               "YTIC=  7", "END_OPTIONS", "BEGIN    O3  "}));
  EXPECT_EQ(prn.back(), "DONE");
  std::vector<std::string> blocks;
  std::size_t labels = 0, points = 0;
  bool inblock = false;
  // Starts on the first BEGIN line, already compared as the last of the options, and stops short
  // of DONE.
  for (std::size_t k = 9; k + 1 < prn.size(); ++k) {
    const std::string& l = prn[k];
    if (l.rfind("BEGIN    ", 0) == 0) {
      blocks.push_back(l.substr(9));
      inblock = true;
      // Steps over the unit line, which would otherwise be parsed as a coordinate pair and fail.
      ASSERT_EQ(prn[++k], "PPB ");
    } else if (l.rfind("END       ", 0) == 0) {
      EXPECT_EQ(l.substr(10), blocks.back());
      inblock = false;
    } else if (l.rfind("ISOPLETH ", 0) == 0) {
      ++labels;
    } else {
      ASSERT_TRUE(inblock) << l;
      std::istringstream in(l);
      float voc = NAN, nox = NAN;
      in >> voc >> nox;
      ASSERT_FALSE(in.fail()) << l;
      // A 9.9, 9.9 pair lies outside the 2.0 by 0.28 grid, so it is skipped before the bounds
      // checks and not counted.
      if (std::fabs(voc - 9.9f) < 1e-4f && std::fabs(nox - 9.9f) < 1e-4f) continue;
      ++points;
      // Every point lies on the grid, its edges included.
      EXPECT_GE(voc, 0.0f) << l;
      EXPECT_LE(voc, 2.0f) << l;
      EXPECT_GE(nox, 0.0f) << l;
      EXPECT_LE(nox, 0.28f) << l;
    }
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"O3  ", "NO2 "}));
  // Labels are summed over both blocks, so 12 and 3 would pass as well.
  EXPECT_GE(labels, 10u + 5u);
  EXPECT_GT(points, 500u);

  ProgramResult isodraw = RunProgram(KESTO_ISODRAW_BIN, "O3 ISOP");
  ASSERT_EQ(isodraw.status, 0) << isodraw.console;
  const std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_NE(svg.find("VOC-limited"), std::string::npos);
  EXPECT_NE(svg.find("NOx-limited"), std::string::npos);
  EXPECT_TRUE(TempDir::Exists("O3-NO2.svg"));
}

// The summary rows of a control estimate's CSV file, by quantity.
std::map<std::string, double> Summary(const std::string& csv) {
  std::map<std::string, double> rows;
  for (const std::string& line : Lines(csv)) {
    if (line.rfind("summary,", 0) != 0) continue;
    std::istringstream in(line.substr(8));
    std::string quantity, value;
    std::getline(in, quantity, ',');
    std::getline(in, value, ',');
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end != value.c_str()) rows[quantity] = v;
  }
  return rows;
}

// The nearest distance of the O3 isopleths of a plot file to the point, as a fraction of axes of
// 2 ppmC and 0.28 ppm; every isopleth of the file must be at 120 ppb.
double NearestTo(const std::string& prnname, double voc, double nox) {
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t labels = 0;
  for (const std::string& l : Lines(TempDir::Read(prnname))) {
    if (l.rfind("ISOPLETH", 0) == 0) {
      ++labels;
      EXPECT_EQ(l, "ISOPLETH  120") << prnname;
      continue;
    }
    std::istringstream in(l);
    double v = NAN, n = NAN;
    in >> v >> n;
    if (in.fail() || v == 9.9) continue;
    nearest = std::min(nearest, std::hypot((v - voc) / 2.0, (n - nox) / 0.28));
  }
  EXPECT_EQ(labels, 1u) << prnname;
  return nearest;
}

// The future year's grid is simulated under the conditions of the estimate's future-year search,
// so the O3 isopleth that ganto traces from it at the target passes through the future point,
// within what the grid's interpolation holds, and isodraw draws it there. On a grid fine enough
// to tell the years apart there, the base year's 120 ppb line passes it by.
TEST(PlanningChain, TheFutureYearsTargetLinePassesThroughTheFuturePoint) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen", "DRAV.INP", "ISOP.INP", "ISOPF.INP", "O3.INF", "O3F.INF"});
  // The same grids over VOC 0.8 ppmC and NOx 0.14 ppm: points 0.08 ppmC and 0.014 ppm apart.
  for (const char* name : {"ISOP", "ISOPF"}) {
    std::string fine = TempDir::Read(std::string(name) + ".INP");
    const std::size_t isop = fine.find("ISOP; VOC=2.0; NOX=0.28;");
    ASSERT_NE(isop, std::string::npos) << name;
    fine.replace(isop, 24, "ISOP; VOC=0.8; NOX=0.14;");
    TempDir::Write(std::string(name) + "8.INP", fine);
  }
  for (const char* args : {"--csv DRAV", "-j 2 ISOP", "-j 2 ISOPF", "-j 2 ISOP8", "-j 2 ISOPF8"}) {
    ProgramResult tavro = RunProgram(KESTO_TAVRO_BIN, args);
    ASSERT_EQ(tavro.status, 0) << args << tavro.console;
  }
  TempDir::Write("T8.INF", TempDir::Read("O3F.INF"));
  for (const char* args : {"O3 ISOP", "T8 ISOP8", "O3F ISOPF8"}) {
    ProgramResult ganto = RunProgram(KESTO_GANTO_BIN, args);
    ASSERT_EQ(ganto.status, 0) << args << ganto.console;
  }
  std::map<std::string, double> drav = Summary(TempDir::Read("DRAV-drav.csv"));
  ASSERT_TRUE(drav.contains("future_voc"));
  const double voc = drav["future_voc"], nox = drav["future_nox"];
  EXPECT_LT(NearestTo("O3F.PRN", voc, nox), 0.002);
  EXPECT_GT(NearestTo("T8.PRN", voc, nox), 0.004);

  // The example's grid: the line within 1 % of the axes of the point, and so drawn.
  ProgramResult ganto = RunProgram(KESTO_GANTO_BIN, "O3F ISOPF");
  ASSERT_EQ(ganto.status, 0) << ganto.console;
  EXPECT_LT(NearestTo("O3F.PRN", voc, nox), 0.01);

  ProgramResult isodraw = RunProgram(KESTO_ISODRAW_BIN, "O3 ISOP --drav DRAV --future O3F");
  ASSERT_EQ(isodraw.status, 0) << isodraw.console;
  EXPECT_EQ(Lines(isodraw.console).at(0),
            "Wrote O3-O3.svg (O3: 10 isopleths, ridge and equal-cut lines, control path, future "
            "year's target "
            "line)");
  // On the page: a point of the drawn line within the future point's mark (4.5 units).
  const std::string svg = TempDir::Read("O3-O3.svg");
  const std::size_t mark = svg.find("fill=\"#fff\" stroke-width=\"1.6\"/>");
  ASSERT_NE(mark, std::string::npos);
  const std::size_t circle = svg.rfind("<circle cx=\"", mark);
  double cx = NAN, cy = NAN;
  ASSERT_EQ(std::sscanf(svg.c_str() + circle, "<circle cx=\"%lf\" cy=\"%lf\"", &cx, &cy), 2);
  const std::size_t group = svg.find("<g id=\"future-line\"");
  ASSERT_NE(group, std::string::npos);
  const std::size_t d = svg.find(" d=\"", group) + 4;
  std::string path = svg.substr(d, svg.find('"', d) - d);
  for (char& c : path)
    if (c == 'M' || c == 'C' || c == 'L' || c == ',') c = ' ';
  std::istringstream points(path);
  double x = NAN, y = NAN, closest = std::numeric_limits<double>::infinity();
  while (points >> x >> y) closest = std::min(closest, std::hypot(x - cx, y - cy));
  EXPECT_LT(closest, 4.5);
}

}  // namespace
