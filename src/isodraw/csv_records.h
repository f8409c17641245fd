#pragma once
// The records of a comma-separated file as spreadsheets and tavro write them: fields separated
// by commas, a field in double quotes may hold commas, line ends and doubled quotes.

#include <cstddef>
#include <string>
#include <vector>

#include "isodraw/input_lines.h"

namespace isodraw {

struct CsvRecord {
  std::size_t lineno = 0;  // the line the record starts on
  std::vector<std::string> fields;
};

// Every record of the file; blank lines are no records. A quoted field that is never closed,
// or text between a closing quote and the next comma, stops the run naming the file and the
// line.
std::vector<CsvRecord> CsvRecords(const InputLines& input);

}  // namespace isodraw
