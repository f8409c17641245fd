#pragma once
// Character classes of the scanners. A tab is not a blank here: each scanner says what it skips.

constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
