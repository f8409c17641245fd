/*
 * Cuts a line of text into fields and reads a field as a double, independent of the locale.
 */
#include "isodraw/number_fields.h"

#include <array>
#include <charconv>
#include <cmath>

namespace isodraw {

std::optional<double> ParseReal(std::string_view token) {
  // Long enough for any real a program of the chain writes; longer tokens are not numbers.
  std::array<char, 40> chars{};
  // from_chars takes no leading plus, so it is dropped here; without the second check "+-5" would
  // pass as -5.
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) return std::nullopt;
  }
  if (token.empty() || token.size() > chars.size()) return std::nullopt;
  for (std::size_t i = 0; i < token.size(); ++i) {
    char c = token[i];
    if (c == 'D' || c == 'd') c = 'E';
    bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e';
    if (!allowed) return std::nullopt;  // also keeps out "inf" and "nan"
    chars[i] = c;
  }
  double value = 0.0;
  const char* end = chars.data() + token.size();
  auto [stop, error] = std::from_chars(chars.data(), end, value);
  // A number only at the front is refused too: "1.5-3" stops at the minus.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Goes through the shortest decimal that gives the float back, so 0.1f becomes 0.1, not
// 0.10000000149.
double AsWritten(float v) {
  std::array<char, 32> text{};
  auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
  double value = static_cast<double>(v);
  if (error == std::errc()) std::from_chars(text.data(), end, value);
  return value;
}

// Runs of separators count as one, so "1,,2" gives two fields; the views last only as long as the
// line's text.
std::vector<std::string_view> FreeFields(std::string_view line) {
  std::vector<std::string_view> fields;
  constexpr std::string_view separators = " \t,";
  std::size_t i = line.find_first_not_of(separators);
  while (i != std::string_view::npos) {
    std::size_t end = line.find_first_of(separators, i);
    fields.push_back(line.substr(i, end == std::string_view::npos ? end : end - i));
    i = line.find_first_not_of(separators, end);
  }
  return fields;
}

}  // namespace isodraw
