#include "isodraw/svg_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace isodraw {

namespace {

// The length of a well-formed UTF-8 sequence starting at i, or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF are not).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t b = byte(i);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  bool nonchar = cp == 0xFFFE || cp == 0xFFFF;
  if (overlong || surrogate || nonchar || cp > 0x10FFFF) return 0;
  return n;
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    std::size_t n = Utf8Length(text, i);
    if (n == 0) {
      auto b = static_cast<std::uint8_t>(c);
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    ++i;
  }
  return out;
}

std::string SvgNumber(double v) {
  std::string s = FixedDecimals(v, 2);
  if (s.find('.') == std::string::npos) return s;  // nothing after a point to drop
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string FixedDecimals(double v, int decimals) {
  if (!std::isfinite(v)) return "0";  // never reached by a drawn point: kept within reach
  // Room for every finite value in fixed notation: a point of a line far off the page is still
  // written where it is (the plot area clips it), not in some other place.
  std::array<char, std::numeric_limits<double>::max_exponent10 + 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                    std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  std::string s(buffer.data(), end);
  if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
  return s;
}

std::string ShortNumber(double v) {
  if (!std::isfinite(v)) return "?";
  std::array<char, 48> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.3g", v);
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "?";
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace isodraw
