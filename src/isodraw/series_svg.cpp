/*
 * Builds the picture as one string of SVG text, appended from the top of the page to the bottom.
 * Layout comes first: the common time axis, then one panel per species, then peaks and nights,
 * then the height of the key, which sets where the panels begin. The order matters, because peaks
 * refer to panels by index and PanelY needs a panel's top and ymax. Curves point into the caller's
 * series instead of copying columns, so the series must stay in place while the picture is drawn.
 * Notes for the console are gathered along the way.
 */
#include "isodraw/series_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "common/file_names.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

// Marks a missing y in a list of points, and in SeriesPathData the state before a first bucket.
// Test it with std::isnan, since NaN is unequal even to itself.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double titley = 34.0;
constexpr double subtitley = 58.0;
constexpr double keytop = 88.0;
constexpr double keyline = 21.0;
constexpr double panelheight = 150.0;
constexpr double panelgap = 24.0;
constexpr double ticklength = 5.0;
constexpr double bucketwidth = 0.5;  // pixels across whose points one path corner stands for
// The shortest time axis. It keeps the divisor in ClockToX above zero when a file has a single
// row.
constexpr double fewestminutes = 60.0;
// Counts intervals, not labels: 24 hours in steps of two give 12 intervals and, when both ends
// fall on a step, 13 labels.
constexpr int mosttimeticks = 12;
// Told apart in black on white, in the order of the files.
constexpr std::array<std::string_view, maxseriesfiles> dashes{"",         "7 4",  "2 3",
                                                              "10 3 2 3", "14 5", "2 3 2 3 8 3"};
constexpr std::string_view averagegrey = "#9a9a9a";
constexpr std::string_view nightgrey = "#e3e3e3";

// The text begins with a space, so calls can be chained straight after an element's name.
std::string Attr(std::string_view name, double v) {
  return " " + std::string(name) + "=\"" + SvgNumber(v) + "\"";
}

std::string Attr(std::string_view name, std::string_view text) {
  return " " + std::string(name) + "=\"" + XmlEscaped(text) + "\"";
}

// A concentration as the report gives a peak: four significant digits.
std::string FourDigits(double v) {
  // 0.123456 becomes 0.1235 and 0.0000123 becomes 1.23e-05. snprintf returns the length it needed,
  // so a result as long as the buffer means the text was cut, and "?" stands in for it.
  std::array<char, 48> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.4g", v);
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "?";
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// File 0 is solid and gets no attribute. An index past the table makes at() throw, so the number
// of files must stay within maxseriesfiles.
std::string DashAttr(std::size_t file) {
  const std::string_view d = dashes.at(file);
  return d.empty() ? std::string() : " stroke-dasharray=\"" + std::string(d) + "\"";
}

// The peak marker of a file: a filled shape of its own, outlined in white so that it stands
// out on the lines it sits on.
std::string Marker(std::size_t file, ScreenPoint p, std::string_view cls) {
  constexpr double r = 4.5;
  const std::string look = " fill=\"#000\" stroke=\"#fff\" stroke-width=\"1\"" + Attr("class", cls);
  // Corners are offsets from the marker's centre. Page y grows downwards, so a negative y lies
  // above it: case 3 points up, case 4 down.
  auto polygon = [&](std::initializer_list<ScreenPoint> corners) {
    std::string points;
    for (ScreenPoint c : corners) {
      if (!points.empty()) points += ' ';
      points += SvgNumber(p.x + c.x);
      points += ',';
      points += SvgNumber(p.y + c.y);
    }
    return "<polygon points=\"" + points + "\"" + look + "/>\n";
  };
  switch (file) {
    case 0:
      return "<circle" + Attr("cx", p.x) + Attr("cy", p.y) + Attr("r", r) + look + "/>\n";
    case 1:
      return polygon({{-r, -r}, {r, -r}, {r, r}, {-r, r}});
    case 2:
      return polygon({{0, -1.3 * r}, {1.3 * r, 0}, {0, 1.3 * r}, {-1.3 * r, 0}});
    case 3:
      return polygon({{0, -1.3 * r}, {1.2 * r, r}, {-1.2 * r, r}});
    case 4:
      return polygon({{0, 1.3 * r}, {1.2 * r, -r}, {-1.2 * r, -r}});
    default:
      // A plus sign with arms 0.8 r, or 3.6 pixels, wide. It serves index 5 and whatever lies
      // above, though DashAttr accepts no index above 5.
      return polygon({{-r, -0.4 * r},
                      {-0.4 * r, -0.4 * r},
                      {-0.4 * r, -r},
                      {0.4 * r, -r},
                      {0.4 * r, -0.4 * r},
                      {r, -0.4 * r},
                      {r, 0.4 * r},
                      {0.4 * r, 0.4 * r},
                      {0.4 * r, r},
                      {-0.4 * r, r},
                      {-0.4 * r, 0.4 * r},
                      {-r, 0.4 * r}});
  }
}

// A curve of one panel: a column of one file, its concentrations or its running averages.
struct Curve {
  // Index into the series given to DrawSeries; it picks the dash, the start clock and the row
  // times.
  std::size_t file = 0;
  // Not owned: points into that series' own column.
  const SeriesColumn* column = nullptr;
  // Decides which times go with the values: the window centres for an average, the row minutes for
  // a concentration.
  bool average = false;
};

// The top, ymax and ticks are placeholders until DrawSeries has gathered the panel's curves.
// PanelY divides by ymax, which therefore must stay above zero.
struct Panel {
  std::string species;
  std::vector<Curve> curves;
  double top = 0.0;
  double ymax = 1.0;
  std::vector<double> ticks;
};

// Zero lies on the bottom edge and ymax on the top one. With top 200 and ymax 0.12, a value of
// 0.06 gives 200 + 150 - 75 = 275.
double PanelY(const Panel& panel, double v) {
  return panel.top + panelheight - v / panel.ymax * panelheight;
}

// The clock (minutes after midnight of the axis's first day) of a time after a file's start.
double ClockOf(const DaySeries& s, double minutes) {
  // Not wrapped at midnight, so a curve runs on into the next day: a start at 1380 plus 120
  // minutes is 1500, and ClockOfDay turns that into 01:00 for the labels.
  return static_cast<double>(s.startclock) + minutes;
}

// The peak a file's key line gives and its marker shows.
struct Peak {
  std::size_t panel = 0;
  double clock = 0.0;
  double value = 0.0;
  std::string text;
};

// Prefers the first average column. When that is absent or holds no value, it falls back on the
// highest concentration and adds a note saying why. The panels must already cover the file's
// columns, because the result names one by index.
Peak FindPeak(const DaySeries& s, const std::vector<Panel>& panels,
              std::vector<std::string>& notes) {
  // The search stops at the last panel without comparing its name, which is right as long as the
  // species has a panel.
  auto panelof = [&](const std::string& species) {
    std::size_t p = 0;
    while (p + 1 < panels.size() && panels[p].species != species) ++p;
    return p;
  };
  Peak peak;
  // The report's peak is that of the first report species' running average.
  if (!s.averages.empty()) {
    const SeriesColumn& a = s.averages.front();
    // Empty until a filled cell is met, so a column of nothing but NaN is told apart from a peak
    // in row 0. Equal values keep the earliest row.
    std::optional<std::size_t> best;
    for (std::size_t k = 0; k < a.values.size(); ++k) {
      if (!std::isnan(a.values[k]) && (!best || a.values[k] > a.values[*best])) best = k;
    }
    if (best) {
      peak.panel = panelof(a.species);
      peak.clock = ClockOf(s, s.centre[*best]);
      peak.value = a.values[*best];
      // The rows sample the averages every few minutes: their highest is the report's peak to
      // within the change of those minutes, not the peak itself.
      peak.text = "highest " + std::to_string(s.windowhours) + "-hour average of " + a.species +
                  " in the rows " + FourDigits(peak.value) + " ppm, window centred at " +
                  ClockOfDay(peak.clock);
      return peak;
    }
  }
  // O3 is preferred wherever it stands among the columns; without it the first species column is
  // taken.
  const SeriesColumn* c = nullptr;
  for (const SeriesColumn& column : s.species) {
    if (column.species == "O3") c = &column;
  }
  if (c == nullptr) c = s.species.empty() ? &s.averages.front() : &s.species.front();
  // Two reasons lead here: the file has no average columns, or its day is too short to fill a
  // window. The note says which.
  if (s.averages.empty()) {
    notes.push_back(s.filename +
                    " has no running averages (written before tavro gave them): its peak is the "
                    "highest " +
                    c->species + " of its rows");
  } else {
    notes.push_back(s.filename + ": the day fills no " + std::to_string(s.windowhours) +
                    "-hour window: its peak is the highest " + c->species + " of its rows");
  }
  std::size_t best = 0;
  for (std::size_t k = 0; k < c->values.size(); ++k) {
    if (c->values[k] > c->values[best]) best = k;
  }
  peak.panel = panelof(c->species);
  peak.clock = ClockOf(s, s.minutes[best]);
  // Comparisons with NaN are false, so a column without values leaves best at row 0. Zero then
  // gives the marker a place on the page and the text a number.
  peak.value = std::isnan(c->values[best]) ? 0.0 : c->values[best];
  peak.text = "highest " + c->species + " in the rows " + FourDigits(peak.value) + " ppm at " +
              ClockOfDay(peak.clock);
  return peak;
}

// The nights between the days of the run's sunrise and sunset, within the axis.
std::vector<std::pair<double, double>> Nights(const SeriesFrame& frame, int sunrise, int sunset) {
  std::vector<std::pair<double, double>> nights;
  // The axis spans at most three days from the first one's midnight.
  for (int day = -1; day <= 3; ++day) {
    // This night runs from the sunset of the day before to the sunrise of this day. With sunrise
    // 360, sunset 1200 and an axis from 480 to 1920, day 1 gives 1200 to 1800, while day 0 gives
    // -240 to 360, which ends before the axis begins.
    const double from = sunset + minutesperday * (day - 1);
    const double to = sunrise + minutesperday * day;
    // Clipped to the axis, so the rectangles stay inside the panel. A night wholly outside ends up
    // with b at or below a and is dropped.
    const double a = std::max(from, frame.firstclock);
    const double b = std::min(to, frame.lastclock);
    if (b > a) nights.emplace_back(a, b);
  }
  return nights;
}

// Ticks from 0 past the highest value in steps of 1, 2, 2.5 or 5 times a power of ten, at most
// six intervals: a panel is too low for more labels. The values are single precision, so one
// within a float's rounding above a step is taken as on it.
std::vector<double> YTicks(double highest) {
  // The logarithm below needs a positive number. The axis then reaches 0.001 in five steps of
  // 0.0002.
  if (!(highest > 0.0)) highest = 1.0e-3;  // a species that stays at zero
  constexpr int mostintervals = 6;
  // For a highest value of 0.137, a sixth is 0.0228 and the magnitude 0.01. Steps of 0.01 and 0.02
  // would need 13.7 and 6.85 intervals, too many; 0.025 needs 5.48, so six intervals reach 0.15.
  const double magnitude = std::pow(10.0, std::floor(std::log10(highest / mostintervals)));
  double step = 10.0 * magnitude;
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (highest / (factor * magnitude) <= mostintervals * (1.0 + 1e-9)) {
      step = factor * magnitude;
      break;
    }
  }
  // The float nearest 0.1 is slightly above it, and with a step of 0.02 a plain ceil would give
  // six intervals and an axis to 0.12. The small reduction gives five and an axis to 0.1. At least
  // one interval keeps ymax above zero.
  const int intervals = std::max(1, static_cast<int>(std::ceil(highest / step * (1.0 - 1e-6))));
  std::vector<double> ticks;
  // Multiplied rather than summed, so rounding errors don't pile up along the ticks.
  for (int k = 0; k <= intervals; ++k) ticks.push_back(k * step);
  return ticks;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

// With an axis from 480 to 1920, clock 1200 is halfway: 96 + 332 = 428. Nothing is clamped, so a
// time off the axis lands outside the panel. The frame's lastclock must be above its firstclock.
double ClockToX(const SeriesFrame& frame, double clock) {
  return frame.left +
         (clock - frame.firstclock) / (frame.lastclock - frame.firstclock) * frame.width;
}

// Walks the points once, remembering four indexes for the current half-pixel bucket and writing
// them out when the bucket changes, a gap comes or the points end. Points of one bucket must
// follow one another, as they do when x does not decrease.
std::string SeriesPathData(std::span<const ScreenPoint> points) {
  std::string d;
  bool open = false;  // a piece has begun
  std::vector<std::size_t> kept;
  // Sorting the indexes restores the order in time, and unique drops repeats. First 10, lowest 14,
  // highest 12 and last 15 are written as 10, 12, 14, 15; a bucket with a single point gives one
  // corner.
  auto flush = [&] {
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    for (std::size_t k : kept) {
      if (!d.empty()) d += ' ';
      // M starts a piece and L continues it. A new bucket does not reset open, so corners of
      // neighbouring buckets stay joined.
      d += open ? 'L' : 'M';
      d += SvgNumber(points[k].x);
      d += ',';
      d += SvgNumber(points[k].y);
      open = true;
    }
    kept.clear();
  };
  // These indexes mean something only while bucket is not NaN.
  std::size_t first = 0, lowest = 0, highest = 0, last = 0;
  double bucket = nan;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const ScreenPoint p = points[k];
    // Ends the piece without drawing this point. In a run of gaps the later ones find nothing to
    // flush and add no text.
    if (std::isnan(p.y)) {
      if (!std::isnan(bucket)) kept = {first, lowest, highest, last};
      flush();
      bucket = nan;
      open = false;
      continue;
    }
    // x 100.3 falls in bucket 200 and x 100.7 in bucket 201.
    const double b = std::floor(p.x / bucketwidth);
    // NaN differs from every number, so the first point after the start or after a gap opens a
    // bucket here.
    if (b != bucket) {
      if (!std::isnan(bucket)) kept = {first, lowest, highest, last};
      flush();
      bucket = b;
      first = lowest = highest = k;
    }
    if (p.y > points[lowest].y) lowest = k;  // page y grows downwards
    if (p.y < points[highest].y) highest = k;
    last = k;
  }
  // The last bucket has no successor to write it out.
  if (!std::isnan(bucket)) kept = {first, lowest, highest, last};
  flush();
  return d;
}

// Needs at least one file, and at least one row in each, because the axis is taken from the first
// and last rows. Those rows are taken as the earliest and latest, so the rows must be in order of
// time.
SeriesPicture DrawSeries(std::span<const DaySeries> series) {
  SeriesPicture picture;
  SeriesFrame frame;
  // Starting from the opposite extremes lets the first file replace both ends.
  frame.firstclock = std::numeric_limits<double>::max();
  frame.lastclock = std::numeric_limits<double>::lowest();
  for (const DaySeries& s : series) {
    frame.firstclock = std::min(frame.firstclock, ClockOf(s, s.minutes.front()));
    frame.lastclock = std::max(frame.lastclock, ClockOf(s, s.minutes.back()));
  }
  // Widened to whole minutes, then to an hour if shorter: a lone row at 480 gives an axis from 480
  // to 540.
  frame.firstclock = std::floor(frame.firstclock);
  frame.lastclock = std::max(std::ceil(frame.lastclock), frame.firstclock + fewestminutes);

  // One panel per species, in the order the files first name them.
  std::vector<Panel> panels;
  // Matches by species name, so the same species from several files, and its averages, share a
  // panel. The column comes in by reference because its address is kept; the address of a copy
  // would dangle.
  auto add = [&](std::size_t file, const SeriesColumn& column, bool average) {
    auto p = std::find_if(panels.begin(), panels.end(),
                          [&](const Panel& q) { return q.species == column.species; });
    if (p == panels.end()) {
      panels.push_back({column.species, {}, 0.0, 1.0, {}});
      // Looked up again because push_back may move the panels and leave the old iterator invalid.
      p = panels.end() - 1;
    }
    p->curves.push_back({file, &column, average});
  };
  for (std::size_t f = 0; f < series.size(); ++f) {
    for (const SeriesColumn& c : series[f].species) add(f, c, false);
    for (const SeriesColumn& c : series[f].averages) add(f, c, true);
  }

  std::vector<Peak> peaks;
  for (std::size_t f = 0; f < series.size(); ++f)
    peaks.push_back(FindPeak(series[f], panels, picture.notes));

  // Night from the first file that gives it; another run's differing sun is said, not drawn.
  const DaySeries* sun = nullptr;
  for (const DaySeries& s : series) {
    // Only the sunrise is tested, and the sunset is read along with it further down, so a file
    // must give both or neither.
    if (sun == nullptr && s.sunrise) sun = &s;
  }
  std::vector<std::pair<double, double>> nights;
  if (sun == nullptr) {
    picture.notes.push_back(
        "no night shading: no file gives the sunrise and sunset (written before tavro gave "
        "them)");
  } else {
    // On the axis's days: the file's start is on its first day.
    nights = Nights(frame, *sun->sunrise, *sun->sunset);
    for (const DaySeries& s : series) {
      if (&s == sun) continue;
      if (!s.sunrise) {
        picture.notes.push_back(s.filename + " gives no sunrise and sunset; the night shaded is " +
                                sun->filename + "'s");
      } else if (*s.sunrise != *sun->sunrise || *s.sunset != *sun->sunset) {
        picture.notes.push_back("the night shaded is that of " + sun->filename + " (sunset " +
                                ClockOfDay(*sun->sunset) + ", sunrise " +
                                ClockOfDay(*sun->sunrise) + "); " + s.filename + " has sunset " +
                                ClockOfDay(*s.sunset) + ", sunrise " + ClockOfDay(*s.sunrise));
      }
    }
  }

  // The distinct window lengths in file order, for the key's grey line. Empty means there are no
  // average curves to explain.
  std::vector<int> windows;
  for (const DaySeries& s : series) {
    if (!s.averages.empty() &&
        std::find(windows.begin(), windows.end(), s.windowhours) == windows.end())
      windows.push_back(s.windowhours);
  }
  // Must equal the number of lines the key writes below, or the first panel would overlap it or
  // leave a gap. Two files with averages and a sunrise need 2 + 2 + 1 = 5 lines, which puts the
  // first panel at 88 + 105 + 12 = 205.
  const std::size_t keylines = series.size() + (windows.empty() ? 0 : 2) + (sun ? 1 : 0);
  double top = keytop + keyline * static_cast<double>(keylines) + 12.0;
  for (Panel& p : panels) {
    // Taken over the curves of all files and their averages, so one scale fits the whole panel.
    double highest = 0.0;
    for (const Curve& c : p.curves) {
      for (float v : c.column->values) {
        if (!std::isnan(v)) highest = std::max(highest, static_cast<double>(v));
      }
    }
    p.ticks = YTicks(highest);
    p.ymax = p.ticks.back();
    p.top = top;
    top += panelheight + panelgap;
  }
  // Removes the gap added after the last panel. Two panels from 205 have their tops at 205 and
  // 379, and the bottom is 529.
  const double bottom = top - panelgap;
  // Leaves room for the clock labels 17 below the last panel and the axis caption 44 below it.
  const double pageheight = bottom + 64.0;

  std::vector<std::string> names;
  for (const DaySeries& s : series) names.push_back(s.filename);
  const std::string heading = "The day: concentrations against local daylight time";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The viewBox repeats the width and height, so one unit in the drawing is one pixel at the
  // picture's natural size.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", pagewidth) +
         Attr("height", pageheight) + " viewBox=\"0 0 " + SvgNumber(pagewidth) + " " +
         SvgNumber(pageheight) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<title>" + heading + ": " + XmlEscaped(Joined(names)) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\"" + Attr("width", pagewidth) + Attr("height", pageheight) +
         " fill=\"#fff\"/>\n";
  svg += "<text" + Attr("x", pagewidth / 2.0) + Attr("y", titley) +
         " font-size=\"18\" font-weight=\"bold\" text-anchor=\"middle\">" + heading + "</text>\n";
  svg += "<text" + Attr("x", pagewidth / 2.0) + Attr("y", subtitley) +
         " font-size=\"14\" text-anchor=\"middle\">" + XmlEscaped(Joined(names)) + "</text>\n";

  // The key: a line for each file with its dash, its marker and its peak.
  svg += "<g id=\"key\" font-size=\"13\" fill=\"#000\">\n";
  // The baseline of the current key line. Each block below moves it on, so the next one starts on
  // a free line.
  double y = keytop;
  const double sample = 44.0;
  for (std::size_t f = 0; f < series.size(); ++f, y += keyline) {
    svg += "<line" + Attr("x1", frame.left) + Attr("y1", y - 4.0) +
           Attr("x2", frame.left + sample) + Attr("y2", y - 4.0) +
           " stroke=\"#000\" stroke-width=\"1.4\"" + DashAttr(f) + "/>\n";
    svg += Marker(f, {frame.left + sample / 2.0, y - 4.0}, "key-marker");
    svg += "<text" + Attr("x", frame.left + sample + 10.0) + Attr("y", y) + ">" +
           XmlEscaped(series[f].filename + ": " + peaks[f].text) + "</text>\n";
  }
  if (!windows.empty()) {
    std::string hours;
    for (int h : windows) hours += (hours.empty() ? "" : ", ") + std::to_string(h) + "-hour";
    svg += "<line" + Attr("x1", frame.left) + Attr("y1", y - 4.0) +
           Attr("x2", frame.left + sample) + Attr("y2", y - 4.0) +
           " stroke=\"#000\" stroke-width=\"1.4\"/>\n";
    svg += "<text" + Attr("x", frame.left + sample + 10.0) + Attr("y", y) +
           ">thin black: the concentration</text>\n";
    y += keyline;
    svg += "<line" + Attr("x1", frame.left) + Attr("y1", y - 4.0) +
           Attr("x2", frame.left + sample) + Attr("y2", y - 4.0) + " stroke=\"" +
           std::string(averagegrey) + "\" stroke-width=\"4\"/>\n";
    svg += "<text" + Attr("x", frame.left + sample + 10.0) + Attr("y", y) +
           ">thick grey: the running average (" + hours +
           "), drawn at the centre of its window</text>\n";
    y += keyline;
  }
  // Both branches fill the single line that keylines reserves for the sun: a sentence when the
  // axis meets no night, a grey swatch with its hours otherwise.
  if (sun != nullptr && nights.empty()) {
    svg += "<text" + Attr("x", frame.left + sample + 10.0) + Attr("y", y) + ">" +
           XmlEscaped("no night within the hours drawn (sunrise " + ClockOfDay(*sun->sunrise) +
                      ", sunset " + ClockOfDay(*sun->sunset) + ", " + sun->filename + ")") +
           "</text>\n";
  } else if (sun != nullptr) {
    svg += "<rect" + Attr("x", frame.left) + Attr("y", y - 12.0) + Attr("width", sample) +
           Attr("height", 12.0) + " fill=\"" + std::string(nightgrey) + "\" stroke=\"#000\"" +
           " stroke-width=\"0.5\"/>\n";
    svg += "<text" + Attr("x", frame.left + sample + 10.0) + Attr("y", y) + ">" +
           XmlEscaped("night, from sunset " + ClockOfDay(*sun->sunset) + " to sunrise " +
                      ClockOfDay(*sun->sunrise) + " (" + sun->filename + ")") +
           "</text>\n";
  }
  svg += "</g>\n";

  // The time axis's ticks: whole hours, as few as keep at most a dozen intervals.
  const double span = frame.lastclock - frame.firstclock;
  // For a span of 1440 minutes, one hour gives 24 intervals and two hours give 12, so the step is
  // 120. If no step is long enough, the last one, a day, stays.
  double step = 60.0;
  for (double hours : {1.0, 2.0, 3.0, 4.0, 6.0, 12.0, 24.0}) {
    step = 60.0 * hours;
    if (span / step <= mosttimeticks) break;
  }
  std::vector<double> timeticks;
  // Ticks sit on multiples of the step from midnight, not from the start: with a step of 120, an
  // axis from 490 has its first tick at 600, which is 10:00.
  for (double t = std::ceil(frame.firstclock / step) * step; t <= frame.lastclock; t += step)
    timeticks.push_back(t);

  // SVG paints later elements over earlier ones, so the order here is also the layering: night,
  // frame and ticks, curves, then peak markers on top.
  for (std::size_t p = 0; p < panels.size(); ++p) {
    const Panel& panel = panels[p];
    const double ptop = panel.top;
    const double pbottom = ptop + panelheight;
    svg += "<g id=\"panel-" + std::to_string(p + 1) + "\"" + Attr("data-species", panel.species) +
           ">\n";
    for (const auto& [from, to] : nights) {
      svg += "<rect class=\"night\"" + Attr("x", ClockToX(frame, from)) + Attr("y", ptop) +
             Attr("width", ClockToX(frame, to) - ClockToX(frame, from)) +
             Attr("height", panelheight) + " fill=\"" + std::string(nightgrey) + "\"/>\n";
    }
    svg += "<rect" + Attr("x", frame.left) + Attr("y", ptop) + Attr("width", frame.width) +
           Attr("height", panelheight) + " fill=\"none\" stroke=\"#000\" stroke-width=\"1\"/>\n";
    // One path holds the ticks of both axes. Those for time rise from the bottom edge into the
    // panel; those for ppm stick out to the left, towards their labels.
    std::string ticks;
    for (double t : timeticks) {
      const double x = ClockToX(frame, t);
      ticks += 'M';
      ticks += SvgNumber(x);
      ticks += ',';
      ticks += SvgNumber(pbottom);
      ticks += " v";
      ticks += SvgNumber(-ticklength);
      ticks += ' ';
    }
    for (double v : panel.ticks) {
      const double py = PanelY(panel, v);
      ticks += 'M';
      ticks += SvgNumber(frame.left);
      ticks += ',';
      ticks += SvgNumber(py);
      ticks += " h";
      ticks += SvgNumber(-ticklength);
      ticks += ' ';
    }
    if (!ticks.empty()) ticks.pop_back();
    svg += "<path d=\"" + ticks + "\" stroke=\"#000\" stroke-width=\"1\" fill=\"none\"/>\n";
    svg += "<g font-size=\"12\" fill=\"#000\" text-anchor=\"end\">\n";
    for (double v : panel.ticks) {
      // Four pixels below the tick, because y is the text's baseline and the digits should be
      // centred on the tick.
      svg += "<text" + Attr("x", frame.left - ticklength - 3.0) +
             Attr("y", PanelY(panel, v) + 4.0) + ">" + ShortNumber(v) + "</text>\n";
    }
    svg += "</g>\n";
    // The label is turned about its own anchor, so it stays at half the panel's height and reads
    // upwards.
    const double middle = ptop + panelheight / 2.0;
    svg += "<text" + Attr("x", frame.left - 62.0) + Attr("y", middle) +
           " font-size=\"14\" text-anchor=\"middle\" transform=\"rotate(-90 " +
           SvgNumber(frame.left - 62.0) + " " + SvgNumber(middle) + ")\">" +
           XmlEscaped(panel.species + " (ppm)") + "</text>\n";
    // The averages under the concentrations, so that the thin lines stay readable on them.
    for (bool average : {true, false}) {
      for (const Curve& c : panel.curves) {
        if (c.average != average) continue;
        const DaySeries& s = series[c.file];
        std::vector<ScreenPoint> points;
        points.reserve(c.column->values.size());
        for (std::size_t k = 0; k < c.column->values.size(); ++k) {
          // The row times and the window centres must be as long as the column, since one index
          // serves both.
          const double t = average ? s.centre[k] : s.minutes[k];
          const double v = c.column->values[k];
          // An empty average gets a NaN y, which breaks the line there. Its x only has to be a
          // number, as SeriesPathData passes over the point before reading x.
          points.push_back({ClockToX(frame, ClockOf(s, std::isnan(t) ? 0.0 : t)),
                            std::isnan(v) || std::isnan(t) ? nan : PanelY(panel, v)});
        }
        const std::string d = SeriesPathData(points);
        // A column without a single value gets no path element.
        if (d.empty()) continue;
        svg += "<path class=\"" + std::string(average ? "average" : "concentration") + " series-" +
               std::to_string(c.file + 1) + "\" d=\"" + d + "\" fill=\"none\"" +
               (average ? " stroke=\"" + std::string(averagegrey) + "\" stroke-width=\"4\""
                        : std::string(" stroke=\"#000\" stroke-width=\"1.4\"")) +
               DashAttr(c.file) + " stroke-linejoin=\"round\"/>\n";
      }
    }
    for (std::size_t f = 0; f < peaks.size(); ++f) {
      // A file's marker appears in one panel, the one FindPeak chose, even if its other species
      // are drawn elsewhere.
      if (peaks[f].panel != p) continue;
      const ScreenPoint at{ClockToX(frame, peaks[f].clock), PanelY(panel, peaks[f].value)};
      svg += "<g class=\"peak series-" + std::to_string(f + 1) + "\">\n";
      // A dotted line down to the panel's bottom edge, so the time of the peak can be read off the
      // ticks.
      svg += "<line" + Attr("x1", at.x) + Attr("y1", at.y) + Attr("x2", at.x) +
             Attr("y2", pbottom) +
             " stroke=\"#000\" stroke-width=\"0.8\" stroke-dasharray=\"1 2\"/>\n";
      svg += Marker(f, at, "peak-marker");
      svg += "</g>\n";
    }
    svg += "</g>\n";
  }

  svg += "<g id=\"time-axis\" font-size=\"12\" fill=\"#000\" text-anchor=\"middle\">\n";
  // Labelled once, under the last panel, as the panels share the axis. Past midnight the clock
  // begins again: 1560 reads 02:00.
  for (double t : timeticks) {
    svg += "<text" + Attr("x", ClockToX(frame, t)) + Attr("y", bottom + 17.0) + ">" +
           ClockOfDay(t) + "</text>\n";
  }
  svg += "<text" + Attr("x", frame.left + frame.width / 2.0) + Attr("y", bottom + 44.0) +
         " font-size=\"14\">local daylight time</text>\n";
  svg += "</g>\n</svg>\n";
  picture.svg = std::move(svg);

  std::vector<std::string> species;
  for (const Panel& p : panels) species.push_back(p.species);
  picture.summary = std::to_string(series.size()) + " series: " + Joined(species) +
                    (sun == nullptr   ? "; no night shading"
                     : nights.empty() ? "; no night within the hours drawn"
                                      : "; night from " + sun->filename);
  return picture;
}

// From runs/CB4-series.csv and old/CB05.csv comes runs/CB4+CB05-series.svg.
std::string SeriesPictureName(std::span<const std::string> arguments) {
  std::string name;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view typed = TrimTrailingBlanks(arguments[k]);
    std::string stem;
    const std::string_view last = typed.substr(LastComponentStart(typed));
    // A last component of just ".csv" is too short to count as having the ending, as no name would
    // be left.
    std::string lower(last.size() > 4 ? last.substr(last.size() - 4) : std::string_view());
    // Changes only the letters A to Z, whatever the locale, so .CSV counts as .csv too.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".csv") {
      stem = std::string(typed.substr(0, typed.size() - 4));
      constexpr std::string_view suffix = "-series";
      // Removed only when some name remains before it: a file called -series.csv keeps "-series"
      // as its stem.
      if (stem.ends_with(suffix) && stem.size() > suffix.size() + LastComponentStart(stem))
        stem.erase(stem.size() - suffix.size());
    } else {
      stem = BaseName(typed);
    }
    // The folder is the first file's.
    if (k == 0) {
      name = stem;
    } else {
      name += '+';
      name += stem.substr(LastComponentStart(stem));
    }
  }
  return name + "-series.svg";
}

}  // namespace isodraw
