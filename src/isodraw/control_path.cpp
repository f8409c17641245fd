#include "isodraw/control_path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

// A NaN coordinate fails these comparisons and so counts as outside. With vocmax 2.0 a VOC up to
// 2.000000002 is still accepted.
bool WithinAxes(const PlotFrame& frame, DataPoint p) {
  // A point written at an axis maximum is on the frame, not beyond it.
  constexpr double rounding = 1e-9;
  return p.voc >= 0.0 && p.nox >= 0.0 && p.voc <= frame.vocmax * (1.0 + rounding) &&
         p.nox <= frame.noxmax * (1.0 + rounding);
}

std::string PointText(DataPoint p) {
  return "VOC " + ShortNumber(p.voc) + " ppmC, NOx " + ShortNumber(p.nox) + " ppm";
}

// The mixing ratios a diagram's levels may be in, as parts per million of the estimate; a
// diagram in other units (molecules/cm3 wants the air's density) keeps the estimate's ppm.
struct RatioUnit {
  std::string_view upper;
  std::string_view lower;
  double perppm;
};
constexpr std::array<RatioUnit, 4> ratiounits{
    {{"PPM", "ppm", 1.0}, {"PPHM", "pphm", 100.0}, {"PPB", "ppb", 1000.0}, {"PPT", "ppt", 1.0e6}}};

// Three significant digits, as ShortNumber keeps them, but a whole number of up to nine digits
// in full: a level of 200000 ppt reads as the diagram's own labels do, not as 2e+05.
std::string LevelNumber(double v) {
  if (!(v >= 1000.0 && v < 1e9)) return ShortNumber(v);
  const double unit = std::pow(10.0, std::floor(std::log10(v)) - 2.0);
  std::array<char, 16> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.0f", std::round(v / unit) * unit);
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return ShortNumber(v);
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string OzoneText(double ppm, std::string_view units) {
  for (const RatioUnit& u : ratiounits)
    if (units == u.upper || units == u.lower)
      return LevelNumber(ppm * u.perppm) + " " + std::string(u.lower);
  return ShortNumber(ppm) + " ppm";
}

// The level's concentration per ppm in the units of a plot request; 0 for units unknown.
double PerPpm(std::string_view units) {
  for (const RatioUnit& u : ratiounits)
    if (units == u.upper || units == u.lower) return u.perppm;
  if (units == "CMS" || units == "cms") return 2.45e13;
  return 0.0;
}

std::string Hours(double window) {
  return "(" + ShortNumber(window) + "-hour)";
}

// Why the estimate gave no requirement, as the caption says it after the target.
std::string WhyNone(const DravSummary& drav) {
  const std::string_view code = drav.norequirement;
  if (code == "above_90_percent" && drav.calculatedcut)
    return ": the calculated cut of " + FixedDecimals(*drav.calculatedcut, 1) + " % is above 90 %";
  if (code == "above_90_percent") return ": the calculated cut is above 90 %";
  if (code == "vocl_simulation") return ": one VOCL simulation was asked for instead";
  if (code == "tables_only") return ": tables of changes were asked for instead";
  if (code == "search_not_met") return ": the search did not reach it (EXT/TRYS)";
  if (code == "no_voc_above_target") return ": even with no VOC the peak stays above it";
  if (code == "falling_branch") return ": reached only where more VOC gives less ozone";
  if (code == "increase_of_100_percent") return ": reached only at a VOC increase of 100 % or more";
  return "";
}

// One of the other levers as the caption gives it: its cut, "none needed" where the target is
// met without one, or "none".
std::string LeverText(std::string_view name, const std::optional<double>& cut,
                      std::string_view code) {
  if (cut) return std::string(name) + " " + FixedDecimals(*cut, 1) + " %";
  return std::string(name) + (code == "already_met" ? " none needed" : " none");
}

}  // namespace

std::string LeverCaption(const DravSummary& drav) {
  const bool nox = drav.noxrequirement || !drav.noxnorequirement.empty();
  const bool equal = drav.equalrequirement || !drav.equalnorequirement.empty();
  if (!nox && !equal) return "";
  std::string text;
  if (nox) text += LeverText("NOx control requirement", drav.noxrequirement, drav.noxnorequirement);
  if (nox && equal) text += ", ";
  if (equal)
    text += LeverText(nox ? "equal-percent" : "Equal-percent control requirement",
                      drav.equalrequirement, drav.equalnorequirement);
  return text;
}

bool IsTargetLevel(std::string_view label, std::string_view units, double targetppm) {
  const double perppm = PerPpm(units);
  const std::size_t first = label.find_first_not_of(' ');
  if (perppm <= 0.0 || first == std::string_view::npos) return false;
  const std::string text(label.substr(first, label.find_last_not_of(' ') + 1 - first));
  char* end = nullptr;
  const double level = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(level)) return false;
  // The unit of the last digit written: 10 to the exponent, less the decimals of the mantissa.
  const std::size_t e = text.find_first_of("Ee");
  const std::string mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const double lastdigit = std::pow(10.0, exponent - decimals);
  const double target = targetppm * perppm;
  // The file's numbers and the target both come through single precision.
  constexpr double rounding = 1e-6;
  return std::fabs(level - target) <= 0.5 * lastdigit + rounding * std::fabs(target);
}

std::string TargetLevelText(double targetppm, std::string_view units) {
  for (const RatioUnit& u : ratiounits)
    if (units == u.upper || units == u.lower) return LevelNumber(targetppm * u.perppm);
  return ShortNumber(targetppm) + " ppm";
}

std::string TargetOzoneText(double targetppm, std::string_view units) {
  return OzoneText(targetppm, units);
}

ControlPath LayOutControlPath(const DravSummary& drav, const PlotFrame& frame,
                              std::string_view units, const std::string& filename) {
  ControlPath path;
  const std::string target =
      "a target of " + OzoneText(drav.target, units) + " " + Hours(drav.window);
  if (drav.requirement) {
    path.caption =
        "VOC control requirement " + FixedDecimals(*drav.requirement, 1) + " % for " + target;
  } else {
    const std::string why = WhyNone(drav);
    path.caption = why.empty() ? "No VOC control requirement was found for " + target
                               : "No VOC control requirement for " + target + why;
  }
  // The other levers go on a line of their own under it: one line holds only so much.
  path.levers = LeverCaption(drav);
  path.basetext = "design " + OzoneText(drav.designo3, units);
  path.futuretext = "future year";
  path.ratiotext = "VOC/NOx " + ShortNumber(drav.baseratio);

  const std::string axes = " lies outside the axes (VOC to " + ShortNumber(frame.vocmax) +
                           " ppmC, NOx to " + ShortNumber(frame.noxmax) + " ppm)";
  const DataPoint base{drav.basevoc, drav.basenox};
  if (WithinAxes(frame, base)) {
    path.base = MapToScreen(frame, base);
  } else {
    path.notes.push_back(filename + ": the base point (" + PointText(base) + ")" + axes +
                         "; it is not drawn, nor the arrow from it");
  }
  if (drav.futurevoc) {
    const DataPoint future{*drav.futurevoc, drav.futurenox};
    if (WithinAxes(frame, future)) {
      path.future = MapToScreen(frame, future);
    } else {
      path.notes.push_back(filename + ": the future point (" + PointText(future) + ")" + axes +
                           "; it is not drawn, nor the arrow to it");
    }
  }

  // The ratio line leaves the axes at their top or at their right, whichever it meets first.
  const double reach = std::min(frame.vocmax / base.voc, frame.noxmax / base.nox);
  path.origin = MapToScreen(frame, {0.0, 0.0});
  path.ratioend = MapToScreen(frame, {base.voc * reach, base.nox * reach});
  path.ratioline = std::isfinite(path.ratioend.x) && std::isfinite(path.ratioend.y);
  return path;
}

}  // namespace isodraw
