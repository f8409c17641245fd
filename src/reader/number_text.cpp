#include "reader/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "reader/char_class.h"

namespace {

// Long enough for every number text a scanner keeps; a longer one cannot be a number of ours.
constexpr std::size_t kBufferSize = 40;

// Copies a valid number text into buffer, its exponent letter made E (the only one strtof and
// strtod know); false when the text is no number.
bool NumberBuffer(std::string_view text, std::string_view exponents, char (&buffer)[kBufferSize]) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return false;
  text = text.substr(0, end + 1);
  if (text.size() >= kBufferSize) return false;
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  std::size_t exponent = text.size();
  if (i < text.size() && exponents.find(text[i]) != std::string_view::npos) {
    exponent = i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  std::fill(std::begin(buffer), std::end(buffer), '\0');
  std::copy(text.begin(), text.end(), buffer);
  if (exponent < text.size()) buffer[exponent] = 'E';
  return true;
}

}  // namespace

bool ConvertDecimal(std::string_view text, std::string_view exponents, float& value) {
  char buffer[kBufferSize];
  if (!NumberBuffer(text, exponents, buffer)) return false;
  errno = 0;
  value = std::strtof(buffer, nullptr);
  return errno != ERANGE || std::isfinite(value);
}

bool ConvertDecimal(std::string_view text, std::string_view exponents, double& value) {
  char buffer[kBufferSize];
  if (!NumberBuffer(text, exponents, buffer)) return false;
  errno = 0;
  value = std::strtod(buffer, nullptr);
  return errno != ERANGE || std::isfinite(value);
}
