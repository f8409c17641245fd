/*
 * Builds table file names and writes one row of comma-separated cells straight to a TextOut. Text,
 * Number, Integer and Clock each go through Cell, which puts the comma before every cell but the
 * first, and return the row so that calls chain. End closes the line but leaves first_ as it is,
 * so the next row needs a new CsvRow.
 */
#include "common/csv_out.h"

#include <charconv>

std::string CsvFileName(std::string_view basename, std::string_view kind, int count) {
  std::string name(basename);
  name += '-';
  name += kind;
  if (count > 1) {
    name += '-';
    name += std::to_string(count);
  }
  name += ".csv";
  return name;
}

void CsvRow::Cell(std::string_view text) {
  if (!first_) out_.Put(",");
  first_ = false;
  out_.Put(text);
}

CsvRow& CsvRow::Text(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    Cell(text);
    return *this;
  }
  // Cell places the separator and the opening quote; the rest bypasses Cell, which would add
  // commas inside the field. For example, a"b becomes "a""b".
  Cell("\"");
  for (std::size_t start = 0;;) {
    std::size_t quote = text.find('"', start);
    // With no quote left, quote is npos and the oversized count makes substr take the whole
    // remainder.
    out_.Put(text.substr(start, quote - start));
    if (quote == std::string_view::npos) break;
    out_.Put("\"\"");
    start = quote + 1;
  }
  out_.Put("\"");
  return *this;
}

// std::to_chars without a format gives the shortest text that reads back as the same value.
CsvRow& CsvRow::Number(float value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // A failed conversion still writes an empty cell, so later columns keep their places.
  Cell(std::string_view(buffer.data(), ec == std::errc() ? end - buffer.data() : 0));
  return *this;
}

CsvRow& CsvRow::Number(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  Cell(std::string_view(buffer.data(), ec == std::errc() ? end - buffer.data() : 0));
  return *this;
}

CsvRow& CsvRow::Integer(long value) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  Cell(std::string_view(buffer.data(), ec == std::errc() ? end - buffer.data() : 0));
  return *this;
}

CsvRow& CsvRow::Texts(std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) Text(t);
  return *this;
}

CsvRow& CsvRow::Numbers(std::span<const float> values) {
  for (float v : values) Number(v);
  return *this;
}

CsvRow& CsvRow::Clock(int hhmm) {
  // 1430 gives 14 and 30; the outer % 100 keeps the hour to two digits.
  const int h = hhmm / 100 % 100;
  const int m = hhmm % 100;
  const std::array<char, 5> text{static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10),
                                 ':', static_cast<char>('0' + m / 10),
                                 static_cast<char>('0' + m % 10)};
  Cell(std::string_view(text.data(), text.size()));
  return *this;
}

void CsvRow::End() {
  out_.EndLine();
}
