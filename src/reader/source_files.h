#pragma once
// The text files a scanner reads from: the main input and the include files stacked on it, and
// the reading of one line of any length into a fixed buffer.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/fixed_text.h"

constexpr int maxsources = 3;  // the main input and two nested include files

// The longest line a reader takes: a longer one is no text of ours (a binary file, a device
// that never ends a line) and is refused instead of being read for ever.
constexpr std::size_t maxlinebytes = 65536;

// Where something was read: the file as it was opened and the number of its line there. A line
// of 0 is no place (nothing read yet).
struct SourceMark {
  std::string file;
  std::int64_t line = 0;
};

// Opens a text file for reading. A directory or a device does not open: why receives the
// reason as the system words it ("No such file or directory", "Is a directory"), so that each
// is answered as a file that is not there.
std::FILE* OpenForReading(const std::string& path, std::string* why = nullptr);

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

// What reading a line of a source file found.
enum class LineStatus : std::uint8_t {
  Line,     // a line
  End,      // the end of the file
  TooLong,  // more than maxlinebytes characters before the line end; the file is left there
};

// The byte-order mark some editors save at the start of a file.
enum class ByteOrder : std::uint8_t {
  None,
  Utf8,   // EF BB BF: skipped, the text after it is plain text
  Utf16,  // FF FE or FE FF: the file is in UTF-16, two bytes a character, no text of ours
};

struct LineRead {
  LineStatus status = LineStatus::End;
  ByteOrder mark = ByteOrder::None;  // only on the first line of a file
};

// ReadLine with a bound: a line longer than maxlinebytes is not read to its end. On the first
// line of a file (first) a UTF-8 byte-order mark is taken out of the line and said, and a
// UTF-16 one is said.
template <std::size_t N>
LineRead ReadBoundedLine(std::FILE* f, FixedText<N>& line, std::size_t& extent, bool first) {
  LineRead result;
  int c = std::getc(f);
  if (c == EOF) return result;
  result.status = LineStatus::Line;
  // Room for a mark of three bytes in front, and one more than is kept, so that a return
  // behind the N-th character is still recognised.
  constexpr std::size_t markroom = 3;
  std::array<char, N + 1 + markroom> kept{};
  std::size_t total = 0;
  std::size_t before_last = 0;  // extent before the last character
  int last = 0;
  extent = 0;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    if (total == maxlinebytes + markroom) {
      result.status = LineStatus::TooLong;
      return result;
    }
    if (total < kept.size()) kept[total] = static_cast<char>(c);
    ++total;
    before_last = extent;
    if (c != ' ') extent = total;
    last = c;
  }
  std::size_t skip = 0;
  auto byte = [&](std::size_t i) { return i < total ? static_cast<unsigned char>(kept[i]) : 0u; };
  if (first && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    result.mark = ByteOrder::Utf8;
    skip = markroom;
  } else if (first &&
             ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    result.mark = ByteOrder::Utf16;
  }
  if (last == '\r') {
    extent = before_last;
    --total;
  }
  const std::size_t length = total > skip ? total - skip : 0;
  if (length > maxlinebytes) {
    result.status = LineStatus::TooLong;
    return result;
  }
  extent = extent > skip ? extent - skip : 0;
  line.Assign(std::string_view(kept.data() + skip, std::min(length, N)));
  return result;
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

  // The next line of the file on top, as ReadBoundedLine reads it. A line too long counts as
  // read, so that its number can be named.
  template <std::size_t N>
  LineRead ReadTop(FixedText<N>& line, std::size_t& extent) {
    if (depth_ == 0) return {};
    const bool first = lines_[depth_ - 1] == 0;
    const LineRead read = ReadBoundedLine(files_[depth_ - 1], line, extent, first);
    if (read.status != LineStatus::End) ++lines_[depth_ - 1];
    return read;
  }
  // The name of the file on top and the number of the line read from it last.
  const std::string& TopName() const;
  std::int64_t TopLine() const { return depth_ > 0 ? lines_[depth_ - 1] : 0; }
  SourceMark TopMark() const { return {TopName(), TopLine()}; }

 private:
  std::array<std::FILE*, maxsources> files_{};
  std::array<std::string, maxsources> names_;
  std::array<std::int64_t, maxsources> lines_{};
  int depth_ = 0;
};
