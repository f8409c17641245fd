/*
 * Turns the member rows of a spread CSV into a grey dot cloud for the diagram and a range for its
 * caption. Parsing finds the columns by header name, collects the values and sorts the
 * requirements once; the caption step takes its percentiles from that order. Drawing runs in two
 * steps: points outside the axes are dropped and the rest mapped to the page, then the mapped
 * points are written as one SVG group.
 */
#include "isodraw/spread_cloud.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "common/percentile.h"
#include "isodraw/csv_records.h"
#include "isodraw/number_fields.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

// The 5th to 95th percentile encloses the 90 % that WithSpreadRange writes as fixed text, so
// shares and wording must change together.
constexpr double lowshare = 0.05;
constexpr double highshare = 0.95;
constexpr double dotradius = 2.2;

// A point on the frame, as the control path's points are judged.
bool OnTheAxes(const PlotFrame& frame, DataPoint p) {
  // The slack is relative: with vocmax 2.0 a point up to 2.000000002 still counts as on the axis.
  // The zero ends have none.
  constexpr double rounding = 1e-9;
  return p.voc >= 0.0 && p.nox >= 0.0 && p.voc <= frame.vocmax * (1.0 + rounding) &&
         p.nox <= frame.noxmax * (1.0 + rounding);
}

// Columns may stand in any order; of two with the same name the first is taken.
std::size_t Column(const CsvRecord& head, std::string_view name, const std::string& filename) {
  for (std::size_t k = 0; k < head.fields.size(); ++k) {
    if (head.fields[k] == name) return k;
  }
  StopAtLine(filename, head.lineno,
             "no column " + std::string(name) + ": this is no spread file of tavro --csv");
}

// A field that is empty where the member gave nothing, otherwise a number.
std::optional<double> Field(const CsvRecord& r, std::size_t k, std::string_view name,
                            const std::string& filename) {
  // A row shorter than the header counts as having an empty field here, not as an error.
  if (k >= r.fields.size() || r.fields[k].empty()) return std::nullopt;
  const std::optional<double> v = ParseReal(r.fields[k]);
  // Infinities and NaN stop the run as well; a NaN would break the ordering that the sort of the
  // requirements needs.
  if (!v || !std::isfinite(*v)) {
    StopAtLine(filename, r.lineno, std::string(name) + " is no number: " + Quoted(r.fields[k]));
  }
  return v;
}

}  // namespace

std::string SpreadFileName(const std::string& dravfile) {
  const std::string mark = "-drav";
  // The last mark is the one replaced: x-drav-y-drav-2.csv gives x-drav-y-spread-2.csv.
  const std::size_t at = dravfile.rfind(mark);
  if (at == std::string::npos || !dravfile.ends_with(".csv")) return "";
  std::string name = dravfile;
  name.replace(at, mark.size(), "-spread");
  return name;
}

std::optional<SpreadCloud> ReadSpreadCloud(const std::string& filename) {
  struct stat s {};
  if (filename.empty() || stat(filename.c_str(), &s) != 0) return std::nullopt;
  return ParseSpreadCloud(LineReader::OfFile(filename));
}

SpreadCloud ParseSpreadCloud(LineReader lines) {
  const std::string filename = lines.FileName();
  CsvReader reader(lines);
  const std::optional<CsvRecord> head = reader.Next();
  if (!head) StopAtLine(filename, 1, "the file is empty: this is no spread file of tavro --csv");
  const std::size_t voc = Column(*head, "base_voc", filename);
  const std::size_t nox = Column(*head, "base_nox", filename);
  const std::size_t cut = Column(*head, "voc_requirement", filename);
  SpreadCloud cloud;
  while (const std::optional<CsvRecord> r = reader.Next()) {
    // Counted before any field is looked at, so members can exceed the sizes of both lists.
    ++cloud.members;
    const std::optional<double> v = Field(*r, voc, "base_voc", filename);
    const std::optional<double> n = Field(*r, nox, "base_nox", filename);
    // A base point needs both coordinates; a row with only one still gives its requirement below.
    if (v && n) cloud.bases.push_back({*v, *n});
    if (const std::optional<double> c = Field(*r, cut, "voc_requirement", filename)) {
      cloud.requirements.push_back(*c);
    }
  }
  std::sort(cloud.requirements.begin(), cloud.requirements.end());
  return cloud;
}

std::string WithSpreadRange(const std::string& caption, const DravSummary& drav,
                            const SpreadCloud& cloud) {
  if (cloud.requirements.empty()) return caption;
  // Rounding to float cannot reverse the order of two values, so the copy is still ascending.
  std::vector<float> cuts(cloud.requirements.begin(), cloud.requirements.end());
  const std::span<const float> sorted(cuts);
  const std::string range = "90 % of members " + FixedDecimals(Percentile(sorted, lowshare), 0) +
                            "-" + FixedDecimals(Percentile(sorted, highshare), 0) + " %";
  if (drav.requirement) {
    const std::string figure = FixedDecimals(*drav.requirement, 1) + " %";
    // The figure is found only if the caption writes it with one decimal. "58.1 % for" then
    // becomes "58.1 %, 90 % of members 49-66 %, for"; otherwise the range goes to the end.
    const std::size_t at = caption.find(figure);
    if (at != std::string::npos) {
      std::string text = caption;
      text.insert(at + figure.size(), ", " + range + ",");
      return text;
    }
  }
  return caption + "; " + range;
}

std::vector<ScreenPoint> CloudOnPage(const SpreadCloud& cloud, const PlotFrame& frame) {
  std::vector<ScreenPoint> points;
  for (const DataPoint& p : cloud.bases) {
    if (OnTheAxes(frame, p)) points.push_back(MapToScreen(frame, p));
  }
  return points;
}

void CloudSvg(std::string& svg, const std::vector<ScreenPoint>& points) {
  if (points.empty()) return;
  // The opacity applies to each dot, not to the group as a whole, so overlapping dots look darker.
  svg += "<g id=\"spread-cloud\" fill=\"#777\" fill-opacity=\"0.3\" stroke=\"none\">\n";
  for (const ScreenPoint& p : points) {
    svg += "<circle cx=\"" + SvgNumber(p.x) + "\" cy=\"" + SvgNumber(p.y) + "\" r=\"" +
           SvgNumber(dotradius) + "\"/>\n";
  }
  svg += "</g>\n";
}

}  // namespace isodraw
