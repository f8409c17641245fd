/*
 * Runs one control estimate per row of a sensitivity table and writes the results as a report
 * table, a CSV file and a short screen summary. RunSensitivity drives it: SensitivityRows makes
 * the changes, RunEstimates answers them, and from then on row i and estimate i are paired by
 * index alone, so both lists must keep one order. A lever without a requirement shows its reason
 * code instead, beside the row, under it, or once below the table when every row shares it.
 * ClaimVariationFiles must run before the option takes its own DRAV number, since it reckons that
 * number in advance.
 */
#include "planning/sensitivity.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/field_format.h"
#include "planning/drav_csv.h"

namespace {

constexpr Format kCut(R"(F8.1, \)");
constexpr std::size_t labelwidth = 18;
constexpr std::size_t regimewidth = 23;
// A full row takes 1 + 18 + 3 x 8 + 2 + 23 + 8 = 76 characters, so padding to 77 leaves one blank
// before the reasons. A change to any column width has to be carried over here and into the
// heading.
constexpr std::size_t reasonscolumn = 77;  // where the reasons start at 132 columns
constexpr std::int32_t widereport = 132;

// "O3 -0.010 ppm", "RATI +2.00", "none".
std::string ChangeLabel(const SensRow& row) {
  if (!row.changed) return "none";
  const EstimateInputInfo& info = InfoOf(row.input);
  std::array<char, 48> buffer{};
  // %-4s pads a short keyword so that the amounts line up, and %+ writes the sign of an upward
  // change too. On an error snprintf returns a negative count, which the max below turns into an
  // empty text.
  const int n =
      std::snprintf(buffer.data(), buffer.size(), "%-4s %+.*f", std::string(info.keyword).c_str(),
                    info.decimals, static_cast<double>(row.by));
  std::string label(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
  if (!info.unit.empty()) {
    label += ' ';
    label += info.unit;
  }
  return label;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Both results are 8 characters wide, so the columns after a missing cut stay in place.
std::string CutField(const LeverRequirement& r) {
  if (r.Given()) return FormatText(kCut, {r.cut});
  return "      --";
}

// A reason given by every row of a column is said once under the table, not on each row.
struct SharedReasons {
  std::array<bool, 3> shared{};
  std::array<EstimateReason, 3> reason{};
};

// Index 0 is VOC, 1 is NOx and any other the equal-percent cut, the order that kLeverNames and
// kScreenNames must follow. The reference points into e.
const LeverRequirement& Lever(const ControlEstimate& e, std::size_t k) {
  return k == 0 ? e.voc : k == 1 ? e.nox : e.equal;
}
constexpr std::string_view kLeverNames[3] = {"VOC", "NOx", "equal-percent"};

// The first estimate's reason is the candidate for each lever, and one row that differs is enough
// to drop it. With a single row, every reason it has counts as shared.
SharedReasons FindShared(std::span<const ControlEstimate> estimates) {
  SharedReasons s;
  for (std::size_t k = 0; k < 3; ++k) {
    s.reason[k] = estimates.empty() ? EstimateReason::None : Lever(estimates[0], k).reason;
    // The empty test has to come first, because all_of is true for an empty list. None is no
    // reason, so a lever that every row satisfies is not reported as shared.
    s.shared[k] = !estimates.empty() && s.reason[k] != EstimateReason::None &&
                  std::all_of(estimates.begin(), estimates.end(), [&](const ControlEstimate& e) {
                    return Lever(e, k).reason == s.reason[k];
                  });
  }
  return s;
}

// The reasons of a row not said below the table, one part a reason: "VOC: falling_branch",
// "NOx, equal-percent: simulation_failed".
std::vector<std::string> RowReasons(const ControlEstimate& e, const SharedReasons& shared) {
  std::vector<std::string> parts;
  // Marks the levers already named in an earlier part, so that none is listed twice.
  std::array<bool, 3> done{};
  for (std::size_t k = 0; k < 3; ++k) {
    const EstimateReason reason = Lever(e, k).reason;
    if (done[k] || shared.shared[k] || reason == EstimateReason::None) continue;
    std::string part(kLeverNames[k]);
    // Looks ahead for levers with the same reason. With falling_branch for VOC and
    // simulation_failed for the other two, k = 0 makes one part, k = 1 takes in j = 2 and marks
    // it, and k = 2 is skipped.
    for (std::size_t j = k + 1; j < 3; ++j) {
      if (!shared.shared[j] && Lever(e, j).reason == reason) {
        part += ", ";
        part += kLeverNames[j];
        done[j] = true;
      }
    }
    part += ": ";
    part += EstimateReasonCode(reason);
    if (reason == EstimateReason::Unrealistic) part += " (" + ValueText(e.voc.cut) + ")";
    parts.push_back(std::move(part));
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& p : parts) {
    if (!text.empty()) text += "; ";
    text += p;
  }
  return text;
}

// Keeps a failure text in one line of the CSV file: leading blanks and newlines are dropped, later
// newlines become blanks. A text of nothing else gives an empty line; the npos test is needed
// because substr throws when it starts past the end.
std::string OneLine(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \n");
  std::string line(begin == std::string_view::npos ? std::string_view{} : text.substr(begin));
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return line;
}

// Writes two cells whatever the outcome, so that the cells after them stay under their headings.
void Requirement(CsvRow& row, const LeverRequirement& r) {
  if (r.Given()) {
    row.Number(r.cut);
  } else {
    row.Text("");
  }
  row.Text(EstimateReasonCode(r.reason));
}

}  // namespace

void ShowEstimatesDone(TextOut& console, std::size_t done, std::size_t total) {
  if (!console.IsTerminal()) return;
  console.StatusBegin();
  console.Put(" Control estimate " + std::to_string(done) + " of " + std::to_string(total));
  console.StatusEnd();
}

VariationFiles ClaimVariationFiles(const RunControl& c, const DravSettings& s) {
  VariationFiles files;
  // The empty names returned here mean no file to RunSensitivity and RunSpread.
  if (!c.csv.on || !s.designgiven) return files;
  // The option's DRAV file takes the next number; its SENS and SPRE files take the same. An
  // older file of either name goes even when the option has no such sub-option: isodraw takes
  // a spread file beside the DRAV file for that estimate's.
  const int number = c.csv.drav + 1;
  const std::string sens = ClaimCsvFile(CsvFileName(c.basename, "sensitivity", number));
  const std::string spread = ClaimCsvFile(CsvFileName(c.basename, "spread", number));
  // Both names are claimed by now; only that of a sub-option in use is handed back.
  if (s.sens.on) files.sens = sens;
  if (s.spread.on) files.spread = spread;
  return files;
}

std::vector<SensRow> SensitivityRows(const DravVariation& sens) {
  std::vector<SensRow> rows;
  // One row without a change and two for each input: with n = 2 the order is none, first down,
  // first up, second down, second up.
  rows.reserve(static_cast<std::size_t>(2 * sens.n + 1));
  rows.push_back({});
  for (std::int32_t k = 0; k < sens.n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    rows.push_back({true, sens.input[at], -sens.by[at]});
    rows.push_back({true, sens.input[at], sens.by[at]});
  }
  return rows;
}

// Writes 13 cells in the order of kEstimateColumns, for the sensitivity file and the spread file
// alike. Each branch without a value still writes its empty cells; a new column needs a change in
// both places.
void EstimateCells(CsvRow& row, const ControlEstimate& e) {
  Requirement(row, e.voc);
  // An unrealistic cut was calculated but is no requirement, so this column can hold a figure
  // where the requirement cell is empty.
  if (e.futurepoint && (e.voc.Given() || e.voc.reason == EstimateReason::Unrealistic)) {
    row.Number(e.voc.cut);
  } else {
    row.Text("");
  }
  Requirement(row, e.nox);
  Requirement(row, e.equal);
  row.Text(e.RegimeText());
  row.Integer(e.notmax ? 1 : 0);
  if (e.basepoint) {
    row.Number(e.basevoc).Number(e.basenox);
  } else {
    row.Texts({"", ""});
  }
  if (e.futurepoint) {
    row.Number(e.futurevoc);
  } else {
    row.Text("");
  }
  row.Text(OneLine(e.why));
}

void WriteSensitivityTable(TextOut& report, std::int32_t width, std::span<const SensRow> rows,
                           std::span<const ControlEstimate> estimates) {
  const bool wide = width >= widereport;
  report.Line("");
  report.Line(" SENSITIVITY OF THE CONTROL ESTIMATE: ONE CHANGE AT A TIME, DOWN AND UP");
  report.Line(" Each row is a whole control estimate; the cuts are percent of the base year.");
  report.Line("");
  std::string head(1, ' ');
  head += Padded("Change", labelwidth);
  head += " VOC cut NOx cut   Equal  ";
  head += Padded("Regime", regimewidth);
  head += " NOT MAX";
  if (wide) head = Padded(head, reasonscolumn) + "No requirement";
  report.Line(head);
  const SharedReasons shared = FindShared(estimates);
  for (std::size_t i = 0; i < rows.size() && i < estimates.size(); ++i) {
    const ControlEstimate& e = estimates[i];
    std::string line(1, ' ');
    line += Padded(ChangeLabel(rows[i]), labelwidth);
    line += CutField(e.voc);
    line += CutField(e.nox);
    line += CutField(e.equal);
    line += "  ";
    line += Padded(e.RegimeText(), regimewidth);
    if (e.notmax) line += "     yes";
    const std::vector<std::string> reasons = RowReasons(e, shared);
    const std::string all = Joined(reasons);
    const auto columns = static_cast<std::size_t>(width);
    // At a width of 132 there is room for 55 characters of reasons (77 + 55 = 132); one more sends
    // them under the row.
    if (wide && !reasons.empty() && reasonscolumn + all.size() <= columns) {
      report.Line(Padded(line, reasonscolumn) + all);
      continue;
    }
    // Trailing blanks are no part of a report line.
    line.erase(line.find_last_not_of(' ') + 1);
    report.Line(line);
    // Otherwise under the row, as many parts a line as the width holds.
    const std::string indent(labelwidth + 1, ' ');
    std::string next = indent + "no ";
    for (const std::string& part : reasons) {
      // Only the indent and the 3 characters of "no " are there yet. The first part is then placed
      // whatever its length, so a long one never leaves an empty line before it.
      const bool first = next.size() == indent.size() + 3;
      // The 2 stands for the "; " that would join the part to the line.
      if (!first && next.size() + 2 + part.size() > columns) {
        report.Line(next + ";");
        next = indent + "no ";
      } else if (!first) {
        next += "; ";
      }
      next += part;
    }
    // The line is never empty, as it starts with "no ", so the list of reasons decides whether
    // there is anything to print.
    if (!reasons.empty()) report.Line(next);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (!shared.shared[k]) continue;
    report.Line(" No " + std::string(kLeverNames[k]) +
                " cut in any row: " + std::string(EstimateReasonCode(shared.reason[k])));
  }
}

void WriteSensitivityRows(TextOut& out, std::span<const SensRow> rows,
                          std::span<const ControlEstimate> estimates) {
  {
    CsvRow head(out);
    head.Texts({"row", "change", "by", "unit"});
    for (std::string_view c : kEstimateColumns) head.Text(c);
    head.End();
  }
  for (std::size_t i = 0; i < rows.size() && i < estimates.size(); ++i) {
    CsvRow row(out);
    // Row 0 is the estimate without a change, so the numbers match the positions in the report
    // table.
    row.Integer(static_cast<long>(i));
    if (rows[i].changed) {
      const EstimateInputInfo& info = InfoOf(rows[i].input);
      row.Text(info.keyword).Number(rows[i].by).Text(info.unit);
    } else {
      row.Texts({"none", "", ""});
    }
    EstimateCells(row, estimates[i]);
    row.End();
  }
}

void RunSensitivity(Model& m, const EstimateSetup& setup, const DravVariation& sens,
                    std::int32_t workers, const std::string& csvname) {
  const std::vector<SensRow> rows = SensitivityRows(sens);
  std::vector<EstimateChanges> changes;
  changes.reserve(rows.size());
  for (const SensRow& r : rows) changes.push_back(r.Changes());
  TextOut& screen = m.console;
  const std::vector<ControlEstimate> estimates = RunEstimates(
      m, setup, changes, workers,
      [&screen](std::size_t done, std::size_t total) { ShowEstimatesDone(screen, done, total); });
  WriteSensitivityTable(m.report, m.scenario.width, rows, estimates);

  // The screen: how far each requirement moves, and where the rows are.
  TextOut& console = m.console;
  console.Line("");
  console.Line(" SENSITIVITY: " + std::to_string(rows.size()) + " control estimates, " +
               std::to_string(sens.n) + (sens.n == 1 ? " change" : " changes") +
               " down and up, one at a time");
  const auto total = static_cast<std::int32_t>(estimates.size());
  // Removes the leading blanks of the 8-character field, so that "    42.5" reads as "42.5" inside
  // a sentence.
  const auto figure = [](float cut) {
    std::string text = FormatText(kCut, {cut});
    text.erase(0, text.find_first_not_of(' '));
    return text;
  };
  constexpr std::string_view kScreenNames[3] = {"VOC", "NOx", "Equal-percent"};
  for (std::size_t k = 0; k < 3; ++k) {
    std::int32_t given = 0;
    float low = 0.0f, high = 0.0f;
    for (const ControlEstimate& e : estimates) {
      const LeverRequirement& lever = Lever(e, k);
      if (!lever.Given()) continue;
      // The first given cut sets both ends, so the initial 0 never counts as a cut: 35, 42 and 38
      // give 35 to 42.
      low = given == 0 ? lever.cut : std::min(low, lever.cut);
      high = given == 0 ? lever.cut : std::max(high, lever.cut);
      ++given;
    }
    const std::string name(kScreenNames[k]);
    if (given == 0) {
      // Index 2 begins with a vowel and takes "an". The names used here are those for the middle
      // of a sentence.
      console.Line(" No row gives a" + std::string(k == 2 ? "n " : " ") +
                   std::string(kLeverNames[k]) + " control requirement");
      continue;
    }
    const std::int32_t none = total - given;
    console.Line(" " + name + " control requirement from " + figure(low) + " to " + figure(high) +
                 " percent; " +
                 (none == 0 ? std::string("every row gives one")
                            : std::to_string(none) + " of " + std::to_string(total) +
                                  (none == 1 ? " rows gives none" : " rows give none")));
  }
  // The screen names the file once it is written: one that fails says so instead.
  if (!csvname.empty()) {
    WriteCsvFile(csvname, [&](TextOut& out) { WriteSensitivityRows(out, rows, estimates); });
  }
  console.Line(" The table is in the report" +
               (csvname.empty() ? std::string(".") : ", the rows in " + csvname + "."));
}
