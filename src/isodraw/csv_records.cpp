/*
 * Reads the lines with one cursor, l, which the quoted fields share: a field that runs over a line
 * end moves l on, so the record that follows starts after the last line used. Blank lines are
 * skipped only between records; inside quotes they are part of the field.
 */
#include "isodraw/csv_records.h"

#include <string_view>

namespace isodraw {

std::vector<CsvRecord> CsvRecords(const InputLines& input) {
  std::vector<CsvRecord> records;
  const std::vector<std::string_view>& lines = input.lines;
  std::size_t l = 0;
  while (l < lines.size()) {
    if (Trimmed(lines[l]).empty()) {
      ++l;
      continue;
    }
    CsvRecord record;
    record.lineno = l + 1;
    std::string_view rest = lines[l];
    for (;;) {
      std::string field;
      if (!rest.empty() && rest.front() == '"') {
        // A quoted field runs to the quote that is not doubled, across line ends if it must.
        const std::size_t opened = l + 1;
        rest.remove_prefix(1);
        for (;;) {
          std::size_t quote = rest.find('"');
          if (quote == std::string_view::npos) {
            field += rest;
            // The line number in the message is that of the opening quote, kept before l moved; by
            // now l is past the last line.
            if (++l == lines.size())
              StopAtLine(input, opened, "a quoted field is not closed before the file ends");
            field += '\n';
            rest = lines[l];
            continue;
          }
          field += rest.substr(0, quote);
          rest.remove_prefix(quote + 1);
          // A second quote right after the first stands for one quote in the text, and the field
          // goes on.
          if (rest.empty() || rest.front() != '"') break;
          field += '"';
          rest.remove_prefix(1);
        }
        if (!rest.empty() && rest.front() != ',')
          StopAtLine(input, l + 1, "text after the closing quote of a field: " + Quoted(rest));
      } else {
        std::size_t comma = rest.find(',');
        field = std::string(rest.substr(0, comma));
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma);
      }
      record.fields.push_back(std::move(field));
      if (rest.empty()) break;
      rest.remove_prefix(1);  // the comma; a comma at the end leaves one empty field
      // The line x,, gives three fields: x, an empty one, and the one added here.
      if (rest.empty()) {
        record.fields.emplace_back();
        break;
      }
    }
    records.push_back(std::move(record));
    ++l;
  }
  return records;
}

}  // namespace isodraw
