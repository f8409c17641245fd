/*
 * Escapes control characters one at a time; Printable copies each escape before the next call can
 * overwrite the shared room.
 */
#include "common/printable.h"

std::string_view ControlEscape(char c, std::array<char, 4>& room) {
  const auto byte = static_cast<unsigned char>(c);
  // The unsigned value keeps bytes above 127 from comparing as negative and being escaped.
  if (byte >= 0x20 && byte != 0x7F) return {};
  switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      break;
  }
  constexpr std::string_view hex = "0123456789ABCDEF";
  // Byte 0x1B gives \x1B, one digit per four bits.
  room = {'\\', 'x', hex[byte >> 4], hex[byte & 0x0F]};
  return {room.data(), room.size()};
}

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::array<char, 4> room{};
  for (char c : text) {
    std::string_view escape = ControlEscape(c, room);
    if (escape.empty()) {
      shown += c;
    } else {
      shown += escape;
    }
  }
  return shown;
}
