/*
 * Turns the CSV lines of a control estimate into a DravSummary, driven by a table that gives each
 * quantity its unit, its lower limit and the field it goes to. ReadDravFile loads the lines and
 * hands them to ParseDravFile, which checks the header, walks the records once and then makes the
 * checks that need the whole file: required rows, and the two optional quantities as a pair. A
 * failed check leaves through StopAtLine, which throws, so the caller gets no half-filled summary.
 */
#include "isodraw/drav_file.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "isodraw/csv_records.h"
#include "isodraw/number_fields.h"

namespace isodraw {

namespace {

// The columns every row of the file has, in this order.
constexpr std::array<std::string_view, 4> header{"table", "quantity", "value", "unit"};

// The lower limit a value is held to: with Zero a future_nox of 0 passes, with AboveZero a
// base_nox of 0 stops the run.
enum class Lowest { Any, Zero, AboveZero };

// A summary quantity that the drawing uses, with the unit it must be given in.
struct Quantity {
  std::string_view name;
  std::string_view unit;
  bool required;
  Lowest lowest;
  // One of these two pointers is set and the other null in each row of the table; ParseDravFile
  // stores through the one that is set.
  double DravSummary::*value;                   // where a required quantity goes
  std::optional<double> DravSummary::*present;  // where one that may be absent goes
};

// The names future_voc and requirement are looked up again at the end of ParseDravFile, so a
// change of either must be made there too. A new row needs the array size raised with it.
constexpr std::array<Quantity, 9> quantities{{
    {"design_o3", "ppm", true, Lowest::AboveZero, &DravSummary::designo3, nullptr},
    {"target", "ppm", true, Lowest::AboveZero, &DravSummary::target, nullptr},
    {"window", "hours", true, Lowest::AboveZero, &DravSummary::window, nullptr},
    {"base_voc", "ppmC", true, Lowest::AboveZero, &DravSummary::basevoc, nullptr},
    {"base_nox", "ppm", true, Lowest::AboveZero, &DravSummary::basenox, nullptr},
    {"base_ratio", "ppmC/ppm", true, Lowest::AboveZero, &DravSummary::baseratio, nullptr},
    {"future_nox", "ppm", true, Lowest::Zero, &DravSummary::futurenox, nullptr},
    {"future_voc", "ppmC", false, Lowest::Zero, nullptr, &DravSummary::futurevoc},
    {"requirement", "percent", false, Lowest::Any, nullptr, &DravSummary::requirement},
}};

// An unknown name gives quantities.size(), which is no valid index: test for it before using the
// result with at().
std::size_t IndexOf(std::string_view name) {
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    if (quantities.at(q).name == name) return q;
  }
  return quantities.size();
}

void CheckHeader(const InputLines& input, const std::vector<CsvRecord>& records) {
  if (records.empty())
    StopAtLine(input, 1, "the file is empty; expected the header table,quantity,value,unit");
  const CsvRecord& first = records.front();
  bool same = first.fields.size() == header.size();
  // Testing same in the loop condition keeps fields[k] in range, since a record with another
  // number of fields never enters the loop.
  for (std::size_t k = 0; same && k < header.size(); ++k)
    same = Trimmed(first.fields[k]) == header.at(k);
  if (!same)
    StopAtLine(input, first.lineno,
               "expected the header table,quantity,value,unit; found " +
                   Quoted(input.lines.at(first.lineno - 1)));
}

}  // namespace

// The ending is compared in lower case but the name is returned as typed: run7.CSV stays run7.CSV,
// while run7 goes through BaseName and gets -drav.csv added.
std::string DravFileName(const std::string& argument) {
  const std::string_view typed = TrimTrailingBlanks(argument);
  const std::string_view last = typed.substr(LastComponentStart(typed));
  // Something must stand before the ending, so a last component that is just .csv is treated as a
  // plain name.
  if (last.size() > 4) {
    std::string_view extension = last.substr(last.size() - 4);
    std::string lower(extension);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".csv") return std::string(typed);
  }
  return BaseName(typed) + "-drav.csv";
}

DravSummary ReadDravFile(const std::string& filename) {
  return ParseDravFile(ReadInputLines(filename));
}

DravSummary ParseDravFile(const InputLines& input) {
  const std::vector<CsvRecord> records = CsvRecords(input);
  CheckHeader(input, records);
  DravSummary summary;
  std::array<std::size_t, quantities.size()>
      seenat{};  // the line of each quantity, 0 while not read
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Rows of other tables are skipped before the field count is checked, so they may have any
    // width.
    if (Trimmed(record.fields.front()) != "summary") continue;
    const std::size_t at = record.lineno;
    if (record.fields.size() != header.size())
      StopAtLine(input, at,
                 "a summary row has the four fields table,quantity,value,unit; found " +
                     std::to_string(record.fields.size()));
    const std::string_view name = Trimmed(record.fields[1]);
    const std::string_view text = Trimmed(record.fields[2]);
    const std::string_view unit = Trimmed(record.fields[3]);
    const std::size_t q = IndexOf(name);
    if (q == quantities.size()) continue;  // a quantity the drawing does not use
    const Quantity& quantity = quantities.at(q);
    const std::string named(name);
    if (seenat.at(q) != 0)
      StopAtLine(input, at,
                 named + " is given twice (first on line " + std::to_string(seenat.at(q)) + ")");
    seenat.at(q) = record.lineno;
    if (unit != quantity.unit)
      StopAtLine(input, at,
                 named + " must be in " + std::string(quantity.unit) + "; found " + Quoted(unit));
    std::optional<double> v = ParseReal(text);
    if (!v) StopAtLine(input, at, named + " needs a number; found " + Quoted(text));
    // The negated comparison also turns away a NaN, which v <= 0.0 would let through.
    if (quantity.lowest == Lowest::AboveZero && !(*v > 0.0))
      StopAtLine(input, at, named + " must be above 0; found " + Quoted(text));
    if (quantity.lowest == Lowest::Zero && !(*v >= 0.0))
      StopAtLine(input, at, named + " must not be below 0; found " + Quoted(text));
    if (quantity.value != nullptr) summary.*quantity.value = *v;
    if (quantity.present != nullptr) summary.*quantity.present = *v;
  }
  // A row that is absent has no line of its own, so the message names the one after the last: 13
  // for a file of 12 lines.
  const std::size_t after = input.lines.size() + 1;
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    const Quantity& quantity = quantities.at(q);
    if (quantity.required && seenat.at(q) == 0)
      StopAtLine(input, after,
                 "the file ends without the summary row " + std::string(quantity.name));
  }
  if (summary.futurevoc.has_value() != summary.requirement.has_value()) {
    // Just one of the two was read here, so the other's entry is 0 and the message names the line
    // of the one present.
    const std::size_t voc = seenat.at(IndexOf("future_voc"));
    StopAtLine(input, voc != 0 ? voc : seenat.at(IndexOf("requirement")),
               "future_voc and requirement come together or not at all");
  }
  return summary;
}

}  // namespace isodraw
