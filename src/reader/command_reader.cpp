#include "reader/command_reader.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "common/field_format.h"
#include "common/printable.h"
#include "common/program_stop.h"
#include "reader/char_class.h"
#include "reader/number_text.h"

namespace {

constexpr Format kEcho("(A80)");
constexpr Format kIncludeFailed("(A, A, A, A)");

bool IsOpener(char c) {
  return c == '(' || c == '{';
}
bool IsCloser(char c) {
  return c == ')' || c == '}';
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

// The end of the command file met while a word is read: the word ends there, so that a file
// whose last line is END needs nothing after it.
struct EndOfCommandText {};

[[noreturn]] void NumberError(Reader& r, bool blank) {
  if (blank) WriteList(*r.console, {"Blank space found in Real number on input"});
  WriteList(*r.console, {"inbuf = ", r.inbuf});
  WriteList(*r.console, {" numstring = ", r.numstring});
  throw ProgramStop(numberstop);
}

// Text past the columns a line is read to would be lost without a word: the user is told, on
// the console and in the report. A comment line loses nothing and is not reported.
void WarnOfUnreadColumns(Reader& r, std::size_t extent, int columns) {
  if (extent <= static_cast<std::size_t>(columns)) return;
  const std::string warning = " *** WARNING *** " + r.sources.TopName() + " line " +
                              std::to_string(r.sources.TopLine()) + ": columns past " +
                              std::to_string(columns) + " are ignored";
  if (r.console != nullptr) r.console->Line(warning);
  if (r.report != nullptr) r.report->Line(warning);
}

void MarkToken(Reader& r) {
  r.tokenmark.file = r.sources.TopName();
  r.tokenmark.line = r.sources.TopLine();
}

bool IsNumberChar(char c) {
  return IsDigit(c) || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-';
}

// The number that begins at the current character, as far as the line shows it.
FixedText<15> NumberAhead(const Reader& r) {
  FixedText<15> text;
  std::size_t n = 0;
  for (int col = r.curcol; col <= scancolumns && n < text.length; ++col) {
    const char c = r.inbuf.Col(col);
    if (!IsNumberChar(c)) break;
    text.Col(++n) = c;
  }
  return text;
}

}  // namespace

bool Reader::OpenCommandFile(const std::string& path) {
  CloseSources();
  std::FILE* f = OpenForReading(path);
  if (f == nullptr) return false;
  sources.Push(f, path);
  return true;
}

void Reader::CloseSources() {
  sources.CloseAll();
}

void GetLine(Reader& r) {
  for (;;) {
    FixedText<linelength> line;
    std::size_t extent = 0;
    if (!r.sources.ReadTop(line, extent)) {
      if (r.sources.Depth() > 1) {
        r.sources.Pop();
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
    // An include directive names its file in columns 2 to 81; other lines are scanned to 80.
    WarnOfUnreadColumns(r, extent, first == '@' ? linelength : scancolumns);
    if (first == '@') {
      if (r.sources.Full()) {
        WriteList(*r.console,
                  {" ERR: Can't call file from a second             called file:", r.inbuf});
        continue;
      }
      r.incname = r.inbuf.Columns(2, 31);
      std::string name(r.inbuf.Columns(2, linelength));
      name.erase(name.find_last_not_of(' ') + 1);
      std::FILE* f = OpenForReading(name);
      if (f == nullptr) {
        // Reading on without the file would run the calculations without the options it holds
        // (a mechanism, the emissions) and end as if nothing were wrong.
        Write(*r.console, kIncludeFailed,
              {" ERR opening ", r.sources.Depth() == 1 ? "first " : "second",
               " nested file at line: ", r.inbuf});
        throw ProgramStop(" Err: the include file \"" + Printable(name) +
                          "\" cannot be opened; the options it holds would be missing");
      }
      r.sources.Push(f, name);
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
  MarkToken(r);
  r.wordmark = r.tokenmark;
  r.blankbeforenumber = false;
  int start = r.curcol;
  r.savebuf = r.inbuf;
  if (!IsLetter(r.curchr)) {
    WriteList(*r.console, {" Character read was ", std::string_view(&r.curchr, 1)});
    WriteList(*r.console, {" Line read = ", r.inbuf});
    throw ProgramStop(" Err: First letter of a word/command must be \"A\" - \"Z\"");
  }
  int count = 0;
  const std::int64_t startline = r.linesread;
  r.inword = true;
  try {
    do {
      ++count;
      const std::int64_t line = r.linesread;
      const int col = r.curcol;
      GetChar(r);
      const bool skipped = r.linesread != line || r.curcol != col + 1;
      const char c = r.curchr;
      if (skipped && !r.blankbeforenumber && (IsDigit(c) || c == '.' || c == '+' || c == '-')) {
        r.blankbeforenumber = true;
        r.wordbeforeblank =
            line == startline ? CutColumns<15>(r.savebuf, start, col - start + 1) : FixedText<15>();
        r.numberafterblank = NumberAhead(r);
      }
    } while (IsLetter(r.curchr) || IsDigit(r.curchr) || r.curchr == ':');
  } catch (const EndOfCommandText&) {
    r.curchr = ' ';
  }
  r.inword = false;
  r.curword = CutColumns<4>(r.savebuf, start, std::min(count, 4));
}

void GetReal(Reader& r) {
  MarkToken(r);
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
  r.numtyped = text.Columns(1, std::min(n, 15));
  // A whole number gets its point, in front of the exponent when it has one: 1E6 reads as
  // 1.E6, where a point behind the exponent would make it no number.
  if (!point) {
    const int typed = std::min(n, 16);
    int at = typed + 1;
    for (int col = typed; col >= 1; --col) {
      if (text.Col(col) == 'E' || text.Col(col) == 'e') {
        at = col;
        break;
      }
    }
    for (int col = std::min(typed, 15); col >= at; --col) text.Col(col + 1) = text.Col(col);
    if (at <= 16) text.Col(at) = '.';
  }
  r.numstring = text.Columns(1, 15);
  if (!ConvertDecimal(r.numstring.Columns(1, 12), "Ee", r.realval)) NumberError(r, false);
}

bool WordStarts(const FixedText<4>& word, const char* text) {
  std::string_view t(text);
  return word.View().substr(0, t.size()) == t;
}

float NumberAfterDelimiter(Reader& r) {
  GetChar(r);
  GetReal(r);
  return r.realval;
}
