/*
 * Picks out of the future year's plot file the O3 isopleth that lies at the target, and refuses
 * files that cannot share a diagram with the base year's. FindFutureLine compares the axes first,
 * then looks for the first O3 request with the target among its levels, copies that level's pieces
 * and notes what else the file holds. CheckFutureReach comes later, once the scales of a grid are
 * known, and tests the points that were found. Both stop the run by throwing ProgramStop, and the
 * FutureLine is all that passes between them.
 */
#include "isodraw/future_line.h"

#include <cstddef>

#include "common/program_stop.h"
#include "isodraw/control_path.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

constexpr std::string_view ozone = "O3";

std::string Axes(double voc, double nox) {
  return "VOC to " + ShortNumber(voc) + " ppmC, NOx to " + ShortNumber(nox) + " ppm";
}

std::string Maximum(const std::optional<double>& v) {
  return v ? ShortNumber(*v) : std::string("none");
}

// The two files must put a point at the same place: the same header maxima (the scales of their
// grids rounded up) and the same axis maxima of their options.
void CheckSameAxes(const PlotFile& future, const std::string& futurename, const PlotFile& base,
                   const std::string& basename) {
  const std::string both = "isodraw: " + futurename + " and " + basename;
  const std::string why =
      ": the future year's grid must be simulated over the base year's VOC and NOx and traced "
      "with the same XMAX and YMAX";
  // The comparison is exact, without a tolerance: any difference in a maximum would shift the
  // future line against the base year's isopleths.
  if (future.vocaxis != base.vocaxis || future.noxaxis != base.noxaxis) {
    throw ProgramStop(both + " have axes of other scales (" + futurename + ": " +
                      Axes(future.vocaxis, future.noxaxis) + "; " + basename + ": " +
                      Axes(base.vocaxis, base.noxaxis) + ")" + why);
  }
  const PlotOptions& f = future.options;
  const PlotOptions& b = base.options;
  // Two optionals are equal when both are empty or both hold the same number, so an XMAX of 2
  // against no XMAX stops the run even where the header maxima agree.
  if (f.xmax != b.xmax || f.ymax != b.ymax) {
    throw ProgramStop(both + " have other axis maxima (" + futurename + ": XMAX " +
                      Maximum(f.xmax) + ", YMAX " + Maximum(f.ymax) + "; " + basename + ": XMAX " +
                      Maximum(b.xmax) + ", YMAX " + Maximum(b.ymax) + ")" + why);
  }
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
  return text;
}

// The levels of a request as its labels write them, each once.
std::vector<std::string> LevelsOf(const SpeciesPlot& species) {
  std::vector<std::string> levels;
  for (const IsoplethLine& line : species.lines) {
    std::string text = line.label;
    text.erase(0, text.find_first_not_of(' '));
    // Only neighbours are compared, so the records of one level must follow each other to be
    // listed once: the labels 80, 80, 120 give 80, 120.
    if (levels.empty() || levels.back() != text) levels.push_back(text);
  }
  return levels;
}

}  // namespace

FutureLine FindFutureLine(const PlotFile& future, const std::string& futurename,
                          const PlotFile& base, const std::string& basename, double targetppm,
                          const std::string& dravname) {
  CheckSameAxes(future, futurename, base, basename);
  FutureLine found;
  found.filename = futurename;
  const SpeciesPlot* request = nullptr;
  std::vector<std::string> others;
  std::vector<std::string> levels;
  bool anyozone = false;
  for (const SpeciesPlot& species : future.species) {
    if (species.name != ozone) {
      others.push_back(species.name);
      continue;
    }
    anyozone = true;
    // The first O3 request with the target wins. A later one is neither searched nor mentioned in
    // the notes.
    if (request != nullptr) continue;
    // The label is judged with its own request's units, since the target is in ppm and requests
    // may differ in units.
    for (const IsoplethLine& line : species.lines)
      if (IsTargetLevel(line.label, species.units, targetppm)) request = &species;
    if (request == nullptr)
      for (const std::string& level : LevelsOf(species))
        levels.push_back(level + " " + species.units);
  }
  // This case is tested before the missing target, because request is null here too and the
  // message would then list no levels instead of naming the real cause.
  if (!anyozone) {
    throw ProgramStop("isodraw: " + futurename +
                      " has no O3: the future year's target line is an ozone isopleth; trace "
                      "the future year's grid with PLOT=O3 PPB");
  }
  if (request == nullptr) {
    throw ProgramStop("isodraw: " + futurename + " has no O3 isopleth at the target of " +
                      ShortNumber(targetppm) + " ppm of " + dravname + " (its O3 levels: " +
                      (levels.empty() ? std::string("none") : Joined(levels)) +
                      "); trace the future year's grid at the target, PLOT=O3 PPB " +
                      TargetLevelText(targetppm, "PPB") + ";");
  }
  std::vector<std::string> passed;
  for (const IsoplethLine& line : request->lines) {
    if (IsTargetLevel(line.label, request->units, targetppm)) {
      // The points are copied, since ReadFutureLine drops its PlotFile when it returns. A record
      // without points adds no piece, so pieces can stay empty although the target's label was
      // found.
      if (!line.points.empty()) found.pieces.push_back(line.points);
    }
  }
  for (const std::string& level : LevelsOf(*request))
    if (!IsTargetLevel(level, request->units, targetppm)) passed.push_back(level);
  if (!passed.empty())
    found.notes.push_back(futurename +
                          ": only the O3 isopleth at the target is drawn, not its other levels (" +
                          Joined(passed) + ")");
  if (!others.empty())
    found.notes.push_back(futurename + ": only O3 is drawn from it; " + Joined(others) +
                          (others.size() == 1 ? " is" : " are") + " not");
  return found;
}

void CheckFutureReach(const FutureLine& line, DataPoint gridscales, const std::string& gridname) {
  // The plot file's points carry single precision; the grid's scales four significant digits.
  constexpr double rounding = 1e-4;
  for (const std::vector<DataPoint>& piece : line.pieces) {
    for (DataPoint p : piece) {
      // Only the upper ends are tested, and the first point beyond one of them stops the run. With
      // a VOC scale of 2 the limit is 2.0002: a point at 2.0001 passes, one at 2.0003 does not.
      if (p.voc > gridscales.voc * (1.0 + rounding) || p.nox > gridscales.nox * (1.0 + rounding)) {
        throw ProgramStop("isodraw: " + line.filename +
                          ": the future year's target line reaches beyond the scales of " +
                          gridname + " (VOC " + ShortNumber(gridscales.voc) + " ppmC, NOx " +
                          ShortNumber(gridscales.nox) +
                          " ppm): the future year's grid must be simulated over the base year's "
                          "VOC and NOx");
      }
    }
  }
}

}  // namespace isodraw
