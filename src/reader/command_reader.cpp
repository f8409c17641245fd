#include "reader/command_reader.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "common/field_format.h"
#include "common/printable.h"
#include "common/program_stop.h"
#include "reader/char_class.h"
#include "reader/number_text.h"
#include "reader/stop_lines.h"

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

// The stop of GetReal: its fixed text, then where the number began and what is wrong with it.
[[noreturn]] void NumberError(Reader& r, bool blank, std::string_view why) {
  if (blank) WriteList(*r.console, {"Blank space found in Real number on input"});
  WriteList(*r.console, {"inbuf = ", r.inbuf});
  WriteList(*r.console, {" numstring = ", r.numstring});
  if (r.entry.empty()) StopAt(numberstop, r.tokenmark, why);
  StopAt(numberstop, r.tokenmark, std::string(r.entry) + ": " + std::string(why));
}

// A warning about the line just read, on the console and in the report.
void WarnOfLine(Reader& r, std::string_view text) {
  const std::string warning =
      " *** WARNING *** " + PlaceText(r.sources.TopMark()) + ": " + std::string(text);
  if (r.console != nullptr) r.console->Line(warning);
  if (r.report != nullptr) r.report->Line(warning);
}

// Text past the columns a line is read to would be lost without a word: the user is told, on
// the console and in the report. A comment line loses nothing and is not reported.
void WarnOfUnreadColumns(Reader& r, std::size_t extent, int columns) {
  if (extent <= static_cast<std::size_t>(columns)) return;
  WarnOfLine(r, "columns past " + std::to_string(columns) + " are ignored");
}

// What a line's reading found besides the line: a line no command file has, or the mark of
// the editor that saved the file.
void JudgeLineRead(Reader& r, const LineRead& read) {
  const SourceMark here = r.sources.TopMark();
  if (read.status == LineStatus::TooLong) {
    throw ProgramStop(ErrLine(here, "the line is longer than " + std::to_string(maxlinebytes) +
                                        " characters: this is no command text (a line is read "
                                        "to column " +
                                        std::to_string(scancolumns) + ")"));
  }
  if (read.mark == ByteOrder::Utf16) {
    throw ProgramStop(ErrLine(here,
                              "the file is in UTF-16 (it begins with a byte-order mark for it): "
                              "save it as plain text (ASCII or UTF-8)"));
  }
  if (read.mark == ByteOrder::Utf8) {
    WarnOfLine(r, "the byte-order mark (UTF-8) the file begins with is skipped");
  }
}

// The name an include directive gives: columns 2 to 81, trailing blanks dropped.
std::string IncludeName(const Reader& r) {
  std::string name(r.inbuf.Columns(2, linelength));
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The end of the command file before its END. A comment that was never closed took the rest
// of the text: its beginning is where to look.
[[noreturn]] void EndOfCommandFile(Reader& r) {
  WriteList(*r.console, {" EOF read on inp file - it must end with 'END.'."});
  WriteList(*r.console, {" Last line read was: ", r.inbuf});
  if (r.commentmark.line > 0) {
    StopAt("Stop - Program terminated.", r.commentmark,
           "the comment that begins here is never closed: all that follows it was read as "
           "comment");
  }
  StopAt("Stop - Program terminated.", r.sources.TopMark(),
         "the command file ends here without END");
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

// A value followed by a word (after a blank) or a percent sign: a unit, as far as the line shows
// it.
[[noreturn]] void RefuseUnitAfterValue(const Reader& r, std::string_view typed) {
  std::string unit;
  for (int col = r.curcol; col <= scancolumns && unit.size() < 12; ++col) {
    const char c = r.inbuf.Col(col);
    if (!(IsLetter(c) || IsDigit(c) || c == '/' || c == '%' || c == '.')) break;
    unit += c;
  }
  const std::string shown = Printable(typed);
  throw ProgramStop(ErrLine(r.tokenmark, Quoted(shown + " " + unit) +
                                             ": units are not written after a value; write " +
                                             shown +
                                             " alone, in the unit the keyword takes "
                                             "(docs/value-ranges.md)"));
}

}  // namespace

SourceMark Here(const Reader& r) {
  return r.sources.TopMark();
}

bool Reader::OpenCommandFile(const std::string& path, std::string* why) {
  CloseSources();
  std::FILE* f = OpenForReading(path, why);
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
    const LineRead read = r.sources.ReadTop(line, extent);
    if (read.status == LineStatus::End) {
      if (r.sources.Depth() > 1) {
        r.sources.Pop();
        continue;
      }
      if (r.inword) throw EndOfCommandText{};
      EndOfCommandFile(r);
    }
    JudgeLineRead(r, read);
    r.inbuf = line;
    if (r.echoon) Write(*r.report, kEcho, {r.inbuf.Columns(1, scancolumns)});
    char first = r.inbuf.Col(1);
    if (first == '!') continue;
    // An include directive names its file in columns 2 to 81; other lines are scanned to 80.
    WarnOfUnreadColumns(r, extent, first == '@' ? linelength : scancolumns);
    if (first == '@') {
      const std::string name = IncludeName(r);
      const SourceMark at = r.sources.TopMark();
      // Reading on without the file would run the calculations without the options it holds
      // (a mechanism, the emissions) and end as if nothing were wrong.
      if (r.sources.Full()) {
        WriteList(*r.console,
                  {" ERR: Can't call file from a second             called file:", r.inbuf});
        throw ProgramStop(ErrLine(
            at, "the include file " + Quoted(name) +
                    " would be a third level of include files: an include file may include one "
                    "more, no further; the options it holds would be missing"));
      }
      r.incname = r.inbuf.Columns(2, 31);
      std::string why;
      std::FILE* f = OpenForReading(name, &why);
      if (f == nullptr) {
        Write(*r.console, kIncludeFailed,
              {" ERR opening ", r.sources.Depth() == 1 ? "first " : "second",
               " nested file at line: ", r.inbuf});
        throw ProgramStop(ErrLine(at, "the include file " + Quoted(name) + " cannot be opened (" +
                                          why + "); the options it holds would be missing"));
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
  r.commentmark = Here(r);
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
  r.commentmark = SourceMark{};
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
    std::string why =
        "a word begins with a letter, not with " + Quoted(std::string_view(&r.curchr, 1));
    if (r.curchr == '!' || r.curchr == '@') {
      why += " (a comment line or an include has it in column 1)";
    }
    StopAt(" Err: First letter of a word/command must be \"A\" - \"Z\"", r.tokenmark, why);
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

void GetReal(Reader& r, AfterNumber after) {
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
    if (r.blankseen) {
      NumberError(r, true, "a number is written without blanks inside it");
    }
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
  const std::string typed = Quoted(r.numtyped.Trimmed());
  if (!ConvertDecimal(r.numstring.Columns(1, 12), "Ee", r.realval)) {
    double beyond = 0.0;
    NumberError(r, false,
                ConvertDecimal(r.numstring.Columns(1, 12), "Ee", beyond)
                    ? typed + " lies beyond single precision (about 3.4E38 at most)"
                    : typed + " is not a number");
  }
  if (!ConvertDecimal(r.numstring.Columns(1, 12), "Ee", r.realexact)) r.realexact = r.realval;
  // A value is followed by its delimiter. A word after a blank is most often the unit, which
  // the keyword fixes: read on, its first letter would be taken for the delimiter and the rest
  // for the next keyword.
  if (after == AfterNumber::Delimiter && ((r.blankseen && IsLetter(r.curchr)) || r.curchr == '%')) {
    RefuseUnitAfterValue(r, r.numtyped.Trimmed());
  }
}

void GetEntryReal(Reader& r, std::string_view entry, AfterNumber after) {
  // The entry names only this number: a stop leaves it behind as well as the end of the read.
  struct Naming {
    Reader& r;
    ~Naming() { r.entry = {}; }
  } naming{r};
  r.entry = entry;
  GetReal(r, after);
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
