#include "isodraw/csv_records.h"

#include <string_view>

namespace isodraw {

std::optional<CsvRecord> CsvReader::Next() {
  std::string text;
  do {
    if (!lines_.Next(text)) return std::nullopt;
  } while (Trimmed(text).empty());
  CsvRecord record;
  record.lineno = lines_.Number();
  record.firstline = text;
  std::string_view rest = record.firstline;
  // The line a quoted field goes on to; rest views it then.
  std::string more;
  for (;;) {
    std::string field;
    if (!rest.empty() && rest.front() == '"') {
      // A quoted field runs to the quote that is not doubled, across line ends if it must.
      const std::size_t opened = lines_.Number();
      rest.remove_prefix(1);
      for (;;) {
        std::size_t quote = rest.find('"');
        if (quote == std::string_view::npos) {
          field += rest;
          if (!lines_.Next(more))
            StopAtLine(lines_.FileName(), opened,
                       "a quoted field is not closed before the file ends");
          field += '\n';
          if (field.size() > longestline)
            StopAtLine(lines_.FileName(), opened,
                       "a quoted field runs on for more than " + std::to_string(longestline) +
                           " characters; is its closing quote missing?");
          rest = more;
          continue;
        }
        field += rest.substr(0, quote);
        rest.remove_prefix(quote + 1);
        if (rest.empty() || rest.front() != '"') break;
        field += '"';
        rest.remove_prefix(1);
      }
      if (!rest.empty() && rest.front() != ',')
        StopAtLine(lines_.FileName(), lines_.Number(),
                   "text after the closing quote of a field: " + Quoted(rest));
    } else {
      std::size_t comma = rest.find(',');
      field = std::string(rest.substr(0, comma));
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma);
    }
    record.fields.push_back(std::move(field));
    if (rest.empty()) break;
    rest.remove_prefix(1);  // the comma; a comma at the end leaves one empty field
    if (rest.empty()) {
      record.fields.emplace_back();
      break;
    }
  }
  return record;
}

}  // namespace isodraw
