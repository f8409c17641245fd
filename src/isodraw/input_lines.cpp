/*
 * Loads a file whole and cuts it into lines that the parsers address by number, with the helpers
 * they share for trimming, quoting and stopping. Failures are thrown as ProgramStop, so none of
 * the callers has to test a result.
 */
#include "isodraw/input_lines.h"

#include <fstream>
#include <iterator>

#include "common/program_stop.h"

namespace isodraw {

namespace {

// Empty lines are kept so that numbers match the file, but a final line end adds none:
// "a\r\n\nb\n" gives a, an empty line and b.
void SplitIntoLines(InputLines& input) {
  std::string_view all = input.text;
  input.lines.clear();
  while (!all.empty()) {
    std::size_t end = all.find('\n');
    std::string_view line = all.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    input.lines.push_back(line);
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
}

}  // namespace

InputLines ReadInputLines(const std::string& filename) {
  // Binary mode leaves carriage returns in the text on every platform; SplitIntoLines drops them.
  std::ifstream in(filename, std::ios::binary);
  if (!in) throw ProgramStop("isodraw: cannot open " + filename);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw ProgramStop("isodraw: cannot read " + filename);
  return InputLinesOf(filename, std::move(text));
}

InputLines InputLinesOf(std::string filename, std::string text) {
  InputLines input{std::move(filename), std::move(text), {}};
  SplitIntoLines(input);
  return input;
}

void StopAtLine(const InputLines& input, std::size_t lineno, std::string_view what) {
  throw ProgramStop("isodraw: " + input.filename + ", line " + std::to_string(lineno) + ": " +
                    std::string(what));
}

// Trimming comes before the cut, so 61 characters after trimming show as the first 60 and three
// dots.
std::string Quoted(std::string_view line) {
  constexpr std::size_t longest = 60;
  std::string_view shown = Trimmed(line);
  std::string quoted(1, '"');
  quoted += shown.substr(0, longest);
  quoted += shown.size() <= longest ? "\"" : "...\"";
  return quoted;
}

std::string_view UnquotedTitle(std::string_view record) {
  std::string_view title = Trimmed(record);
  // A closing quote is removed only after an opening one, so a title that merely ends in a quote
  // keeps it.
  if (title.starts_with('"')) {
    title.remove_prefix(1);
    if (title.ends_with('"')) title.remove_suffix(1);
  }
  return Trimmed(title);
}

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace isodraw
