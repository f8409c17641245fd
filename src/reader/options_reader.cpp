#include "reader/options_reader.h"

#include <cstddef>
#include <string>

#include "common/field_format.h"
#include "reader/char_class.h"
#include "reader/number_text.h"

namespace {

constexpr Format kCode("(A, I4.4)");
constexpr Format kText("(A)");

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsWordChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == ':' || c == '(' || c == ')' || c == '<' || c == '>' ||
         c == '_';
}

bool IsNumberChar(char c) {
  return IsDigit(c) || c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '+' || c == '-' ||
         c == '.';
}

// One step of the scan: the next character that is neither blank nor tab, comments not yet
// considered.
void NextNonBlank(OptionsReader& r) {
  for (;;) {
    ++r.curcol;
    if (r.curcol > optioncolumns) {
      GetLine(r);
      continue;
    }
    r.curchr = r.inbuf.Col(r.curcol);
    if (!IsBlankOrTab(r.curchr)) return;
    while (r.curcol < optioncolumns && IsBlankOrTab(r.inbuf.Col(r.curcol + 1))) ++r.curcol;
  }
}

void SkipComment(OptionsReader& r) {
  // Counting depth instead of recursing: a file full of openers must not exhaust the stack.
  int depth = 1;
  while (depth > 0) {
    NextNonBlank(r);
    if (r.curchr == '{') {
      ++depth;
    } else if (r.curchr == '}') {
      --depth;
    }
  }
}

// GetChar, telling whether it landed on the very next column of the same line: a word or a
// number ends at any blank, comment or line end skipped.
bool NextAdjacent(OptionsReader& r) {
  std::int64_t line = r.linesread;
  int col = r.curcol;
  GetChar(r);
  return r.linesread == line && r.curcol == col + 1;
}

void Remember(OptionsReader& r) {
  r.history[1] = r.history[2];
  r.history[2] = r.history[3];
  r.history[3] = r.inbuf;
}

// Text past the line's columns would be lost without a word: the user is told on the screen.
// A comment line loses nothing and is not reported.
void WarnOfUnreadColumns(OptionsReader& r, std::size_t extent) {
  if (extent <= static_cast<std::size_t>(optioncolumns) || r.console == nullptr) return;
  r.console->Line(" *** WARNING *** " + r.sources.TopName() + " line " +
                  std::to_string(r.sources.TopLine()) + ": columns past " +
                  std::to_string(optioncolumns) + " are ignored");
}

}  // namespace

ProgramStop ReturnCode(int code) {
  std::string text = FormatText(kCode, {"Return code ", code});
  text.pop_back();
  return ProgramStop(text, code & 0xFF);
}

bool OptionsReader::OpenOptionsFile(const std::string& path) {
  sources.CloseAll();
  std::FILE* f = OpenForReading(path);
  if (f == nullptr) return false;
  sources.Push(f, path);
  return true;
}

void GetLine(OptionsReader& r) {
  for (;;) {
    FixedText<optioncolumns> line;
    std::size_t extent = 0;
    const LineRead read = r.sources.ReadTop(line, extent);
    if (read.status == LineStatus::TooLong) {
      ReportError(r, "Line longer than " + std::to_string(maxlinebytes) +
                         " characters: this is no options file");
    }
    if (read.mark == ByteOrder::Utf16) {
      ReportError(r,
                  "The file is in UTF-16 (it begins with a byte-order mark for it): save it "
                  "as plain text (ASCII or UTF-8)");
    }
    if (read.mark == ByteOrder::Utf8 && r.console != nullptr) {
      r.console->Line(" *** WARNING *** " + r.sources.TopName() +
                      " line 1: the byte-order mark (UTF-8) the file begins with is skipped");
    }
    if (read.status == LineStatus::End) {
      if (r.sources.Depth() > 1) {
        r.sources.Pop();
        continue;
      }
      // A word END on the very last line is closed by the point, so the file needs nothing
      // after it.
      if (r.inbuf.View().find("END") != std::string_view::npos) {
        r.inbuf = ".";
        r.curcol = 0;
        ++r.linesread;
        return;
      }
      std::string message = "EOF read on:";
      message += r.incname.View();
      message += " - missing \"END.\" cmd ";
      ReportError(r, message);
    }
    r.inbuf = line;
    ++r.linesread;
    Remember(r);
    char first = r.inbuf.Col(1);
    if (first == '!') continue;
    WarnOfUnreadColumns(r, extent);
    if (first == '@') {
      if (r.sources.Full()) {
        std::string message = "Called a file from a second called file: ";
        message += r.inbuf.View();
        ReportError(r, message);
      }
      std::string name(r.inbuf.Columns(2, optioncolumns));
      name.erase(name.find_last_not_of(' ') + 1);
      std::FILE* f = OpenForReading(name);
      if (f == nullptr) {
        std::string message = "ERR opening ";
        message += r.sources.Depth() == 1 ? "first " : "second";
        message += " nested file on line: ";
        message += r.inbuf.View();
        ReportError(r, message);
      }
      r.incname = r.inbuf.Columns(2, 13);
      r.sources.Push(f, name);
      continue;
    }
    r.curcol = 0;
    return;
  }
}

void GetChar(OptionsReader& r) {
  for (;;) {
    NextNonBlank(r);
    if (r.curchr != '{') return;
    SkipComment(r);
  }
}

void GetWord(OptionsReader& r) {
  if (r.curcol == 0) GetChar(r);
  if (!IsLetter(r.curchr) && r.curchr != '(') {
    std::string message = "Read: \"";
    message += r.curchr;
    message += "\". First letter of a word must be \"A\" - \"Z\" ";
    ReportError(r, message);
  }
  FixedText<optionwordlength> word;
  int length = 0;
  bool more = true;
  while (more) {
    if (length < optionwordlength) word.Col(static_cast<std::size_t>(length) + 1) = r.curchr;
    ++length;
    const bool adjacent = NextAdjacent(r);
    r.wordgap = !adjacent;
    more = adjacent && IsWordChar(r.curchr);
  }
  r.curword = word;
}

float GetReal(OptionsReader& r) {
  if (!IsDigit(r.curchr) && r.curchr != '.' && r.curchr != '+' && r.curchr != '-') {
    std::string message = "Error Reading a number, tried to read: ";
    message += FixedText<numbertextlength>(std::string_view(&r.curchr, 1)).View();
    ReportError(r, message);
  }
  std::string text;
  bool point = false;
  bool more = true;
  while (more) {
    if (r.curchr == '.') {
      if (point) ReportError(r, "Two decimal points read in a number");
      point = true;
    }
    if (text.size() < numbertextlength) text += r.curchr;
    more = NextAdjacent(r) && IsNumberChar(r.curchr);
  }
  // A whole number gets its point, in front of the exponent when it has one (1E5 reads 1.E5).
  if (!point) {
    std::size_t exponent = text.find_last_of("EeDd");
    text.insert(exponent == std::string::npos ? text.size() : exponent, 1, '.');
  }
  FixedText<numbertextlength> numtext(text);
  float value = 0.0f;
  if (!ConvertDecimal(numtext.View(), "EeDd", value)) {
    std::string message = "Error Reading a number, tried to read: ";
    message += numtext.View();
    ReportError(r, message);
  }
  return value;
}

void ReportError(OptionsReader& r, std::string_view message, std::string_view hint) {
  // The user reads the reason on the screen, where the file and line it stopped at are named,
  // and finds it in the message file as before.
  if (r.console != nullptr) {
    std::string prefix = " *** ERROR *** ";
    if (r.sources.Depth() > 0) {
      prefix += r.sources.TopName() + " line " + std::to_string(r.sources.TopLine()) + ": ";
    }
    r.console->Line(prefix + std::string(message.substr(0, message.find_last_not_of(' ') + 1)));
    if (!hint.empty()) r.console->Line(prefix + std::string(hint));
  }
  if (r.errmes != nullptr) {
    WriteList(*r.errmes, {r.curcol});
    Write(*r.errmes, kText, {r.infoname});
    Write(*r.errmes, kText, {message});
    for (const FixedText<optioncolumns>& line : r.history)
      Write(*r.errmes, kText, {line.Trimmed()});
    r.errmes->Close();
  }
  if (r.plot != nullptr) r.plot->Close();
  throw ReturnCode(codeoptions);
}

void ExpectDelimiter(OptionsReader& r, bool word) {
  if (!r.wordgap) return;
  const char c = r.curchr;
  const bool number = IsDigit(c) || c == '.' || c == '+' || c == '-';
  if (!(word ? IsLetter(c) || c == '(' : number)) return;
  // What was typed after the blank, as far as this line shows it.
  std::string typed;
  for (int col = r.curcol; col <= optioncolumns && typed.size() < numbertextlength; ++col) {
    const char t = r.inbuf.Col(col);
    if (!(word ? IsWordChar(t) : IsNumberChar(t))) break;
    typed += t;
  }
  const std::string keyword(r.curword.Trimmed());
  ReportError(r, keyword + " needs = before its " + (word ? "requests: " : "value: ") + keyword +
                     "=" + typed);
}

bool WordStarts(const FixedText<optionwordlength>& word, std::string_view text) {
  return word.View().substr(0, text.size()) == text;
}
