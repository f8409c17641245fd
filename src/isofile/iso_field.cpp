#include "isofile/iso_field.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

// Longer than any field of the file; a longer run of characters is no number of it.
constexpr std::size_t maxfieldchars = 40;
// Beyond this an exponent is no exponent of a single-precision value.
constexpr std::int32_t maxexponent = 9999;

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsSign(char c) {
  return c == '+' || c == '-';
}
constexpr bool IsExponentLetter(char c) {
  switch (c) {
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 'Q':
    case 'q':
      return true;
    default:
      return false;
  }
}

// Writes n in decimal at text[t...], returning the position after it.
std::size_t PutInteger(std::array<char, maxfieldchars + 16>& text, std::size_t t, std::int32_t n) {
  auto [end, error] = std::to_chars(text.data() + t, text.data() + text.size(), n);
  (void)error;  // the room is ample for any int32
  return static_cast<std::size_t>(end - text.data());
}

}  // namespace

std::string_view FieldText(std::string_view record, const FieldPlace& place) {
  const std::size_t first = static_cast<std::size_t>(place.first - 1);
  if (place.first < 1 || first >= record.size()) return {};
  return record.substr(first, static_cast<std::size_t>(place.width));
}

IsoNumber ReadIsoNumber(std::string_view field, std::int32_t decimals) {
  constexpr IsoNumber bad{FieldStatus::Bad, 0.0f};
  std::array<char, maxfieldchars> chars{};
  std::size_t n = 0;
  for (char c : field) {
    if (IsBlank(c)) continue;
    if (n == chars.size()) return bad;
    chars[n++] = c;
  }
  if (n == 0) return {FieldStatus::Blank, 0.0f};

  // The number again in the form from_chars takes: sign, digits with their point, E, exponent.
  std::array<char, maxfieldchars + 16> text{};
  std::size_t t = 0;
  std::size_t i = 0;
  bool negative = false;
  if (IsSign(chars[i])) negative = chars[i++] == '-';
  if (negative) text[t++] = '-';
  std::int32_t digits = 0;
  std::int32_t beforepoint = 0;
  std::int32_t leadingzeros = 0;  // before the first digit that is not 0
  bool point = false;
  bool significant = false;
  for (; i < n; ++i) {
    const char c = chars[i];
    if (IsDigit(c)) {
      ++digits;
      if (!point) ++beforepoint;
      if (c != '0') significant = true;
      if (!significant) ++leadingzeros;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    text[t++] = c;
  }
  if (digits == 0) return bad;

  std::int32_t exponent = 0;
  if (i < n) {
    if (IsExponentLetter(chars[i])) ++i;
    bool down = false;
    if (i < n && IsSign(chars[i])) down = chars[i++] == '-';
    if (i == n) return bad;
    for (; i < n; ++i) {
      if (!IsDigit(chars[i])) return bad;
      exponent = exponent * 10 + (chars[i] - '0');
      if (exponent > maxexponent) return bad;
    }
    if (down) exponent = -exponent;
  }
  if (!point) exponent -= decimals;
  text[t++] = 'E';
  t = PutInteger(text, t, exponent);

  float value = 0.0f;
  const char* end = text.data() + t;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) {
    // Only the order of the first significant digit tells a value too large for single
    // precision from one too small for it.
    const std::int32_t order = beforepoint - leadingzeros - 1 + exponent;
    if (order >= 0) return bad;
    return {FieldStatus::Read, negative ? -0.0f : 0.0f};
  }
  if (error != std::errc() || stop != end || !std::isfinite(value)) return bad;
  return {FieldStatus::Read, value};
}
