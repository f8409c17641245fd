#pragma once
// The records of a comma-separated file as spreadsheets and tavro write them: fields separated
// by commas, a field in double quotes may hold commas, line ends and doubled quotes. Read one
// record at a time, so that a file of any length takes no more memory than its longest record.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isodraw/input_lines.h"

namespace isodraw {

struct CsvRecord {
  std::size_t lineno = 0;  // the line the record starts on
  std::string firstline;   // that line as written, for the messages
  std::vector<std::string> fields;
};

class CsvReader {
 public:
  explicit CsvReader(LineReader& lines) : lines_(lines) {}

  // The next record, nothing after the last; blank lines are no records. A quoted field that
  // is never closed or runs on past the longest line, or text between a closing quote and the
  // next comma, stops the run naming the file and the line.
  std::optional<CsvRecord> Next();

 private:
  LineReader& lines_;
};

}  // namespace isodraw
