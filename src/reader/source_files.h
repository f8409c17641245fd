#pragma once
// The text files a scanner reads from: the main input and the include files stacked on it, and
// the reading of one line of any length into a fixed buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/fixed_text.h"

constexpr int maxsources = 3;  // the main input and two nested include files

// Opens a text file for reading; a directory or anything unreadable does not open.
std::FILE* OpenForReading(const std::string& path);

// Reads one line of any length into line: its first N characters are kept, the rest dropped.
// A carriage return just before the line end belongs to the line end. extent receives the
// column of the line's last character that is not a blank, however far out it lies (0 for an
// empty or blank line), so that a reader can tell text it will not look at. False at end of
// file.
template <std::size_t N>
bool ReadLine(std::FILE* f, FixedText<N>& line, std::size_t& extent) {
  int c = std::getc(f);
  if (c == EOF) return false;
  // One more than is kept, so that a return behind the N-th character is still recognised.
  std::array<char, N + 1> kept{};
  std::size_t total = 0;
  std::size_t before_last = 0;  // extent before the last character
  int last = 0;
  extent = 0;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    if (total < kept.size()) kept[total] = static_cast<char>(c);
    ++total;
    before_last = extent;
    if (c != ' ') extent = total;
    last = c;
  }
  if (last == '\r') extent = before_last;
  if (total <= kept.size() && total > 0 && kept[total - 1] == '\r') --total;
  line.Assign(std::string_view(kept.data(), total < N ? total : N));
  return true;
}

template <std::size_t N>
bool ReadLine(std::FILE* f, FixedText<N>& line) {
  std::size_t extent = 0;
  return ReadLine(f, line, extent);
}

// The open files, the main input at the bottom, each with the name it was opened by and the
// number of lines read from it. Closes what it holds.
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
  void Push(std::FILE* f, std::string name);
  // Closes the file on top and drops it.
  void Pop();
  void CloseAll();

  // The next line of the file on top, as ReadLine reads it; false at the end of that file.
  template <std::size_t N>
  bool ReadTop(FixedText<N>& line, std::size_t& extent) {
    if (depth_ == 0 || !ReadLine(files_[depth_ - 1], line, extent)) return false;
    ++lines_[depth_ - 1];
    return true;
  }
  // The name of the file on top and the number of the line read from it last.
  const std::string& TopName() const;
  std::int64_t TopLine() const { return depth_ > 0 ? lines_[depth_ - 1] : 0; }

 private:
  std::array<std::FILE*, maxsources> files_{};
  std::array<std::string, maxsources> names_;
  std::array<std::int64_t, maxsources> lines_{};
  int depth_ = 0;
};
