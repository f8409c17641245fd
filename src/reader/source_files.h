#pragma once
// The text files a scanner reads from: the main input and the include files stacked on it, and
// the reading of one line of any length into a fixed buffer.

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "common/fixed_text.h"

constexpr int maxsources = 3;  // the main input and two nested include files

// Opens a text file for reading; a directory or anything unreadable does not open.
std::FILE* OpenForReading(const std::string& path);

// Reads one line of any length into line: its first N characters are kept, the rest dropped.
// A carriage return just before the line end belongs to the line end. False at end of file.
template <std::size_t N>
bool ReadLine(std::FILE* f, FixedText<N>& line) {
  int c = std::getc(f);
  if (c == EOF) return false;
  // One more than is kept, so that a return behind the N-th character is still recognised.
  std::array<char, N + 1> kept{};
  std::size_t total = 0;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    if (total < kept.size()) kept[total] = static_cast<char>(c);
    ++total;
  }
  if (total <= kept.size() && total > 0 && kept[total - 1] == '\r') --total;
  line.Assign(std::string_view(kept.data(), total < N ? total : N));
  return true;
}

// The open files, the main input at the bottom. Closes what it holds.
class SourceStack {
 public:
  SourceStack() = default;
  SourceStack(const SourceStack&) = delete;
  SourceStack& operator=(const SourceStack&) = delete;
  ~SourceStack() { CloseAll(); }

  int Depth() const { return depth_; }
  bool Full() const { return depth_ == maxsources; }
  std::FILE* Top() const { return depth_ > 0 ? files_[depth_ - 1] : nullptr; }
  // The caller checks Full() first: a fourth file is a programming error (throws).
  void Push(std::FILE* f);
  // Closes the file on top and drops it.
  void Pop();
  void CloseAll();

 private:
  std::array<std::FILE*, maxsources> files_{};
  int depth_ = 0;
};
