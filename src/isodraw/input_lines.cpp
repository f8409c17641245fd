/*
 * Reads text files byte by byte into lines and words the stops that name a file and a line.
 * LineReader takes its stream from a file or from text in memory, and Next does the same work on
 * both. AllLines runs a reader to its end and keeps the whole text with a view of each line. The
 * helpers at the end trim and quote pieces of such lines for parsing and for messages.
 */
#include "isodraw/input_lines.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>
#include <utility>

#include "common/program_stop.h"

namespace isodraw {

namespace {

// What some editors put before the first character of a UTF-8 text.
constexpr std::string_view byteordermark = "\xEF\xBB\xBF";

[[noreturn]] void CannotOpen(const std::string& filename, const std::string& reason) {
  throw ProgramStop("isodraw: cannot open " + filename + ": " + reason);
}

}  // namespace

// Next dereferences the stream without a test, so whoever calls this must pass one that is not
// null, as OfFile and OfText do.
LineReader::LineReader(std::string filename, std::unique_ptr<std::istream> in)
    : filename_(std::move(filename)), in_(std::move(in)) {}

LineReader LineReader::OfFile(const std::string& filename) {
  // A folder opens as a stream whose first read fails, a device may never end: only a file is
  // read.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(filename, error);
  // The error is tested first: a status that could not be had is neither a folder nor a regular
  // file, and would otherwise be reported as a device.
  if (error) CannotOpen(filename, error.message());
  if (std::filesystem::is_directory(status))
    CannotOpen(filename, std::make_error_code(std::errc::is_a_directory).message());
  if (!std::filesystem::is_regular_file(status))
    CannotOpen(filename, "not a file but a device, a pipe or a socket");
  auto in = std::make_unique<std::ifstream>(filename, std::ios::binary);
  // The open may fail without setting errno, and the text for 0 would speak of success, so EIO
  // stands in.
  if (!*in) CannotOpen(filename, std::strerror(errno != 0 ? errno : EIO));
  return LineReader(filename, std::move(in));
}

LineReader LineReader::OfText(std::string filename, std::string text) {
  return LineReader(std::move(filename), std::make_unique<std::istringstream>(std::move(text)));
}

bool LineReader::Next(std::string& line) {
  line.clear();
  // Tells an empty line from the end of the file: a lone line feed sets it, the end does not. A
  // last line without a line feed is still returned.
  bool any = false;
  try {
    // The buffer is read directly because the stream's own reading functions would catch an
    // exception of the buffer and only set a flag; here it reaches the catch below.
    std::streambuf& buffer = *in_->rdbuf();
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
      any = true;
      if (c == '\n') break;
      // Room for the carriage return of a line of full length.
      if (line.size() > longestline)
        StopAtLine(filename_, number_ + 1,
                   "the line is longer than " + std::to_string(longestline) + " characters");
      line.push_back(static_cast<char>(c));
    }
  } catch (const std::ios_base::failure& failure) {
    const int code = failure.code().value();
    throw ProgramStop("isodraw: cannot read " + filename_ + ": " +
                      std::strerror(code != 0 ? code : EIO));
  }
  if (!any) return false;
  ++number_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The loop lets one character more than longestline through, which is right only if it was a
  // carriage return. Without one, a line of 65537 characters stops here.
  if (line.size() > longestline)
    StopAtLine(filename_, number_,
               "the line is longer than " + std::to_string(longestline) + " characters");
  if (number_ == 1 && line.starts_with(byteordermark)) {
    line.erase(0, byteordermark.size());
    notes_.push_back(filename_ +
                     ", line 1: the file begins with a byte-order mark (the bytes EF BB BF that "
                     "some editors write); it is passed over");
  }
  return true;
}

namespace {

InputLines AllLines(LineReader reader) {
  InputLines input{reader.FileName(), {}, {}, {}};
  // The text may move in memory while it grows, so only the positions of the line ends are kept
  // until it is complete. For the lines ab, an empty one and cd they are 2, 3 and 6, and the views
  // start at 0, 3 and 4.
  std::vector<std::size_t> ends;
  std::string line;
  while (reader.Next(line)) {
    input.text += line;
    input.text += '\n';
    ends.push_back(input.text.size() - 1);
  }
  std::size_t start = 0;
  for (std::size_t end : ends) {
    input.lines.push_back(std::string_view(input.text).substr(start, end - start));
    start = end + 1;
  }
  input.notes = reader.Notes();
  return input;
}

}  // namespace

InputLines ReadInputLines(const std::string& filename) {
  return AllLines(LineReader::OfFile(filename));
}

InputLines InputLinesOf(std::string filename, std::string text) {
  return AllLines(LineReader::OfText(std::move(filename), std::move(text)));
}

void StopAtLine(const std::string& filename, std::size_t lineno, std::string_view what) {
  throw ProgramStop("isodraw: " + filename + ", line " + std::to_string(lineno) + ": " +
                    std::string(what));
}

void StopAtLine(const InputLines& input, std::size_t lineno, std::string_view what) {
  StopAtLine(input.filename, lineno, what);
}

std::string Quoted(std::string_view line) {
  constexpr std::size_t longest = 60;
  std::string_view shown = Trimmed(line);
  std::string quoted(1, '"');
  // The limit applies after trimming: 60 characters are shown whole, 61 are cut to 60 and three
  // dots.
  quoted += shown.substr(0, longest);
  quoted += shown.size() <= longest ? "\"" : "...\"";
  return quoted;
}

std::string_view UnquotedTitle(std::string_view record) {
  std::string_view title = Trimmed(record);
  if (title.starts_with('"')) {
    // The opening quote goes first, so a title of one lone quote becomes empty. A closing quote is
    // taken off only if there was an opening one.
    title.remove_prefix(1);
    if (title.ends_with('"')) title.remove_suffix(1);
  }
  return Trimmed(title);
}

// The result is a view into the caller's text and must not outlive it. A text of blanks only gives
// an empty view.
std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace isodraw
