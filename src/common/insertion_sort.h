#pragma once
// A stable sort that needs no memory of its own, for the short tables sorted while a simulation
// runs (std::stable_sort may allocate a buffer).

#include <utility>

template <class T, class Less>
void InsertionSort(T* first, T* last, Less less) {
  for (T* i = first; i != last; ++i) {
    T value = std::move(*i);
    T* j = i;
    for (; j != first && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(value);
  }
}
