/*
 * Turns a finished DravOutcome into the closing summary, printed alike to the report and to the
 * console. PrintDravSummary runs WriteSummary once for either output; it writes the ozone and
 * base-year figures, how the estimate ended, the other levers, the regime and then the warnings.
 * Aligned figures go through the Format constants, while sentences of varying length are built as
 * strings and wrapped by WriteFolded. The outcome is read through const references and nothing is
 * simulated here, so it has to be complete before the call.
 */
#include "planning/drav_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "planning/drav_regime.h"
#include "simulation/peak_window.h"

namespace {

// The formats use Fortran edit descriptors: a slash ends a line, T51 moves to column 51 so that
// the figures line up, and F10.4 is a field of ten columns with four decimals. The values passed
// to Write must match the descriptors in order and type.
constexpr Format kHead(R"(" "/" SUMMARY OF THE CONTROL ESTIMATE"/)");
constexpr Format kOzone(
    R"(" Design ozone of the base year,", I2, "-hour average", T51, F10.4, " ppm"/)"
    R"(" Target ozone of the future year,", I2, "-hour average", T51, F10.4, " ppm")");
constexpr Format kBase(
    R"(" Base-year VOC", T51, F10.5, " ppmC"/" Base-year NOx", T51, F10.5, " ppm"/)"
    R"(" Base-year VOC/NOx", T51, F10.3)");
constexpr Format kBasePeak(R"(" Peak ozone at the base point", T51, F10.4, " ppm")");
constexpr Format kBasePeakUnknown(R"(" Peak ozone at the base point", T51, "   unknown")");
constexpr Format kFuture(
    R"(" Future-year NOx", T51, F10.5, " ppm"/" Future-year CO", T51, F10.3, " ppm")");
constexpr Format kRequirement(R"(" Future-year VOC that meets the target", T51, F10.5, " ppmC"/)"
                              R"(" VOC control requirement", T51, F10.1, " Percent")");
// The cut has two decimals here against one in kRequirement: 90.04 with one decimal would read
// 90.0, at odds with the text that it is more than 90 percent.
constexpr Format kUnrealistic(
    R"(" Future-year VOC that meets the target", T51, F10.5, " ppmC"/)"
    R"(" Calculated reduction of VOC", T51, F10.2, " Percent"/)"
    R"(" No VOC control requirement is given: a reduction of more than 90 percent"/)"
    R"(" may be unrealistic with these inputs. An isopleth diagram is recommended.")");
constexpr Format kVocl(
    R"(" Future-year VOC of the VOCL simulation", T51, F10.5, " ppmC"/)"
    R"(" Peak ozone of the VOCL simulation", T51, F10.4, " ppm"/)"
    R"(" No VOC control requirement: EXT/VOCL asked for one future simulation with"/)"
    R"(" the VOC changed by", F8.2, " percent instead of the search for the target.")");
constexpr Format kTablesOnly(
    R"(" No VOC control requirement: EXT/VOCT, NOXT or COTA asked for tables of"/)"
    R"(" predicted ozone changes instead of the search for the target.")");
constexpr Format kNotFound(
    R"(" No VOC control requirement: the future-year search did not reach the"/)"
    R"(" target in", I3, " simulations (EXT/TRYS).")");
// The second line opens with the figure itself. In seven columns 0.1312 takes six, which leaves
// the leading blank that the other lines have in their text.
constexpr Format kNoVoc(
    R"(" No VOC control requirement: with no VOC at all the future-year peak ozone is"/)"
    R"(F7.4, " ppm, above the target; a cut in VOC alone cannot reach it.")");
constexpr Format kFallingBranch(
    R"(" No VOC control requirement: the future-year search reached the target only"/)"
    R"(" where more VOC gives less ozone: there a cut in VOC would raise the ozone.")");
constexpr Format kFarAbove(
    R"(" No VOC control requirement: the future-year search reached the target only"/)"
    R"(" at a VOC increase of 100 percent or more on the base year.")");
constexpr Format kNoxLever(R"(" NOx of the NOx cut that meets the target", T51, F10.5, " ppm"/)"
                           R"(" NOx control requirement", T51, F10.1, " Percent")");
constexpr Format kEqualLever(
    R"(" VOC of the equal cut that meets the target", T51, F10.5, " ppmC"/)"
    R"(" NOx of the equal cut that meets the target", T51, F10.5, " ppm"/)"
    R"(" Equal-percent control requirement", T51, F10.1, " Percent")");
constexpr Format kRegimeHead(
    R"(" "/" Regime of the base point, measured at base-year conditions:")");
// The changes in a field of ten columns, to the decimals the integration holds.
constexpr Format kVocCut(R"(" Change of the peak ozone, 10 percent less VOC", T51, A, " ppm")");
constexpr Format kNoxCut(R"(" Change of the peak ozone, 10 percent less NOx", T51, A, " ppm")");
// Equal to the width of the F10 fields, so a change already turned into text, printed through A,
// ends in the same column as the figures above it.
constexpr int changewidth = 10;
// A text of the program's own (a stop text quoted) is folded into lines of the report's width.
constexpr std::size_t foldwidth = 79;
constexpr Format kStillRising(
    R"(" "/" NOT MAX: the peak ozone at ", A/)"
    R"(" was still rising when the run ended, so the answer depends on the end time."/)"
    R"(" Try a later end time (TIME) to see whether it holds.")");
// At night a later end time only averages in more of the dark: the advice to try one is left out.
constexpr Format kStillRisingAtNight(
    R"(" "/" NOT MAX: the peak ozone at ", A/)"
    R"(" was still rising when the run ended, so the answer depends on the end time.")");
constexpr Format kNight(
    R"(" "/" AFTER SUNSET: a peak ozone the answer uses was averaged into the night,"/)"
    R"(" more than an hour after sunset at ", A, ", so the result depends on the end"/)"
    R"(" time (TIME), and a later end time does not show whether it holds.")");
constexpr Format kNightWindow(R"(1X, I1, "-hour window of the peak at ", A, T51, A)");
// The 10 percent is written out in the two formats above and again in RegimeSentence and
// RegimeRunName. Changing regimecut stops the build here until those texts are changed as well.
static_assert(regimecut == 10.0f, "the regime lines name a cut of 10 percent");

// Writes the one block that belongs to the way the estimate ended. The values follow the order of
// the descriptors in the format, not that of the fields in DravOutcome: kVocl takes the VOC, the
// ozone and then the percent change. A new DravEnd value needs a case here, or the summary has no
// such block.
void WriteEnd(TextOut& out, const DravOutcome& o) {
  switch (o.end) {
    case DravEnd::Requirement:
      Write(out, kRequirement, {o.futurevoc, o.cut});
      return;
    case DravEnd::Unrealistic:
      Write(out, kUnrealistic, {o.futurevoc, o.cut});
      return;
    case DravEnd::Vocl:
      Write(out, kVocl, {o.futurevoc, o.futureo3, o.vocl});
      return;
    case DravEnd::TablesOnly:
      Write(out, kTablesOnly);
      return;
    case DravEnd::NotFound:
      Write(out, kNotFound, {o.searched});
      return;
    case DravEnd::NoVoc:
      // The text speaks of a run with no VOC at all, so that simulation has to be the last one
      // added to futureruns. Last gives null when no run was stored, and the figure is then 0.
      Write(out, kNoVoc, {o.futureruns.Last() != nullptr ? o.futureruns.Last()->o3 : 0.0f});
      return;
    case DravEnd::FallingBranch:
      Write(out, kFallingBranch);
      return;
    case DravEnd::FarAbove:
      Write(out, kFarAbove);
      return;
  }
}

// Completes the phrase "the peak ozone at" in both rising notices. Call it when StillRising holds:
// with neither point rising it would still name the future point. The future flag counts only
// together with futurepoint, as in StillRising.
std::string_view RisingPoints(const DravOutcome& o) {
  const bool future = o.futurepoint && o.futurerising;
  if (o.baserising && future) return "the base point and at the future point";
  return o.baserising ? "the base point" : "the future point";
}

void WriteNight(TextOut& out, const DravOutcome& o) {
  const NightWindows& n = o.night;
  Write(out, kNight, {ClockText(n.sunset)});
  const struct {
    const PeakWindow& window;
    std::string_view point;
  } points[] = {{n.base, "the base point"}, {n.future, "the future point"}};
  for (const auto& p : points) {
    // Either point may lie in daylight while the other does not, so one or two window lines follow
    // the notice.
    if (!p.window.night) continue;
    const std::string span = ClockText(p.window.from) + " to " + ClockText(p.window.to);
    Write(out, kNightWindow, {o.windowhours, p.point, span});
  }
}

// The words of text in lines of at most foldwidth columns after a blank.
void WriteFolded(TextOut& out, std::string_view text) {
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(" \n", at);
    if (begin == std::string_view::npos) break;
    // The last word has no separator after it; find_first_of then returns npos, which min turns
    // into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \n", begin), text.size());
    const std::string_view word = text.substr(begin, end - begin);
    // The 1 is the blank between the words. With 70 columns filled, a word of 8 makes 79 and
    // stays, and one of 9 starts a new line. The test for an empty line lets a word longer than
    // foldwidth stand alone, uncut, without a blank line before it.
    if (!line.empty() && line.size() + 1 + word.size() > foldwidth) {
      out.Line(" " + line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end;
  }
  if (!line.empty()) out.Line(" " + line);
}

std::string OzoneText(float ppm) {
  std::array<char, 32> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.4f", static_cast<double>(ppm));
  return n > 0 ? std::string(buffer.data()) : std::string();
}

// A cut of the scan is a whole number; one of the refinement has a decimal.
std::string CutText(float cut) {
  std::array<char, 32> buffer{};
  // The test is on the value, not on the printed digits: 45 gives "45", 45.3 gives "45.3", and
  // 45.04 gives "45.0".
  const bool whole = cut == std::round(cut);
  const int n = std::snprintf(buffer.data(), buffer.size(), whole ? "%.0f" : "%.1f",
                              static_cast<double>(cut));
  return n > 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

// Leading blanks and newlines are dropped and the remaining newlines become blanks, so "\n A\nB"
// gives "A B". Text made up of blanks and newlines alone gives an empty string; blanks at the end
// or in a row stay.
std::string OneLineText(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \n");
  std::string line(begin == std::string_view::npos ? std::string_view{} : text.substr(begin));
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return line;
}

// Gives the reason as the rest of a sentence that the caller has begun, hence the small first
// letter. A search that did end in a requirement has no reason to give and yields an empty string,
// so check HasRequirement first.
std::string LeverWhyNone(const LeverResult& r, Lever lever) {
  const std::string cut = lever == Lever::Nox ? "a NOx cut" : "an equal cut of VOC and NOx";
  switch (r.end) {
    case LeverEnd::Requirement:
      break;
    case LeverEnd::AlreadyMet:
      return std::string(lever == Lever::Nox ? "with VOC and NOx at their base-year levels"
                                             : "with no cut") +
             " the future-year peak ozone is " + OzoneText(r.o3) +
             " ppm, already at or below the target.";
    // Two peaks are quoted here: highest, with the cut it occurred at, shows the rise, and o3 is
    // the peak left at a cut of 100 percent.
    case LeverEnd::RisesFirst:
      return cut + " first raises the peak; none below 100 % reaches the target (the peak is " +
             OzoneText(r.highest) + " ppm at a cut of " + CutText(r.highestcut) + " % and " +
             OzoneText(r.o3) + " ppm at 100 %).";
    case LeverEnd::NotReached:
      return "even a cut of 100 % leaves the peak ozone at " + OzoneText(r.o3) +
             " ppm, above the target.";
    case LeverEnd::OutOfTries:
      return "the search did not meet the target in " + std::to_string(r.made) +
             " simulations; it lies between cuts of " + CutText(r.low) + " and " + CutText(r.high) +
             " %.";
    case LeverEnd::Failed:
      return "the simulation at a cut of " + CutText(r.cut) + " % failed: " + OneLineText(r.why);
  }
  return "";
}

namespace {

void WriteRegime(TextOut& out, const BaseRegime& r) {
  Write(out, kRegimeHead);
  const int decimals = RegimeDecimals(r);
  // Both changes are written into this one buffer and RegimeChangeText returns a view of it, so
  // the first must be printed before the second is made.
  std::array<char, 32> buffer{};
  // A failed run does not hide what came before it: if the NOx run failed, the VOC change is still
  // printed, and the failure sentence follows.
  if (r.Measured(RegimeRun::VocCut)) {
    Write(out, kVocCut, {RegimeChangeText(r.voccut, decimals, changewidth, buffer)});
  }
  if (r.Measured(RegimeRun::NoxCut)) {
    Write(out, kNoxCut, {RegimeChangeText(r.noxcut, decimals, changewidth, buffer)});
  }
  if (r.Known()) {
    WriteFolded(out, "The base point is " + RegimeSentence(r));
    return;
  }
  WriteFolded(out, "The regime of the base point is not known: " + RegimeFailure(r));
}

// On the way to its requirement a cut that first raised the peak says how far.
void WriteRise(TextOut& out, const LeverResult& r, std::string_view cut) {
  // Without a requirement the rise is left to LeverWhyNone, whose RisesFirst text already names
  // the highest peak.
  if (!r.HasRequirement() || !r.rosefirst) return;
  WriteFolded(out, "A smaller " + std::string(cut) + " raises the peak, from " +
                       OzoneText(r.uncut) + " ppm without a cut to " + OzoneText(r.highest) +
                       " ppm at a cut of " + CutText(r.highestcut) + " %.");
}

void WriteLevers(TextOut& out, const DravOutcome& o) {
  const DravLevers& l = o.levers;
  if (!l.searched) return;
  // The levels are worked out from the base-year values, since the cuts are percentages of those.
  if (l.nox.HasRequirement()) {
    Write(out, kNoxLever, {CutLevel(o.basenox, l.nox.cut), l.nox.cut});
  } else {
    WriteFolded(out, "No NOx control requirement: " + LeverWhyNone(l.nox, Lever::Nox));
  }
  WriteRise(out, l.nox, "NOx cut");
  if (l.equal.HasRequirement()) {
    // One percentage is applied to both base levels, which keeps the VOC/NOx ratio of the base
    // point.
    Write(out, kEqualLever,
          {CutLevel(o.basevoc, l.equal.cut), CutLevel(o.basenox, l.equal.cut), l.equal.cut});
  } else {
    WriteFolded(out,
                "No equal-percent control requirement: " + LeverWhyNone(l.equal, Lever::Equal));
  }
  WriteRise(out, l.equal, "equal cut");
}

void WriteSummary(TextOut& out, const DravOutcome& o) {
  Write(out, kHead);
  Write(out, kOzone, {o.windowhours, o.design, o.windowhours, o.target});
  Write(out, kBase, {o.basevoc, o.basenox, o.ratio});
  // If the base simulation failed, basepeak still holds its initial 0, which would read as a
  // measured peak; the line says unknown instead.
  if (o.regime.Measured(RegimeRun::Base)) {
    Write(out, kBasePeak, {o.regime.basepeak});
  } else {
    Write(out, kBasePeakUnknown);
  }
  Write(out, kFuture, {o.futurenox, o.futureco});
  WriteEnd(out, o);
  WriteLevers(out, o);
  WriteRegime(out, o.regime);
  if (o.StillRising()) {
    // One night window at either point is enough to drop the advice on a later end time;
    // WriteNight then explains why.
    Write(out, o.night.Any() ? kStillRisingAtNight : kStillRising, {RisingPoints(o)});
  }
  if (o.night.Any()) WriteNight(out, o);
  if (o.stopped.stopped) {
    out.Line(" ");
    WriteFolded(out, "The option stopped: " + o.stopped.which + " failed: " + o.stopped.why);
  }
}

}  // namespace

// Completes "The base point is". The boundary is tested before the zone because a zone is set even
// when the changes are too small to decide the side; naming it then would claim more than was
// measured.
std::string RegimeSentence(const BaseRegime& r) {
  if (r.near == RegimeBoundary::Ridge)
    return "near the ridge line: 10 percent less NOx changes its peak by less than the "
           "simulations resolve, so whether a NOx cut raises the peak there (NOx-saturated air) "
           "or lowers it cannot be told.";
  if (r.near == RegimeBoundary::EqualCut)
    return "near the equal-cut line: 10 percent less VOC and 10 percent less NOx lower its "
           "peak alike within what the simulations resolve, between VOC-limited and "
           "NOx-limited air.";
  switch (r.zone) {
    case RegimeZone::NoxSaturated:
      // A VOC change of exactly zero counts as not lowering the peak and takes the second text.
      return r.voccut < 0.0f ? "NOx-saturated: a cut in NOx raises the peak there; less VOC "
                               "lowers it."
                             : "NOx-saturated: a cut in NOx raises the peak there; less VOC "
                               "does not lower it either.";
    case RegimeZone::VocLimited:
      return "VOC-limited: less VOC gives a lower peak than less NOx.";
    case RegimeZone::NoxLimited:
      break;
  }
  return "NOx-limited: less NOx gives a peak no higher than less VOC.";
}

std::string_view RegimeRunName(RegimeRun run) {
  switch (run) {
    case RegimeRun::Base:
      return "the simulation of the base point";
    case RegimeRun::VocCut:
      return "the simulation with 10 percent less VOC";
    case RegimeRun::NoxCut:
      return "the simulation with 10 percent less NOx";
    case RegimeRun::None:
      break;
  }
  return "no simulation";
}

// Meant for a regime with a failed run; with None the text would begin with "no simulation". An
// empty stop text leaves the sentence ending after the colon. Newlines are replaced over the whole
// string, so the result is a single line.
std::string RegimeFailure(const BaseRegime& r) {
  std::string text(RegimeRunName(r.failed));
  text += " at base-year conditions failed: ";
  const std::string_view why = r.why;
  const std::size_t begin = why.find_first_not_of(" \n");
  if (begin != std::string_view::npos) text += why.substr(begin);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

void PrintDravSummary(TextOut& report, TextOut& console, const DravOutcome& o) {
  WriteSummary(report, o);
  WriteSummary(console, o);
}
