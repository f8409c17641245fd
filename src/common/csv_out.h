#pragma once
// Comma-separated tables for spreadsheets, beside the fixed-column files: a header row, then
// one row per record. Numbers are written in the shortest form that reads back as the same
// value, so a spreadsheet or a script gets exactly the program's own numbers; texts are
// quoted where they hold a comma, a quote or a line end. Cells are composed in a buffer on
// the stack, so writing a row allocates nothing (rows are written while a simulation runs).

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/text_out.h"

// The file of the count-th table of a kind in one run: NAME-kind.csv, then NAME-kind-2.csv...
std::string CsvFileName(std::string_view basename, std::string_view kind, int count);

class CsvRow {
 public:
  explicit CsvRow(TextOut& out) : out_(out) {}
  CsvRow(const CsvRow&) = delete;
  CsvRow& operator=(const CsvRow&) = delete;

  CsvRow& Text(std::string_view text);
  CsvRow& Number(float value);
  CsvRow& Number(double value);
  CsvRow& Integer(long value);
  CsvRow& Texts(std::initializer_list<std::string_view> texts);
  CsvRow& Numbers(std::span<const float> values);
  // A local clock time HHMM as HH:MM.
  CsvRow& Clock(int hhmm);
  // Ends the row.
  void End();

 private:
  void Cell(std::string_view text);
  TextOut& out_;
  bool first_ = true;
};
