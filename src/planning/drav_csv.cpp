/*
 * Turns a finished DravOutcome into rows of table, quantity, value and unit, and looks after the
 * file they go to. Figures that were not computed are left out or replaced by a code, so rows are
 * to be found by their names, not by position. The file is claimed before the calculation and
 * written in one pass after it, and a claim, creation or write that fails is raised as
 * ProgramStop. The rows themselves need only a TextOut, so WriteDravRows does not depend on the
 * claiming.
 */
#include "planning/drav_csv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "common/csv_out.h"
#include "common/program_stop.h"
#include "common/write_check.h"
#include "planning/drav_regime.h"
#include "planning/drav_summary.h"
#include "simulation/peak_window.h"

namespace {

// Both arrays are indexed by the same kind as DravOutcome::tables, so the order of the three must
// stay in step.
constexpr std::string_view kTableNames[dravtablekinds] = {"VOCT", "NOXT", "COTA"};
// The quantity of a row of a table of predicted changes: the step of the substance it varies.
constexpr std::string_view kStepNames[dravtablekinds] = {"voc_change_", "nox_change_",
                                                         "co_change_"};

void Number(TextOut& out, std::string_view table, std::string_view quantity, float value,
            std::string_view unit) {
  CsvRow(out).Text(table).Text(quantity).Number(value).Text(unit).End();
}

// A lever's rows: its requirement and the levels it reaches, or why there is none with the
// figures the summary gives for it.
void LeverRows(TextOut& out, std::string_view name, const LeverResult& r, float voc, float nox) {
  constexpr std::string_view s = "summary";
  const std::string n(name);
  // The levels passed in are used in this branch alone; for other endings the caller still
  // computes them, and they are ignored.
  if (r.HasRequirement()) {
    Number(out, s, n + "_requirement", r.cut, "percent");
    Number(out, s, n + "_requirement_voc", voc, "ppmC");
    Number(out, s, n + "_requirement_nox", nox, "ppm");
    Number(out, s, n + "_requirement_o3", r.o3, "ppm");
  } else {
    CsvRow(out).Texts({s, n + "_no_requirement", LeverEndCode(r.end), ""}).End();
  }
  // Unless the simulation without a cut failed, its peak is known.
  if (r.end != LeverEnd::Failed || r.made > 1) Number(out, s, n + "_peak_no_cut", r.uncut, "ppm");
  switch (r.end) {
    case LeverEnd::Requirement:
    case LeverEnd::AlreadyMet:
      break;
    case LeverEnd::RisesFirst:
    case LeverEnd::NotReached:
      // What r.o3 means depends on the ending: with a requirement it is the peak at that cut, here
      // the peak at a cut of 100 percent, hence the different quantity name.
      Number(out, s, n + "_peak_cut_100", r.o3, "ppm");
      break;
    case LeverEnd::OutOfTries:
      // Without a requirement these two give the range the search had narrowed the cut down to
      // when its tries ran out.
      Number(out, s, n + "_cut_above", r.low, "percent");
      Number(out, s, n + "_cut_below", r.high, "percent");
      break;
    case LeverEnd::Failed:
      Number(out, s, n + "_failed_cut", r.cut, "percent");
      CsvRow(out).Texts({s, n + "_failure", OneLineText(r.why), ""}).End();
      break;
  }
  // Tested apart from the ending, so these rows can stand beside a requirement as well as beside a
  // reason for having none.
  if (r.rosefirst) {
    Number(out, s, n + "_highest_peak", r.highest, "ppm");
    Number(out, s, n + "_highest_peak_cut", r.highestcut, "percent");
  }
  // The empty text fills the unit column, so that a count still makes a row of four fields.
  CsvRow(out).Texts({s, n + "_simulations"}).Integer(r.made).Text("").End();
}

void Levers(TextOut& out, const DravOutcome& o) {
  const DravLevers& l = o.levers;
  // A search that was not made leaves no lever rows at all, not even a reason.
  if (!l.searched) return;
  // The NOx lever leaves VOC at its base level; the equal lever brings both down by the same
  // percentage.
  LeverRows(out, "nox", l.nox, o.basevoc, CutLevel(o.basenox, l.nox.cut));
  LeverRows(out, "equal", l.equal, CutLevel(o.basevoc, l.equal.cut),
            CutLevel(o.basenox, l.equal.cut));
}

void Summary(TextOut& out, const DravOutcome& o) {
  constexpr std::string_view s = "summary";
  const BaseRegime& r = o.regime;
  Number(out, s, "design_o3", o.design, "ppm");
  Number(out, s, "target", o.target, "ppm");
  CsvRow(out).Texts({s, "window"}).Integer(o.windowhours).Text("hours").End();
  Number(out, s, "base_voc", o.basevoc, "ppmC");
  Number(out, s, "base_nox", o.basenox, "ppm");
  Number(out, s, "base_ratio", o.ratio, "ppmC/ppm");
  Number(out, s, "future_nox", o.futurenox, "ppm");
  Number(out, s, "future_co", o.futureco, "ppm");
  // The row is missing when the base simulation of the regime was not measured, so a reader cannot
  // count on it.
  if (r.Measured(RegimeRun::Base)) Number(out, s, "base_peak", r.basepeak, "ppm");
  if (o.HasRequirement()) {
    Number(out, s, "future_voc", o.futurevoc, "ppmC");
    Number(out, s, "requirement", o.cut, "percent");
  } else {
    CsvRow(out).Texts({s, "no_requirement", NoRequirementCode(o.end), ""}).End();
    // Of the endings without a requirement, this one alone still has a cut to show. It gets a name
    // of its own, so that a script looking for requirement does not pick it up.
    if (o.end == DravEnd::Unrealistic) Number(out, s, "calculated_cut", o.cut, "percent");
  }
  Levers(out, o);
  // The changes to the decimals the integration holds, as the summary gives them.
  const int decimals = RegimeDecimals(r);
  // Shared by both changes below: each text is written out as a row before the next call uses the
  // buffer again.
  std::array<char, 32> buffer{};
  if (r.Measured(RegimeRun::VocCut)) {
    const std::string_view change = RegimeChangeText(r.voccut, decimals, 0, buffer);
    CsvRow(out).Texts({s, "peak_change_voc_cut_10", change, "ppm"}).End();
  }
  if (r.Measured(RegimeRun::NoxCut)) {
    const std::string_view change = RegimeChangeText(r.noxcut, decimals, 0, buffer);
    CsvRow(out).Texts({s, "peak_change_nox_cut_10", change, "ppm"}).End();
  }
  if (r.Known()) {
    // Near a boundary the regime names it; the side the changes fall on follows.
    std::string regime(ZoneName(r.zone));
    if (r.near) regime = "near " + std::string(BoundaryName(*r.near));
    CsvRow(out).Texts({s, "regime", regime, ""}).End();
    if (r.near) CsvRow(out).Texts({s, "regime_side", ZoneName(r.zone), ""}).End();
  } else {
    CsvRow(out).Texts({s, "regime", "unknown", ""}).End();
    CsvRow(out).Texts({s, "regime_failure", RegimeFailure(r), ""}).End();
  }
  CsvRow(out).Texts({s, "still_rising"}).Integer(o.StillRising() ? 1 : 0).Text("").End();
  // Whether a peak the answer uses was averaged into the night, and then against which sunset
  // and over which windows, the clock times as the summary gives them.
  const NightWindows& night = o.night;
  CsvRow(out).Texts({s, "night_window"}).Integer(night.Any() ? 1 : 0).Text("").End();
  if (night.Any()) {
    CsvRow(out).Texts({s, "sunset", ClockText(night.sunset), "LDT"}).End();
    // window refers to the outcome's own data and copies nothing, so the array is good only while
    // o lives, which covers this loop.
    const struct {
      const PeakWindow& window;
      std::string_view from, to;
    } points[] = {{night.base, "base_window_start", "base_window_end"},
                  {night.future, "future_window_start", "future_window_end"}};
    for (const auto& p : points) {
      // Only a window that reaches into the night gets its times, so one sunset row can be
      // followed by one pair of times or two.
      if (!p.window.night) continue;
      CsvRow(out).Texts({s, p.from, ClockText(p.window.from), "LDT"}).End();
      CsvRow(out).Texts({s, p.to, ClockText(p.window.to), "LDT"}).End();
    }
  }
  if (o.stopped.stopped) {
    const std::string why = o.stopped.which + " failed: " + OneLineText(o.stopped.why);
    CsvRow(out).Texts({s, "stopped", why, ""}).End();
  }
}

// Joins the parts with the number in plain decimal: "run_", 3 and "_voc" give run_3_voc.
std::string Quantity(std::string_view prefix, long n, std::string_view suffix) {
  std::string q(prefix);
  q += std::to_string(n);
  q += suffix;
  return q;
}

template <std::int32_t N>
void Runs(TextOut& out, std::string_view table, const DravRuns<N>& runs) {
  // Runs are stored from index 1, and the number in the quantity name is that same index. With n
  // at 0 no row is written.
  for (std::int32_t k = 1; k <= runs.n; ++k) {
    const DravRun& r = runs.run[static_cast<std::size_t>(k)];
    Number(out, table, Quantity("run_", k, "_voc"), r.voc, "ppmC");
    Number(out, table, Quantity("run_", k, "_nox"), r.nox, "ppm");
    Number(out, table, Quantity("run_", k, "_o3"), r.o3, "ppm");
    // Kept as a named row because its last two fields depend on the run: NOT MAX without a unit
    // while the peak was still rising, otherwise a clock time in LDT. Both paths meet at the one
    // End below.
    CsvRow row(out);
    row.Texts({table, Quantity("run_", k, "_time")});
    if (r.rising) {
      row.Texts({"NOT MAX", ""});
    } else {
      row.Clock(static_cast<int>(r.peakclock)).Text("LDT");
    }
    row.End();
  }
}

void Changes(TextOut& out, std::size_t kind, const DravTable& t) {
  const std::string_view table = kTableNames[kind];
  for (std::int32_t k = 1; k <= t.n; ++k) {
    const DravTableRow& r = t.rows[static_cast<std::size_t>(k)];
    // Rows count from 1 but steps from 0: row 1 is a change of 0, row 3 one of twice tablestep.
    // For the NOXT table the first row's quantities therefore begin with nox_change_0_.
    const long step = static_cast<long>(tablestep) * (k - 1);
    const std::string p = Quantity(kStepNames[kind], step, "_");
    Number(out, table, p + "voc", r.voc, "ppmC");
    Number(out, table, p + "nox", r.nox, "ppm");
    Number(out, table, p + "co", r.co, "ppm");
    Number(out, table, p + "o3", r.o3, "ppm");
    Number(out, table, p + "pct_voc", r.pctvoc, "percent");
    Number(out, table, p + "pct_nox", r.pctnox, "percent");
    Number(out, table, p + "pct_co", r.pctco, "percent");
    Number(out, table, p + "pct_o3", r.pcto3, "percent");
  }
}

}  // namespace

std::string_view NoRequirementCode(DravEnd end) {
  switch (end) {
    case DravEnd::Requirement:
      // An estimate with a requirement has no code and shares the empty text after the switch.
      break;
    case DravEnd::Unrealistic:
      return "above_90_percent";
    case DravEnd::Vocl:
      return "vocl_simulation";
    case DravEnd::TablesOnly:
      return "tables_only";
    case DravEnd::NotFound:
      return "search_not_met";
    case DravEnd::NoVoc:
      return "no_voc_above_target";
    case DravEnd::FallingBranch:
      return "falling_branch";
    case DravEnd::FarAbove:
      return "increase_of_100_percent";
  }
  return "";
}

void WriteDravRows(TextOut& out, const DravOutcome& o) {
  CsvRow(out).Texts({"table", "quantity", "value", "unit"}).End();
  Summary(out, o);
  Runs(out, "base_runs", o.baseruns);
  Runs(out, "future_runs", o.futureruns);
  for (std::size_t k = 0; k < dravtablekinds; ++k) {
    // A table the option did not print is passed over without a row.
    if (o.tables[k].printed) Changes(out, k, o.tables[k]);
  }
}

// A file of the name is removed; one a link points to is emptied, so that the link stays, as
// the file written later goes through it; a device in its place is no answer of an earlier run.
std::string ClaimDravCsv(RunControl& c) {
  if (!c.csv.on) return {};
  // The counter goes up before the name is made, so the first file of a run is number 1. It does
  // not move while the CSV output is off.
  return ClaimCsvFile(CsvFileName(c.basename, "drav", ++c.csv.drav));
}

std::string ClaimCsvFile(const std::string& name) {
  struct stat own {};
  struct stat target {};
  // lstat looks at the link itself where stat would follow it, which is what lets the two cases
  // below be told apart. If it fails, as when no such file exists, there is nothing to clear, and
  // any real trouble shows when the file is created.
  if (lstat(name.c_str(), &own) != 0) return name;
  // Cleared so that the message cannot quote an error left by an earlier call; EIO stands in if
  // the failing call sets none.
  errno = 0;
  // Stays true for whatever neither branch handles, such as a device, a directory or a link that
  // leads to no regular file: those are left as they are and the name is returned.
  bool cleared = true;
  if (S_ISREG(own.st_mode)) {
    cleared = unlink(name.c_str()) == 0;
  } else if (S_ISLNK(own.st_mode) && stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
    // truncate follows the link, so the file it points to is emptied while the link and its target
    // both remain.
    cleared = truncate(name.c_str(), 0) == 0;
  }
  if (!cleared) {
    throw ProgramStop(" Error creating file " + name + ": " +
                      std::strerror(errno != 0 ? errno : EIO));
  }
  return name;
}

void WriteCsvFile(const std::string& name, const std::function<void(TextOut&)>& rows) {
  TextOut out;
  errno = 0;
  if (!out.Create(name)) {
    throw ProgramStop(" Error creating file " + name + ": " +
                      std::strerror(errno != 0 ? errno : EIO));
  }
  rows(out);
  // rows returns nothing, so a write that failed on the way is looked for once, here. The text for
  // the stop is taken from out after the close.
  if (!out.Close()) throw ProgramStop(WriteStopText(out));
}

void WriteDravCsv(const std::string& name, const DravOutcome& o) {
  if (name.empty()) return;
  // The lambda holds o by reference, which is enough because WriteCsvFile calls it before
  // returning.
  WriteCsvFile(name, [&o](TextOut& out) { WriteDravRows(out, o); });
}
