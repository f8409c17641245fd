/*
 * Turns a finished DravOutcome into one block of text and writes it twice, to the report and to
 * the console. The block runs in a fixed order: ozone levels, base point, future year, how the
 * estimate ended, the regime, and a warning if a peak was still rising. Nothing is computed here
 * beyond choosing the wording, so the outcome must be completely filled in before the call. Each
 * format takes its values by position, so a format and its Write call have to change together.
 */
#include "planning/drav_summary.h"

#include <string_view>

#include "common/field_format.h"

namespace {

constexpr Format kHead(R"(" "/" SUMMARY OF THE CONTROL ESTIMATE"/)");
// T51 starts the number fields at column 51 and they are ten wide, so their right edges line up
// although the decimals differ.
constexpr Format kOzone(
    R"(" Design ozone of the base year,", I2, "-hour average", T51, F10.4, " ppm"/)"
    R"(" Target ozone of the future year,", I2, "-hour average", T51, F10.4, " ppm")");
constexpr Format kBase(
    R"(" Base-year VOC", T51, F10.5, " ppmC"/" Base-year NOx", T51, F10.5, " ppm"/)"
    R"(" Base-year VOC/NOx", T51, F10.3/" Peak ozone at the base point", T51, F10.4, " ppm")");
constexpr Format kFuture(
    R"(" Future-year NOx", T51, F10.5, " ppm"/" Future-year CO", T51, F10.3, " ppm")");
constexpr Format kRequirement(R"(" Future-year VOC that meets the target", T51, F10.5, " ppmC"/)"
                              R"(" VOC control requirement", T51, F10.1, " Percent")");
// The 90 is literal text, so a change of unrealisticcut needs this wording changed too. Two
// decimals keep a cut just over the limit visible: 90.04 would show as 90.0 with the F10.1 of
// kRequirement.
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
// F7.4 opens the second line; a peak such as 0.1234 fills six of its seven places, which leaves
// the leading blank the other lines have.
constexpr Format kNoVoc(
    R"(" No VOC control requirement: with no VOC at all the future-year peak ozone is"/)"
    R"(F7.4, " ppm, above the target; a cut in VOC alone cannot reach it.")");
constexpr Format kFallingBranch(
    R"(" No VOC control requirement: the future-year search reached the target only"/)"
    R"(" where more VOC gives less ozone: there a cut in VOC would raise the ozone.")");
constexpr Format kFarAbove(
    R"(" No VOC control requirement: the future-year search reached the target only"/)"
    R"(" at a VOC increase of 100 percent or more on the base year.")");
constexpr Format kRegime(R"(" "/" Regime of the base point, measured at base-year conditions:"/)"
                         R"(" Change of the peak ozone, 10 percent less VOC", T51, F10.5, " ppm"/)"
                         R"(" Change of the peak ozone, 10 percent less NOx", T51, F10.5, " ppm"/)"
                         R"(" The base point is ", A, ": ", A)");
constexpr Format kStillRising(
    R"(" "/" NOT MAX: the peak ozone at ", A/)"
    R"(" was still rising when the run ended, so the answer depends on the end time."/)"
    R"(" Try a later end time (TIME) to see whether it holds.")");
static_assert(regimecut == 10.0f, "the regime lines name a cut of 10 percent");

// There is no default case, so a new DravEnd value prints nothing here until it gets its own case.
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
      // The search stops at the run without VOC, so the last recorded run holds the peak to quote;
      // 0 is printed if no run was recorded.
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

// The phrase completes "the peak ozone at" in kStillRising. Call it only when StillRising() is
// true, because with neither point rising it would still name the future point.
std::string_view RisingPoints(const DravOutcome& o) {
  const bool future = o.futurepoint && o.futurerising;
  if (o.baserising && future) return "the base point and at the future point";
  return o.baserising ? "the base point" : "the future point";
}

void WriteSummary(TextOut& out, const DravOutcome& o) {
  Write(out, kHead);
  // The window length is passed twice because both ozone lines print it.
  Write(out, kOzone, {o.windowhours, o.design, o.windowhours, o.target});
  Write(out, kBase, {o.basevoc, o.basenox, o.ratio, o.regime.basepeak});
  Write(out, kFuture, {o.futurenox, o.futureco});
  WriteEnd(out, o);
  const BaseRegime& r = o.regime;
  // The wording follows the strict comparison behind voclimited: changes of -0.004 with less VOC
  // and -0.001 with less NOx give VOC-limited, while equal changes give NOx-limited, hence "no
  // higher than".
  Write(out, kRegime,
        {r.voccut, r.noxcut, r.voclimited ? "VOC-limited" : "NOx-limited",
         r.voclimited ? "less VOC gives a lower peak than less NOx."
                      : "less NOx gives a peak no higher than less VOC."});
  if (o.StillRising()) Write(out, kStillRising, {RisingPoints(o)});
}

}  // namespace

void PrintDravSummary(TextOut& report, TextOut& console, const DravOutcome& o) {
  WriteSummary(report, o);
  WriteSummary(console, o);
}
