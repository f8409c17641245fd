/*
 * Formats the headings and result rows of DRAV and ISOP simulations and writes them to the report
 * and the screen. PrintHeading picks its format from the heading code and run kind. PrintRow takes
 * the peaks and times left by the running averages; for timed runs it converts the times to clock
 * times through ClockPlusMinutes. The functions keep no state, so the caller must pass averages
 * that are already final.
 */
#include "simulation/result_lines.h"

#include "common/convert.h"
#include "common/field_format.h"

namespace {

constexpr Format kIsopTimes(
    R"(//14X, "The Following Simulations were Done." //, 5X, "VOC", 6X, "NOx", 4X, "Ratio", 5(4X, A4, 5X, "Time", 1X))");
constexpr Format kIsopPlain(
    R"(//14X, "The Following Simulations were Done." //, 6X, " VOC", 6X, "NOx", 7X, "Ratio", 7X, A4, 8X, 4(A4, 8X) / 3X, 8(A4, 8X))");
constexpr Format kDrav(
    R"(//" The Following DRAV Simulations were done." / 11X, " VOC", 11X, "NOX", 12X, A4, 10X, "Time")");
constexpr Format kDravVocl(
    R"(" " //, 4X, "The Following Simulation was done with a " / 5X, F7.2, " Percent Change in VOC. " //, 11X, " VOC", 12X, "NOx", 11X, A4, 10X, "Time")");
constexpr Format kDravTable(
    R"(" " //, 2X, "Predicted Changes in Ozone for ", "Future Changes in ", A3)");
constexpr Format kDravTableColumns(
    R"(/, 2X, "VOC", 5X, "NOX", 5X, "CO", 6X, "O3", 4X, "%-CHG VOC", 2X, "%-CHG NOX", 2X, "%-CHG CO ", 2X, "%-CHG O3" /)");

// Plain rows differ between the destinations, three decimals in the report and four on the screen,
// so they cannot go through Both.
constexpr Format kPlainRowReport(R"(" ", F11.5, F9.5, F11.5, 3X, 5(1P, E10.3, 2X))");
constexpr Format kPlainRowScreen(R"(1X, F11.5, F9.5, F11.5, 3X, 5(1P, E10.4, 2X))");
constexpr Format kPlainRowReportNotMax(
    R"(" ", F11.5, F9.5, F11.5, 3X, 5(1P, E10.3, 2X), " NOT MAX")");
constexpr Format kPlainRowScreenNotMax(
    R"(1X, F11.5, F9.5, F11.5, 3X, 5(1P, E10.4, 2X), " NOT MAX")");
// The scale factor set by 1P stays in force until changed; without the 0P before each F5.0, a
// clock time of 730 would print ten times too large.
constexpr Format kTimedRow(
    "(F8.3, 1X, F8.3, 1X, F7.2, (3X, 4(1P, E9.3, 2X, 0P, F5.0, 2X), 1P, E9.3, 2X, 0P, F5.0))");
constexpr Format kDravRow("(1X, 3F15.5, F15.0)");
// The 8 blanks and the 7 letters fill the 15 columns that the clock time takes in kDravRow.
constexpr Format kDravRowNotMax(R"(1X, 3F15.5, 8X, "NOT MAX")");

// Writes the same lines to both destinations, the report first.
void Both(TextOut& report, TextOut& console, const Format& f, const FieldList& v) {
  Write(report, f, v);
  Write(console, f, v);
}

}  // namespace

float ClockToMin(float clock) {
  // The 0.1 keeps a float just below a whole clock time from being cut to the minute before:
  // 729.95 becomes 730, then 7 * 60 + 30 = 450.
  std::int32_t k = TruncToInt(clock + 0.1f);
  return static_cast<float>((k / 100) * 60 + k % 100);
}

float ClockPlusMinutes(float clock, std::int32_t m) {
  // Hours and minutes are split because HHMM does not carry at 60. For 2330 plus 45, h is 23 and x
  // is 75, which gives 2415 and, after the reduction, 15. Exactly 2400 stays 2400.
  float h = static_cast<float>(TruncToInt(clock / 100.0f));
  float x = clock - 100.0f * h + static_cast<float>(m);
  float hours = static_cast<float>(TruncToInt(x / 60.0f));
  float result = 100.0f * (h + hours) + (x - 60.0f * hours);
  if (result > 2400.0f) result -= 2400.0f;
  return result;
}

void PrintHeading(TextOut& report, TextOut& console, HeadCode headcode, RunKind runkind,
                  const ReportSpecies& rep, float vocl) {
  FieldList v;
  switch (headcode) {
    case HeadCode::None:
      return;
    case HeadCode::Isop:
      if (runkind == RunKind::Calc) return;
      for (int i = 1; i <= rep.nrepspec; ++i) v.Add(rep.repname[i]);
      Both(report, console, runkind == RunKind::Timed ? kIsopTimes : kIsopPlain, v);
      return;
    case HeadCode::Drav:
      v.Add(rep.repname[1]);
      Both(report, console, kDrav, v);
      return;
    case HeadCode::DravVocl:
      v.Add(vocl);
      v.Add(rep.repname[1]);
      Both(report, console, kDravVocl, v);
      return;
    case HeadCode::VocTable:
    case HeadCode::NoxTable:
    case HeadCode::CoTable: {
      const bool voc = headcode == HeadCode::VocTable;
      // "CO " is padded to the three characters of the A3 field.
      v.Add(voc ? "VOC" : headcode == HeadCode::NoxTable ? "NOx" : "CO ");
      FieldList none;
      Write(report, kDravTable, v);
      Write(report, kDravTableColumns, none);
      Write(console, kDravTable, v);
      Write(console, kDravTableColumns, none);
      return;
    }
  }
}

void PrintRow(TextOut& report, TextOut& console, float voc0, float nox0, float startclock,
              PrintCode printcode, RunKind runkind, bool rowsuppress, float tend,
              const ReportSpecies& rep, const RowResult& result) {
  // Without NOx the ratio is printed as 0 instead of dividing by zero.
  const float ratio = nox0 == 0.0f ? 0.0f : voc0 / nox0;
  if (runkind != RunKind::Timed) {
    FieldList v;
    v.Add(voc0);
    v.Add(nox0);
    v.Add(ratio);
    for (int i = 1; i <= rep.nrepspec; ++i) v.Add(result.avgpeak[i]);
    // The first report species alone decides on NOT MAX for the whole row; its time is negative
    // when its average was still at its highest at the end.
    const bool peaked = result.avgtime[1] > 0.0f;
    Write(report, peaked ? kPlainRowReport : kPlainRowReportNotMax, v);
    Write(console, peaked ? kPlainRowScreen : kPlainRowScreenNotMax, v);
    return;
  }
  // Clock times of the peaks; an average still rising at the end gets the end clock.
  Table<float, maxisospecie> clock;
  const float endclock = ClockPlusMinutes(startclock, TruncToInt(tend));
  for (int i = 1; i <= rep.nrepspec; ++i) {
    // A start of 800 and a peak centred at 330.6 minutes give 1330, as the fraction of a minute is
    // dropped.
    clock[i] = result.avgtime[i] <= 0.0f
                   ? endclock
                   : ClockPlusMinutes(startclock, TruncToInt(result.avgtime[i]));
  }
  if (printcode == PrintCode::Isopleth) {
    FieldList v;
    v.Add(voc0);
    v.Add(nox0);
    v.Add(ratio);
    for (int i = 1; i <= rep.nrepspec; ++i) {
      v.Add(result.avgpeak[i]);
      v.Add(clock[i]);
    }
    Both(report, console, kTimedRow, v);
    return;
  }
  // Suppression reaches only the timed DRAV rows; plain and isopleth rows have returned by now.
  if (rowsuppress) return;
  FieldList v;
  v.Add(voc0);
  v.Add(nox0);
  v.Add(result.avgpeak[1]);
  if (result.avgtime[1] > 0.0f) {
    v.Add(clock[1]);
    Both(report, console, kDravRow, v);
  } else {
    Both(report, console, kDravRowNotMax, v);
  }
}
