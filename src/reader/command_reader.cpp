#include "reader/command_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/field_format.h"
#include "common/program_stop.h"

namespace {

constexpr Format kEcho("(A80)");
constexpr Format kIncludeFailed("(A, A, A, A)");

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsOpener(char c) {
  return c == '(' || c == '{';
}
bool IsCloser(char c) {
  return c == ')' || c == '}';
}

// Opens a text file for reading; a directory or anything unreadable does not open.
std::FILE* OpenForReading(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return nullptr;
  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

// Reads one line of any length: the first 81 characters are kept, the rest are dropped.
// A carriage return just before the line end belongs to the line end. False at end of file.
bool ReadLine(std::FILE* f, FixedText<linelength>& line) {
  int c = std::getc(f);
  if (c == EOF) return false;
  char kept[linelength + 1];
  std::size_t total = 0;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    if (total < sizeof kept) kept[total] = static_cast<char>(c);
    ++total;
  }
  if (total <= sizeof kept && total > 0 && kept[total - 1] == '\r') --total;
  line.Assign(std::string_view(kept, std::min<std::size_t>(total, linelength)));
  return true;
}

// One step of the scan: the next non-blank character of the command text, comments not yet
// considered.
void NextNonBlank(Reader& r) {
  for (;;) {
    ++r.curcol;
    if (r.curcol > scancolumns) {
      GetLine(r);
      continue;
    }
    r.curchr = r.inbuf.Col(r.curcol);
    if (r.curchr != ' ') return;
    r.blankseen = true;
    while (r.curcol < scancolumns && r.inbuf.Col(r.curcol + 1) == ' ') ++r.curcol;
  }
}

// Columns first .. first+count-1 of a line; columns past the stored line read as blanks.
template <std::size_t N>
FixedText<N> CutColumns(const FixedText<linelength>& line, int first, int count) {
  FixedText<N> out;
  for (int i = 0; i < count && i < static_cast<int>(N); ++i) {
    int col = first + i;
    if (col >= 1 && col <= linelength) out.Col(i + 1) = line.Col(col);
  }
  return out;
}

// The conversion of a prepared number: sign, digits with at most one point, and an optional
// exponent with its own sign; trailing blanks are allowed.
bool ConvertNumber(std::string_view text, float& value) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return false;
  text = text.substr(0, end + 1);
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  char buffer[16] = {};
  std::copy(text.begin(), text.end(), buffer);
  errno = 0;
  value = std::strtof(buffer, nullptr);
  return errno != ERANGE || std::isfinite(value);
}

// The end of the command file met while a word is read: the word ends there, so that a file
// whose last line is END needs nothing after it.
struct EndOfCommandText {};

[[noreturn]] void NumberError(Reader& r, bool blank) {
  if (blank) WriteList(*r.console, {"Blank space found in Real number on input"});
  WriteList(*r.console, {"inbuf = ", r.inbuf});
  WriteList(*r.console, {" numstring = ", r.numstring});
  throw ProgramStop(" Error reading number in GetReal");
}

}  // namespace

bool Reader::OpenCommandFile(const std::string& path) {
  CloseSources();
  std::FILE* f = OpenForReading(path);
  if (f == nullptr) return false;
  sources[0] = f;
  nsources = 1;
  return true;
}

void Reader::CloseSources() {
  for (int i = 0; i < nsources; ++i) std::fclose(sources[i]);
  sources.fill(nullptr);
  nsources = 0;
}

void GetLine(Reader& r) {
  for (;;) {
    FixedText<linelength> line;
    if (!ReadLine(r.sources[r.nsources - 1], line)) {
      if (r.nsources > 1) {
        std::fclose(r.sources[r.nsources - 1]);
        r.sources[--r.nsources] = nullptr;
        continue;
      }
      if (r.inword) throw EndOfCommandText{};
      WriteList(*r.console, {" EOF read on inp file - it must end with 'END.'."});
      WriteList(*r.console, {" Last line read was: ", r.inbuf});
      throw ProgramStop("Stop - Program terminated.");
    }
    r.inbuf = line;
    if (r.echoon) Write(*r.report, kEcho, {r.inbuf.Columns(1, scancolumns)});
    char first = r.inbuf.Col(1);
    if (first == '!') continue;
    if (first == '@') {
      if (r.nsources >= maxsources) {
        WriteList(*r.console,
                  {" ERR: Can't call file from a second             called file:", r.inbuf});
        continue;
      }
      r.incname = r.inbuf.Columns(2, 31);
      std::string name(r.inbuf.Columns(2, linelength));
      name.erase(name.find_last_not_of(' ') + 1);
      std::FILE* f = OpenForReading(name);
      if (f == nullptr) {
        // The directive is dropped and reading goes on in the including file.
        Write(*r.console, kIncludeFailed,
              {" ERR opening ", r.nsources == 1 ? "first " : "second",
               " nested file at line: ", r.inbuf});
        continue;
      }
      r.sources[r.nsources++] = f;
      continue;
    }
    r.curcol = 0;
    ++r.linesread;
    return;
  }
}

void SkipComment(Reader& r) {
  // Counting depth instead of recursing: a file full of openers must not exhaust the stack.
  int depth = 1;
  while (depth > 0) {
    NextNonBlank(r);
    if (IsOpener(r.curchr)) {
      ++depth;
    } else if (IsCloser(r.curchr)) {
      --depth;
    }
  }
}

void GetChar(Reader& r) {
  for (;;) {
    NextNonBlank(r);
    if (!IsOpener(r.curchr)) return;
    SkipComment(r);
  }
}

void GetWord(Reader& r) {
  if (r.curcol == 0) GetChar(r);
  int start = r.curcol;
  r.savebuf = r.inbuf;
  if (!IsLetter(r.curchr)) {
    WriteList(*r.console, {" Character read was ", std::string_view(&r.curchr, 1)});
    WriteList(*r.console, {" Line read = ", r.inbuf});
    throw ProgramStop(" Err: First letter of a word/command must be \"A\" - \"Z\"");
  }
  int count = 0;
  r.inword = true;
  try {
    do {
      ++count;
      GetChar(r);
    } while (IsLetter(r.curchr) || IsDigit(r.curchr) || r.curchr == ':');
  } catch (const EndOfCommandText&) {
    r.curchr = ' ';
  }
  r.inword = false;
  r.curword = CutColumns<4>(r.savebuf, start, std::min(count, 4));
}

void GetReal(Reader& r) {
  int start = r.curcol;
  r.savebuf = r.inbuf;
  r.blankseen = false;
  int n = 0;
  bool point = r.curchr == '.';
  for (;;) {
    GetChar(r);
    ++n;
    char c = r.curchr;
    bool part = IsDigit(c) || c == 'E' || c == 'e' || c == '+' || c == '-';
    if (c == '.' && !point) {
      point = true;
      part = true;
    }
    if (!part) break;
    if (r.blankseen) NumberError(r, true);
  }
  FixedText<16> text = CutColumns<16>(r.savebuf, start, n);
  if (!point && n < 16) text.Col(n + 1) = '.';
  r.numstring = text.Columns(1, 15);
  if (!ConvertNumber(r.numstring.Columns(1, 12), r.realval)) NumberError(r, false);
}

bool WordStarts(const FixedText<4>& word, const char* text) {
  std::string_view t(text);
  return word.View().substr(0, t.size()) == t;
}
