/*
 * Turns one fixed-column field into a float in stages: blanks are squeezed out, the exponent is
 * brought to the E form, an implied decimal point is put in, and std::from_chars converts the
 * rebuilt text. The order matters, since the implied point can be placed only once the exponent is
 * split off the digits.
 */
#include "common/field_input.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

std::optional<float> ReadRealField(std::string_view record, int first, int width, int decimals) {
  if (first < 1 || width < 1) return std::nullopt;
  std::string field;
  for (int col = first; col < first + width; ++col) {
    const std::size_t at = static_cast<std::size_t>(col - 1);
    const char ch = at < record.size() ? record[at] : ' ';
    // A line end left on the record ends the field early, as if blanks followed.
    if (ch == '\r' || ch == '\n') break;
    if (ch != ' ' && ch != '\t') field += ch;
  }
  if (field.empty()) return 0.0f;
  // The exponent may be written E+02, E02, D+02, or a bare sign after the digits (0.1234+02).
  std::size_t exp = field.find_first_of("EeDdQq");
  if (exp == std::string::npos) {
    // The search starts at 1 so that a leading sign stays with the mantissa.
    std::size_t sign = field.find_first_of("+-", 1);
    if (sign != std::string::npos) {
      field.insert(sign, 1, 'E');
      exp = sign;
    }
  } else {
    field[exp] = 'E';
  }
  std::string mantissa = field.substr(0, exp == std::string::npos ? field.size() : exp);
  const std::string exponent = exp == std::string::npos ? "" : field.substr(exp);
  if (mantissa.find('.') == std::string::npos && decimals > 0) {
    // No point: the last d digits are the decimals.
    const bool signed_ = !mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-');
    std::string digits = mantissa.substr(signed_ ? 1 : 0);
    // Zeros fill a short field: with decimals 3, "-5" gives "005", then ".005", and the sign
    // returns as "-.005".
    if (digits.size() < static_cast<std::size_t>(decimals)) {
      digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    mantissa = (signed_ ? mantissa.substr(0, 1) : "") + digits;
  }
  std::string text = mantissa + exponent;
  // from_chars accepts a leading minus but no plus.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  float value = 0.0f;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  // Digits only, with at most one point and an exponent: from_chars would also take "inf".
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '.' && ch != 'E' && ch != '+' &&
        ch != '-') {
      return std::nullopt;
    }
  }
  return value;
}
