#pragma once
// The input files of isodraw as numbered lines, and the stop that names a file and a line.
// Files may come from a DOS machine, so a carriage return before the line end is dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace isodraw {

struct InputLines {
  std::string filename;  // as the user's argument made it, for the messages
  std::string text;
  std::vector<std::string_view> lines;  // views into text, line n at index n - 1
};

// Reads the whole file; stops with a message naming it when it cannot be opened.
InputLines ReadInputLines(const std::string& filename);
// The same from text already in memory (the tests' fixtures).
InputLines InputLinesOf(std::string filename, std::string text);

// Stops the run: "isodraw: FILE, line N: WHAT".
[[noreturn]] void StopAtLine(const InputLines& input, std::size_t lineno, std::string_view what);

// The line quoted for a message, cut when long.
std::string Quoted(std::string_view line);

// The text without leading and trailing blanks and tabs.
std::string_view Trimmed(std::string_view text);

// A run title as the files carry it: in double quotes, the closing one lost when a copy of the
// title record was cut to its field. The text between them, trimmed.
std::string_view UnquotedTitle(std::string_view record);

}  // namespace isodraw
