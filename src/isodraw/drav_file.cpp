/*
 * Turns the summary rows of a drav CSV file into a DravSummary, and works out which file name a
 * typed argument means. The parser checks the header, then takes the rows in file order: rows of
 * other tables and unknown names are passed over, word rows are stored as they stand, and number
 * rows are checked against a table of unit, range and destination. What rests on the whole file,
 * missing rows and the pair that must come together, is judged after the last row. A broken rule
 * ends the reading with a message naming file and line.
 */
#include "isodraw/drav_file.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "isodraw/csv_records.h"
#include "isodraw/number_fields.h"

namespace isodraw {

namespace {

// The columns every row of the file has, in this order.
constexpr std::array<std::string_view, 4> header{"table", "quantity", "value", "unit"};

// The range of a quantity: a requirement is a cut of the base-year VOC (up to all of it) or an
// increase (tavro gives none of 100 percent or more); the other levers only cut.
enum class Range { AboveZero, NotBelowZero, Percentage, Cut };

constexpr std::size_t valuefield = 2;  // of a row, from 0
constexpr std::size_t unitfield = 3;

// A summary quantity that the drawing uses, with the unit it must be given in.
struct Quantity {
  // Compared exactly, case included, as is the unit: "ppmc" does not pass for "ppmC".
  std::string_view name;
  std::string_view unit;
  bool required;
  Range range;
  double DravSummary::*value;                   // where a required quantity goes
  std::optional<double> DravSummary::*present;  // where one that may be absent goes
};

// Each row fills exactly one of the two destinations: value when required is true, present when it
// is false. A name must stand here only once, since IndexOf returns the first match, and must not
// also be in wordrows, which is searched first.
constexpr std::array<Quantity, 13> quantities{{
    {"design_o3", "ppm", true, Range::AboveZero, &DravSummary::designo3, nullptr},
    {"target", "ppm", true, Range::AboveZero, &DravSummary::target, nullptr},
    {"window", "hours", true, Range::AboveZero, &DravSummary::window, nullptr},
    {"base_voc", "ppmC", true, Range::AboveZero, &DravSummary::basevoc, nullptr},
    {"base_nox", "ppm", true, Range::AboveZero, &DravSummary::basenox, nullptr},
    {"base_ratio", "ppmC/ppm", true, Range::AboveZero, &DravSummary::baseratio, nullptr},
    {"future_nox", "ppm", true, Range::NotBelowZero, &DravSummary::futurenox, nullptr},
    {"future_voc", "ppmC", false, Range::NotBelowZero, nullptr, &DravSummary::futurevoc},
    {"requirement", "percent", false, Range::Percentage, nullptr, &DravSummary::requirement},
    {"base_peak", "ppm", false, Range::NotBelowZero, nullptr, &DravSummary::basepeak},
    {"calculated_cut", "percent", false, Range::Percentage, nullptr, &DravSummary::calculatedcut},
    {"nox_requirement", "percent", false, Range::Cut, nullptr, &DravSummary::noxrequirement},
    {"equal_requirement", "percent", false, Range::Cut, nullptr, &DravSummary::equalrequirement},
}};

// The summary rows of words the drawing uses; a word it does not know is drawn as a file
// without it would be.
struct Words {
  std::string_view name;
  std::string DravSummary::*text;
};
constexpr std::array<Words, 5> wordrows{{
    {"regime", &DravSummary::regime},
    {"regime_side", &DravSummary::regimeside},
    {"no_requirement", &DravSummary::norequirement},
    {"nox_no_requirement", &DravSummary::noxnorequirement},
    {"equal_no_requirement", &DravSummary::equalnorequirement},
}};

// Returns quantities.size() for a name not in the table, so a caller must test for that before
// using the result as an index.
std::size_t IndexOf(std::string_view name) {
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    if (quantities.at(q).name == name) return q;
  }
  return quantities.size();
}

void CheckHeader(const LineReader& lines, const std::optional<CsvRecord>& first) {
  if (!first)
    StopAtLine(lines.FileName(), 1,
               "the file is empty; expected the header table,quantity,value,unit");
  bool same = first->fields.size() == header.size();
  // The count is compared first, and a mismatch keeps this loop from running, so a short header is
  // never indexed past its end. Blanks around a name are allowed, but order and case must match.
  for (std::size_t k = 0; same && k < header.size(); ++k)
    same = Trimmed(first->fields[k]) == header.at(k);
  if (!same)
    StopAtLine(lines.FileName(), first->lineno,
               "expected the header table,quantity,value,unit; found " + Quoted(first->firstline));
}

// Stops at a field of a row: "FILE, line N, field F (NAME): WHAT".
[[noreturn]] void StopAtField(const LineReader& lines, std::size_t lineno, std::size_t field,
                              std::string_view what) {
  // Fields are counted from 0 in the code and from 1 in the message: valuefield, 2, is reported as
  // "field 3 (value)".
  StopAtLine(lines.FileName(), lineno,
             "field " + std::to_string(field + 1) + " (" + std::string(header.at(field)) +
                 "): " + std::string(what));
}

}  // namespace

// An argument already ending in .csv, in any case, is kept as typed but for trailing blanks:
// "run.CSV" stays "run.CSV". Otherwise the suffix is added to what BaseName gives.
std::string DravFileName(const std::string& argument) {
  const std::string_view typed = TrimTrailingBlanks(argument);
  const std::string_view last = typed.substr(LastComponentStart(typed));
  // Something must stand before the extension: a last component of just ".csv" has 4 characters
  // and goes to the BaseName branch.
  if (last.size() > 4) {
    std::string_view extension = last.substr(last.size() - 4);
    std::string lower(extension);
    // Lowers only A to Z, so the result does not depend on the locale.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".csv") return std::string(typed);
  }
  return BaseName(typed) + "-drav.csv";
}

DravSummary ReadDravFile(const std::string& filename) {
  return ParseDravFile(LineReader::OfFile(filename));
}

// On return every required quantity has been read and lies in its range, and futurevoc and
// requirement are both set or both empty. The other optional quantities stay empty when their rows
// are absent.
DravSummary ParseDravFile(LineReader lines) {
  CsvReader reader(lines);
  CheckHeader(lines, reader.Next());
  DravSummary summary;
  std::array<std::size_t, quantities.size()>
      seenat{};  // the line of each quantity, 0 while not read
  while (const std::optional<CsvRecord> record = reader.Next()) {
    // This test comes before the field count, so rows of other tables may have any number of
    // fields.
    if (Trimmed(record->fields.front()) != "summary") continue;
    const std::size_t at = record->lineno;
    if (record->fields.size() != header.size())
      StopAtLine(lines.FileName(), at,
                 "a summary row has the four fields table,quantity,value,unit; found " +
                     std::to_string(record->fields.size()));
    const std::string_view name = Trimmed(record->fields[1]);
    const std::string_view text = Trimmed(record->fields[2]);
    const std::string_view unit = Trimmed(record->fields[3]);
    bool word = false;
    for (const Words& w : wordrows) {
      if (w.name != name) continue;
      // Word rows skip the unit, range and duplicate checks below; if a name comes again, the
      // later text replaces the earlier.
      summary.*w.text = std::string(text);
      word = true;
    }
    if (word) continue;
    const std::size_t q = IndexOf(name);
    if (q == quantities.size()) continue;  // a quantity the drawing does not use
    const Quantity& quantity = quantities.at(q);
    const std::string named(name);
    if (seenat.at(q) != 0)
      StopAtLine(lines.FileName(), at,
                 named + " is given twice (first on line " + std::to_string(seenat.at(q)) + ")");
    // Keeps the line number, not just a flag, because the duplicate message and the pairing check
    // after the loop both quote it.
    seenat.at(q) = at;
    if (unit != quantity.unit)
      StopAtField(lines, at, unitfield,
                  named + " must be in " + std::string(quantity.unit) + "; found " + Quoted(unit));
    std::optional<double> v = ParseReal(text);
    // The range checks below dereference v, so they rely on StopAtField not returning.
    if (!v) StopAtField(lines, at, valuefield, named + " needs a number; found " + Quoted(text));
    // The range tests are written as a negated "in range" so that a NaN, for which each comparison
    // is false, would be refused too. The bounds differ by quantity: 0 is refused for base_nox but
    // accepted for future_nox.
    if (quantity.range == Range::AboveZero && !(*v > 0.0))
      StopAtField(lines, at, valuefield, named + " must be above 0; found " + Quoted(text));
    if (quantity.range == Range::NotBelowZero && !(*v >= 0.0))
      StopAtField(lines, at, valuefield, named + " must not be below 0; found " + Quoted(text));
    // A negative requirement is an increase, so -20 passes here, while the Cut test below refuses
    // it for nox_requirement.
    if (quantity.range == Range::Percentage && !(std::fabs(*v) <= 100.0))
      StopAtField(
          lines, at, valuefield,
          named + " must lie from -100 to 100 percent of the base-year VOC; found " + Quoted(text));
    if (quantity.range == Range::Cut && !(*v >= 0.0 && *v <= 100.0))
      StopAtField(
          lines, at, valuefield,
          named + " must lie from 0 to 100 percent of the base year; found " + Quoted(text));
    if (quantity.value != nullptr) summary.*quantity.value = *v;
    if (quantity.present != nullptr) summary.*quantity.present = *v;
  }
  // A missing row has no line of its own, so the message points one past the reader's last line
  // number. If several are missing, the first in table order is named.
  const std::size_t after = lines.Number() + 1;
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    const Quantity& quantity = quantities.at(q);
    if (quantity.required && seenat.at(q) == 0)
      StopAtLine(lines.FileName(), after,
                 "the file ends without the summary row " + std::string(quantity.name));
  }
  if (summary.futurevoc.has_value() != summary.requirement.has_value()) {
    // Both names must stay in the quantities table: IndexOf would otherwise return its size, and
    // at() would throw.
    const std::size_t voc = seenat.at(IndexOf("future_voc"));
    StopAtLine(lines.FileName(), voc != 0 ? voc : seenat.at(IndexOf("requirement")),
               "future_voc and requirement come together or not at all");
  }
  summary.notes = lines.Notes();
  return summary;
}

}  // namespace isodraw
