#include "isodraw/diagram_svg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/label_placement.h"
#include "isodraw/smooth_path.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

constexpr double ticklength = 6.0;
constexpr double regionoffset = 70.0;  // where a region's name would best sit, off the ridge

std::vector<ScreenPoint> OnPage(const PlotFrame& frame, const std::vector<DataPoint>& points) {
  std::vector<ScreenPoint> page;
  page.reserve(points.size());
  for (DataPoint p : points) page.push_back(MapToScreen(frame, p));
  return DistinctPoints(page);
}

double PageLength(const std::vector<ScreenPoint>& line) {
  double length = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i)
    length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  return length;
}

// The ridge's height on the page at x, from the points of all its stretches; flat beyond them.
// Only tells on which side of the ridge a label stands.
double RidgeHeightAt(const std::vector<ScreenPoint>& ridge, double x) {
  if (x <= ridge.front().x) return ridge.front().y;
  for (std::size_t i = 1; i < ridge.size(); ++i) {
    if (x <= ridge[i].x) {
      double span = ridge[i].x - ridge[i - 1].x;
      double f = span > 0.0 ? (x - ridge[i - 1].x) / span : 1.0;
      return ridge[i - 1].y + f * (ridge[i].y - ridge[i - 1].y);
    }
  }
  return ridge.back().y;
}

// A point of the middle of the line and the unit normal there that points up the page.
struct MiddleAndNormal {
  ScreenPoint middle;
  ScreenPoint upnormal;
};

MiddleAndNormal MiddleOf(const std::vector<ScreenPoint>& line) {
  double half = PageLength(line) / 2.0;
  double walked = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    double dx = line[i].x - line[i - 1].x;
    double dy = line[i].y - line[i - 1].y;
    double d = std::hypot(dx, dy);
    if (walked + d >= half || i + 1 == line.size()) {
      double f = d > 0.0 ? std::clamp((half - walked) / d, 0.0, 1.0) : 0.0;
      ScreenPoint normal{dy / d, -dx / d};
      if (normal.y > 0.0) normal = {-normal.x, -normal.y};
      return {{line[i - 1].x + f * dx, line[i - 1].y + f * dy}, normal};
    }
    walked += d;
  }
  return {line.front(), {0.0, -1.0}};
}

void PlaceRidgeTexts(LabelScene& scene, const std::vector<std::size_t>& ridgelines) {
  std::vector<ScreenPoint> all;
  std::size_t longest = ridgelines.front();
  for (std::size_t k : ridgelines) {
    all.insert(all.end(), scene.lines[k].begin(), scene.lines[k].end());
    if (PageLength(scene.lines[k]) > PageLength(scene.lines[longest])) longest = k;
  }
  std::sort(all.begin(), all.end(), [](ScreenPoint a, ScreenPoint b) { return a.x < b.x; });
  PlaceLabelOnLine(scene, longest, "ridge line", LabelKind::Ridge);

  MiddleAndNormal m = MiddleOf(scene.lines[longest]);
  constexpr double clearance = 3.0;
  // More NOx is higher on the page: VOC-limited air lies above the ridge.
  auto above = [&](ScreenPoint p) { return p.y < RidgeHeightAt(all, p.x) - clearance; };
  auto below = [&](ScreenPoint p) { return p.y > RidgeHeightAt(all, p.x) + clearance; };
  ScreenPoint up{m.middle.x + regionoffset * m.upnormal.x,
                 m.middle.y + regionoffset * m.upnormal.y};
  ScreenPoint down{m.middle.x - regionoffset * m.upnormal.x,
                   m.middle.y - regionoffset * m.upnormal.y};
  PlaceLabelInRegion(scene, "VOC-limited", LabelKind::Region, above, up);
  PlaceLabelInRegion(scene, "NOx-limited", LabelKind::Region, below, down);
}

std::string Attr(std::string_view name, double v) {
  std::string attr(1, ' ');
  attr += name;
  attr += "=\"";
  attr += SvgNumber(v);
  attr += '"';
  return attr;
}

void Axes(std::string& svg, const PlotFrame& frame, const PlotOptions& options) {
  const double bottom = frame.top + frame.height;
  svg += "<g id=\"axes\" fill=\"none\" stroke=\"#000\" stroke-width=\"1\">\n";
  svg += "<rect" + Attr("x", frame.left) + Attr("y", frame.top) + Attr("width", frame.width) +
         Attr("height", frame.height) + "/>\n";
  std::vector<double> xticks = AxisTicks(frame.vocmax, options.xtic.value_or(0));
  std::vector<double> yticks = AxisTicks(frame.noxmax, options.ytic.value_or(0));
  std::string xlabels;
  std::string ylabels;
  int xdecimals = TickDecimals(xticks);
  int ydecimals = TickDecimals(yticks);
  for (double v : xticks) {
    double x = MapToScreen(frame, {v, 0.0}).x;
    svg += "<line" + Attr("x1", x) + Attr("y1", bottom) + Attr("x2", x) +
           Attr("y2", bottom + ticklength) + "/>\n";
    xlabels += "<text" + Attr("x", x) + Attr("y", bottom + ticklength + 15.0) + ">" +
               FixedDecimals(v, xdecimals) + "</text>\n";
  }
  for (double v : yticks) {
    double y = MapToScreen(frame, {0.0, v}).y;
    svg += "<line" + Attr("x1", frame.left - ticklength) + Attr("y1", y) + Attr("x2", frame.left) +
           Attr("y2", y) + "/>\n";
    ylabels += "<text" + Attr("x", frame.left - ticklength - 4.0) + Attr("y", y + 4.5) + ">" +
               FixedDecimals(v, ydecimals) + "</text>\n";
  }
  svg += "</g>\n";
  svg += "<g id=\"tick-labels\" font-size=\"13\" fill=\"#000\">\n";
  svg += "<g text-anchor=\"middle\">\n" + xlabels + "</g>\n";
  svg += "<g text-anchor=\"end\">\n" + ylabels + "</g>\n";
  svg += "</g>\n";
  double xtitle = frame.left + frame.width / 2.0;
  double ytitle = frame.top + frame.height / 2.0;
  svg += "<g id=\"axis-titles\" font-size=\"15\" fill=\"#000\" text-anchor=\"middle\">\n";
  svg += "<text" + Attr("x", xtitle) + Attr("y", bottom + 50.0) + ">VOC (ppmC)</text>\n";
  svg += "<text" + Attr("x", frame.left - 66.0) + Attr("y", ytitle) + " transform=\"rotate(-90 " +
         SvgNumber(frame.left - 66.0) + " " + SvgNumber(ytitle) + ")\">NOx (ppm)</text>\n";
  svg += "</g>\n";
}

void Labels(std::string& svg, const LabelScene& scene) {
  svg += "<g id=\"labels\" fill=\"#000\" text-anchor=\"middle\">\n";
  for (const PlacedLabel& label : scene.labels) {
    const Box& b = label.box;
    svg += "<rect" + Attr("x", b.x0) + Attr("y", b.y0) + Attr("width", b.x1 - b.x0) +
           Attr("height", b.y1 - b.y0) + " fill=\"#fff\"/>\n";
    double size = FontSizeOf(label.kind);
    std::string style = label.kind == LabelKind::Level ? "" : " font-style=\"italic\"";
    svg += "<text" + Attr("x", label.centre.x) + Attr("y", label.centre.y + 0.36 * size) +
           Attr("font-size", size) + style + ">" + XmlEscaped(label.text) + "</text>\n";
  }
  svg += "</g>\n";
}

}  // namespace

std::string LevelText(std::string_view label) {
  std::string text;
  if (label.starts_with('.')) {
    text = "0";
  } else if (label.starts_with("-.")) {
    text = "-0";
    label.remove_prefix(1);
  }
  text += label;
  return text;
}

std::string UnitsText(std::string_view units) {
  if (units == "PPM" || units == "ppm") return "ppm";
  if (units == "PPHM" || units == "pphm") return "pphm";
  if (units == "PPB" || units == "ppb") return "ppb";
  if (units == "PPT" || units == "ppt") return "ppt";
  if (units == "CMS" || units == "cms") return "molecules/cm\u00b3";
  return std::string(units);
}

DiagramLayout LayOutDiagram(const PlotFile& plot, const SpeciesPlot& species,
                            const RidgeLine* ridge) {
  DiagramLayout layout;
  const PlotFrame& frame = layout.frame = FrameOf(plot);
  LabelScene& scene = layout.scene;
  scene.area = {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  for (const IsoplethLine& line : species.lines) scene.lines.push_back(OnPage(frame, line.points));
  layout.isopleths = scene.lines.size();
  if (ridge != nullptr) {
    for (const std::vector<DataPoint>& stretch : ridge->stretches) {
      std::vector<ScreenPoint> page = OnPage(frame, stretch);
      if (page.size() < 2) continue;
      layout.ridgelines.push_back(scene.lines.size());
      scene.lines.push_back(std::move(page));
    }
  }
  for (std::size_t k = 0; k < layout.isopleths; ++k) {
    std::string text = LevelText(species.lines[k].label);
    if (text.empty() || scene.lines[k].size() < 2) continue;
    PlaceLabelOnLine(scene, k, text, LabelKind::Level);
  }
  if (!layout.ridgelines.empty()) PlaceRidgeTexts(scene, layout.ridgelines);
  return layout;
}

std::string DiagramSvg(const PlotFile& plot, const SpeciesPlot& species, const RidgeLine* ridge) {
  const DiagramLayout layout = LayOutDiagram(plot, species, ridge);
  const PlotFrame& frame = layout.frame;
  const LabelScene& scene = layout.scene;
  const std::size_t isopleths = layout.isopleths;
  const std::vector<std::size_t>& ridgelines = layout.ridgelines;

  const std::string title = XmlEscaped(plot.title);
  const std::string heading =
      XmlEscaped(species.name) + " peak isopleths (" + XmlEscaped(UnitsText(species.units)) + ")";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", pagewidth) +
         Attr("height", pageheight) + " viewBox=\"0 0 " + SvgNumber(pagewidth) + " " +
         SvgNumber(pageheight) + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  svg += "<title>" + (title.empty() ? heading : title + ": " + heading) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\"" + Attr("width", pagewidth) + Attr("height", pageheight) +
         " fill=\"#fff\"/>\n";
  svg += "<g fill=\"#000\" text-anchor=\"middle\">\n";
  if (!title.empty())
    svg += "<text" + Attr("x", pagewidth / 2.0) + " y=\"34\" font-size=\"18\"" +
           " font-weight=\"bold\">" + title + "</text>\n";
  svg += "<text" + Attr("x", pagewidth / 2.0) + " y=\"62\" font-size=\"15\">" + heading +
         "</text>\n</g>\n";
  svg += "<defs><clipPath id=\"plot-area\"><rect" + Attr("x", frame.left) + Attr("y", frame.top) +
         Attr("width", frame.width) + Attr("height", frame.height) + "/></clipPath></defs>\n";
  svg +=
      "<g id=\"isopleths\" clip-path=\"url(#plot-area)\" fill=\"none\" stroke=\"#000\""
      " stroke-width=\"1.4\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  for (std::size_t k = 0; k < isopleths; ++k) {
    std::string d = SmoothPathData(scene.lines[k]);
    if (!d.empty()) svg += "<path d=\"" + d + "\"/>\n";
  }
  svg += "</g>\n";
  if (!ridgelines.empty()) {
    svg +=
        "<g id=\"ridge-line\" clip-path=\"url(#plot-area)\" fill=\"none\" stroke=\"#000\""
        " stroke-width=\"1.6\" stroke-dasharray=\"9 5\">\n";
    for (std::size_t k : ridgelines)
      svg += "<path d=\"" + SmoothPathData(scene.lines[k]) + "\"/>\n";
    svg += "</g>\n";
  }
  Axes(svg, frame, plot.options);
  Labels(svg, scene);
  svg += "</svg>\n";
  return svg;
}

}  // namespace isodraw
