#pragma once
// The index lists a compiled kernel was generated for, as one sequence of numbers: the
// generator writes the sequence beside the kernel, and at run time the lists in use are put
// through a check against it, so that a kernel runs only on the very pattern it was made for.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Compares the numbers put to it, one by one, with a stored sequence.
class SignatureCheck {
 public:
  explicit SignatureCheck(std::span<const std::int32_t> key) : key_(key) {}

  void Put(std::int32_t v) {
    if (same_ && at_ < key_.size() && key_[at_] == v) {
      ++at_;
    } else {
      same_ = false;
    }
  }
  // A coefficient enters by its bits: a kernel holds it as a constant.
  void PutReal(float v) { Put(std::bit_cast<std::int32_t>(v)); }

  // Every number was the stored one, and none is missing.
  bool Matches() const { return same_ && at_ == key_.size(); }

 private:
  std::span<const std::int32_t> key_;
  std::size_t at_ = 0;
  bool same_ = true;
};
