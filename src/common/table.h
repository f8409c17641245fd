#pragma once
// Fixed-size tables indexed from 1, as every table of the programs is.

#include <array>
#include <cstddef>
#include <stdexcept>

// A table of N entries, indexed 1..N. Index 0 and indices past N are programming errors:
// every owner checks its limit (and reports the overflow) before it stores.
template <typename T, std::size_t N>
class Table {
 public:
  static constexpr std::size_t capacity = N;

  constexpr T& operator[](std::size_t i) { return items_[Checked(i)]; }
  constexpr const T& operator[](std::size_t i) const { return items_[Checked(i)]; }

  constexpr void Fill(const T& value) { items_.fill(value); }
  // The address of entry 0, so that p[i] is entry i: for inner loops whose indices were checked
  // against the table once, before the loop.
  constexpr T* Origin() { return items_.data(); }
  constexpr const T* Origin() const { return items_.data(); }
  constexpr T* begin() { return items_.data() + 1; }
  constexpr T* end() { return items_.data() + N + 1; }
  constexpr const T* begin() const { return items_.data() + 1; }
  constexpr const T* end() const { return items_.data() + N + 1; }

 private:
  static constexpr std::size_t Checked(std::size_t i) {
    if (i < 1 || i > N) throw std::out_of_range("table index outside 1..N");
    return i;
  }
  std::array<T, N + 1> items_{};
};
