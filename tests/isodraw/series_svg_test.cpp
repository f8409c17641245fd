// The day as a picture: the rows, averages, peak and night of small series land where the time
// and ppm axes put them; several files share the axes and differ by dash and marker; a path
// keeps the page's size and the curve's extremes whatever the number of rows.

#include "isodraw/series_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "isodraw/input_lines.h"
#include "isodraw/xml_check.h"

namespace {

using namespace isodraw;

// 08:00 to 10:00, the sun setting at 09:30.
const std::string dayA =
    "time,minutes,O3 (ppm),O3 1-hour average (ppm),window centre (minutes),sunrise,sunset\n"
    "08:00,0,0,,,05:47,09:30\n"
    "09:00,60,0.1,0.05,30,05:47,09:30\n"
    "10:00,120,0.2,0.15,90,05:47,09:30\n";
// A file of before the averages and the sun, starting half an hour later.
const std::string dayB =
    "time,minutes,O3 (ppm),NO2 (ppm)\n"
    "08:30,0,0.05,0.02\n"
    "09:30,60,0.3,0.01\n";

DaySeries Series(const std::string& name, const std::string& text) {
  return ParseSeriesFile(LineReader::OfText(name, text));
}

// The element that holds the attribute text, from its "<" to its ">".
std::string ElementWith(const std::string& svg, const std::string& text) {
  const std::size_t at = svg.find(text);
  if (at == std::string::npos) return "";
  const std::size_t open = svg.rfind('<', at);
  return svg.substr(open, svg.find('>', at) - open + 1);
}

std::string PathOf(const std::string& svg, const std::string& cls) {
  const std::string element = ElementWith(svg, "class=\"" + cls + "\"");
  const std::size_t d = element.find(" d=\"");
  if (d == std::string::npos) return "";
  return element.substr(d + 4, element.find('"', d + 4) - d - 4);
}

// The time axis runs over 664 pixels from x 96, 08:00 to 10:00; the O3 panel starts under the
// key's four lines (the file, the two kinds of line, the night) at y 184 and is 150 high, to
// 0.2 ppm.
TEST(SeriesSvg, RowsAveragesPeakAndNightAtTheirPositions) {
  const std::vector<DaySeries> one{Series("A-series.csv", dayA)};
  const SeriesPicture p = DrawSeries(one);
  EXPECT_EQ(XmlProblem(p.svg), "");
  EXPECT_EQ(PathOf(p.svg, "concentration series-1"), "M96,334 L428,259 L760,184");
  // Each average at its window's centre, none while the first window fills.
  EXPECT_EQ(PathOf(p.svg, "average series-1"), "M262,296.5 L594,221.5");
  EXPECT_NE(p.svg.find("<rect class=\"night\" x=\"594\" y=\"184\" width=\"166\" height=\"150\""),
            std::string::npos);
  EXPECT_NE(ElementWith(p.svg, "class=\"peak-marker\"").find("cx=\"594\" cy=\"221.5\""),
            std::string::npos);
  EXPECT_NE(p.svg.find("A-series.csv: highest 1-hour average of O3 in the rows 0.15 ppm, window "
                       "centred at 09:30"),
            std::string::npos);
  EXPECT_NE(p.svg.find("night, from sunset 09:30 to sunrise 05:47 (A-series.csv)"),
            std::string::npos);
  for (const char* tick : {">08:00<", ">09:00<", ">10:00<", ">0.05<", ">0.2<"})
    EXPECT_NE(p.svg.find(tick), std::string::npos) << tick;
  EXPECT_TRUE(p.notes.empty());
  EXPECT_EQ(p.summary, "1 series: O3; night from A-series.csv");
}

TEST(SeriesSvg, SeveralFilesShareTheAxesAndDifferByDash) {
  const std::vector<DaySeries> two{Series("A-series.csv", dayA), Series("B-series.csv", dayB)};
  const SeriesPicture p = DrawSeries(two);
  EXPECT_EQ(XmlProblem(p.svg), "");
  // The key has a line more; the O3 axis goes to 0.3 ppm for the second file's peak.
  EXPECT_EQ(PathOf(p.svg, "concentration series-2"), "M262,330 L594,205");
  EXPECT_NE(ElementWith(p.svg, "class=\"concentration series-2\"").find("stroke-dasharray=\"7 4\""),
            std::string::npos);
  EXPECT_EQ(ElementWith(p.svg, "class=\"concentration series-1\"").find("stroke-dasharray"),
            std::string::npos);
  EXPECT_NE(p.svg.find("data-species=\"NO2\""), std::string::npos);
  EXPECT_NE(p.svg.find("B-series.csv: highest O3 in the rows 0.3 ppm at 09:30"), std::string::npos);
  EXPECT_NE(p.svg.find("<polygon"), std::string::npos);  // the second file's marker
  EXPECT_EQ(p.notes,
            (std::vector<std::string>{
                "B-series.csv has no running averages (written before tavro gave them): its peak "
                "is the highest O3 of its rows",
                "B-series.csv gives no sunrise and sunset; the night shaded is A-series.csv's"}));
  EXPECT_EQ(p.summary, "2 series: O3, NO2; night from A-series.csv");
  // Without any sun there is no night.
  const std::vector<DaySeries> old{Series("B-series.csv", dayB)};
  const SeriesPicture q = DrawSeries(old);
  EXPECT_EQ(q.svg.find("class=\"night\""), std::string::npos);
  EXPECT_EQ(q.summary, "1 series: O3, NO2; no night shading");
}

TEST(SeriesSvg, PathsKeepThePageSizeAndTheExtremes) {
  // An empty average breaks the line; points within half a pixel across are one corner.
  const double nan = std::nan("");
  const std::vector<ScreenPoint> gap{{1, 1}, {2, 2}, {3, nan}, {5, 5}, {5.1, 9}, {5.2, 6}};
  EXPECT_EQ(SeriesPathData(gap), "M1,1 L2,2 M5,5 L5.1,9 L5.2,6");
  EXPECT_EQ(SeriesPathData(std::vector<ScreenPoint>{{1, 1}, {1.1, 1}, {1.2, 3}, {1.3, 1}}),
            "M1,1 L1.2,3 L1.3,1");
  // A day of far more rows than the page has pixels.
  std::vector<ScreenPoint> dense;
  for (int k = 0; k < 200000; ++k) {
    const double x = 96.0 + 664.0 * k / 200000.0;
    dense.push_back({x, 300.0 - 100.0 * std::sin(k * 0.001) + (k == 123457 ? 40.0 : 0.0)});
  }
  const std::string d = SeriesPathData(dense);
  std::size_t corners = 0;
  for (char c : d) corners += c == 'L' || c == 'M';
  EXPECT_LE(corners, 4u * (664u * 2u + 1u));
  // The lone spike survives.
  double lowest = 0.0;
  for (std::size_t at = d.find(','); at != std::string::npos; at = d.find(',', at + 1))
    lowest = std::max(lowest, std::strtod(d.c_str() + at + 1, nullptr));
  EXPECT_NEAR(lowest, 300.0 - 100.0 * std::sin(123457 * 0.001) + 40.0, 0.01);
}

TEST(SeriesSvg, PictureNames) {
  const struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{"DAY"}, "DAY-series.svg"},
      {{"runs/DAY-series.csv"}, "runs/DAY-series.svg"},
      {{"runs/day.CSV"}, "runs/day-series.svg"},
      {{"runs/CB4", "other/CB05-series.csv", "x.INP"}, "runs/CB4+CB05+x-series.svg"},
      {{"-series.csv"}, "-series-series.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(SeriesPictureName(c.arguments), c.name);
}

}  // namespace
