#pragma once
// A run of consecutive entries of a larger table, indexed from 1 like a table of its own: the
// sparse solver hands its routines their parts of IW2 and W2 this way.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "common/table.h"

// Indexing is checked; origin() gives the address of entry 0 for the per-step loops, which
// check their ranges once before they start.
template <typename T>
class WorkArea {
 public:
  constexpr WorkArea() = default;

  // Entries first..first + size - 1 of table (size may be 0).
  template <std::size_t M>
  constexpr WorkArea(Table<std::remove_const_t<T>, M>& table, std::int32_t first, std::int32_t size)
      : origin_(Origin(table, first, size)), size_(size) {}
  template <std::size_t M>
  requires std::is_const_v<T>
  constexpr WorkArea(const Table<std::remove_const_t<T>, M>& table, std::int32_t first,
                     std::int32_t size)
      : origin_(Origin(table, first, size)), size_(size) {}

  // A writable area is also a readable one.
  constexpr operator WorkArea<const T>() const requires(!std::is_const_v<T>) {
    return WorkArea<const T>(origin_, size_);
  }

  constexpr T& operator[](std::int32_t i) const {
    if (i < 1 || i > size_) throw std::out_of_range("work area index outside 1..size");
    return origin_[i];
  }
  constexpr std::int32_t size() const { return size_; }
  constexpr T* origin() const { return origin_; }

 private:
  template <typename U>
  friend class WorkArea;
  constexpr WorkArea(T* origin, std::int32_t size) : origin_(origin), size_(size) {}

  template <typename Tab>
  static constexpr T* Origin(Tab& table, std::int32_t first, std::int32_t size) {
    if (first < 1 || size < 0 || static_cast<std::size_t>(first - 1) + size > Tab::capacity) {
      throw std::out_of_range("work area outside its table");
    }
    // begin() is the address of entry 1 and the table keeps an entry 0, so this stays inside.
    return table.begin() + (first - 2);
  }

  T* origin_ = nullptr;
  std::int32_t size_ = 0;
};
