#pragma once
// The input files of isodraw, line by line, and the stop that names a file and a line. Files
// may come from a DOS machine, so a carriage return before the line end is dropped, and from an
// editor that begins them with a byte-order mark, which is passed over with a note.

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace isodraw {

// The longest line isodraw reads. The files of the chain have lines of at most a few hundred
// characters; a longer one is no such file, and reading it whole could take all memory.
constexpr std::size_t longestline = 65536;

// The lines of a file one at a time, each at most longestline characters.
class LineReader {
 public:
  // Stops with "isodraw: cannot open NAME: REASON" when the file cannot be opened or is not a
  // file at all (a folder, a device): the same message for each, with the system's reason.
  static LineReader OfFile(const std::string& filename);
  // The text in memory, as if it were the file of that name (the tests' fixtures).
  static LineReader OfText(std::string filename, std::string text);

  // The next line, or false at the end of the file. Stops at a line that is too long or when
  // the file cannot be read.
  bool Next(std::string& line);
  // The line last read: 0 before the first.
  std::size_t Number() const { return number_; }
  const std::string& FileName() const { return filename_; }
  // What was passed over, for the console: a byte-order mark.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  LineReader(std::string filename, std::unique_ptr<std::istream> in);

  std::string filename_;
  std::unique_ptr<std::istream> in_;
  std::size_t number_ = 0;
  std::vector<std::string> notes_;
};

// A whole file as numbered lines.
struct InputLines {
  std::string filename;  // as the user's argument made it, for the messages
  std::string text;
  std::vector<std::string_view> lines;  // views into text, line n at index n - 1
  std::vector<std::string> notes;       // what was passed over while reading it
};

// Reads the whole file, with the stops of LineReader.
InputLines ReadInputLines(const std::string& filename);
// The same from text already in memory (the tests' fixtures).
InputLines InputLinesOf(std::string filename, std::string text);

// Stops the run: "isodraw: FILE, line N: WHAT".
[[noreturn]] void StopAtLine(const std::string& filename, std::size_t lineno,
                             std::string_view what);
[[noreturn]] void StopAtLine(const InputLines& input, std::size_t lineno, std::string_view what);

// The line quoted for a message, cut when long.
std::string Quoted(std::string_view line);

// The text without leading and trailing blanks and tabs.
std::string_view Trimmed(std::string_view text);

// A run title as the files carry it: in double quotes, the closing one lost when a copy of the
// title record was cut to its field. The text between them, trimmed.
std::string_view UnquotedTitle(std::string_view record);

}  // namespace isodraw
