#pragma once
// Blank-padded texts of fixed length, the form every name and buffer of the programs has.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t length = N;

  constexpr FixedText() { chars_.fill(' '); }
  // Cut to N characters or blank-filled to N.
  constexpr FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose
  constexpr FixedText(const char* text) { Assign(text); }       // NOLINT: implicit on purpose

  constexpr void Assign(std::string_view text) {
    chars_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
  }
  // Column access, 1-based as the texts' columns are counted.
  constexpr char& Col(std::size_t col) { return chars_[col - 1]; }
  constexpr char Col(std::size_t col) const { return chars_[col - 1]; }

  constexpr std::string_view View() const { return {chars_.data(), N}; }
  // Columns first..last (1-based, inclusive); empty when last < first.
  constexpr std::string_view Columns(std::size_t first, std::size_t last) const {
    if (last < first) return {};
    return View().substr(first - 1, last - first + 1);
  }
  // The text without its trailing blanks.
  constexpr std::string_view Trimmed() const {
    std::string_view v = View();
    std::size_t n = v.find_last_not_of(' ');
    return n == std::string_view::npos ? std::string_view{} : v.substr(0, n + 1);
  }
  constexpr bool operator==(const FixedText&) const = default;
  constexpr bool operator==(std::string_view text) const { return *this == FixedText(text); }
  constexpr bool operator==(const char* text) const { return *this == FixedText(text); }

 private:
  std::array<char, N> chars_{};
};
