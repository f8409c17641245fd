#pragma once
// The scanner of the plotter's options file: a line buffer with a column cursor, comment lines
// and include directives in column 1, braced comments, words and numbers cut out of the current
// line. After reading a word or a number the reader stands on the character that ended it.
// Every error ends the program through ReportError, which leaves a message file for the user.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/program_stop.h"
#include "common/table.h"
#include "common/text_out.h"
#include "reader/source_files.h"

constexpr int optioncolumns = 165;  // characters of a line, all of them scanned
constexpr int optionwordlength = 12;
constexpr int numbertextlength = 25;
constexpr int historylines = 3;  // lines kept for the message file

// Stop codes of the plotter: shown as "Return code " and four digits; the exit status is the
// code's low byte.
constexpr int codenormal = 0;
constexpr int codeoptions = 100;
constexpr int codefile = 810;
constexpr int codenospecies = 830;
constexpr int codewrite = 840;  // an output file could not be written

// The stop of the plotter with one of its codes.
ProgramStop ReturnCode(int code);

struct OptionsReader {
  FixedText<optioncolumns> inbuf;
  Table<FixedText<optioncolumns>, historylines> history;  // [1] the oldest, [3] the line just read
  char curchr = ' ';
  std::int16_t curcol = 0;
  FixedText<optionwordlength> curword;
  // The last word ended at a blank, a tab, a comment or a line end: the current character is
  // what follows them, not the word's delimiter.
  bool wordgap = false;
  FixedText<12> incname;
  std::int64_t linesread = 0;  // lines taken into inbuf so far (tells a change of line)

  // The options file, then the first and second include files.
  SourceStack sources;

  // Where the warning of a line longer than its columns goes (the screen).
  TextOut* console = nullptr;
  // Where ReportError writes, and what it closes before the program ends.
  TextOut* errmes = nullptr;
  TextOut* plot = nullptr;
  std::string infoname;  // the options file's base name as given on the command line

  // The first GetLine reads the first real line: the buffer starts as a comment line.
  OptionsReader() { inbuf.Col(1) = '!'; }
  OptionsReader(const OptionsReader&) = delete;
  OptionsReader& operator=(const OptionsReader&) = delete;

  // Puts the options file at the bottom of the source stack; false when it cannot be read.
  bool OpenOptionsFile(const std::string& path);
};

void GetLine(OptionsReader& r);
void GetChar(OptionsReader& r);
void GetWord(OptionsReader& r);
float GetReal(OptionsReader& r);
// The message goes to the message file and the screen; a hint, when given, to the screen only,
// on the line after it, so that the message file keeps its layout.
[[noreturn]] void ReportError(OptionsReader& r, std::string_view message,
                              std::string_view hint = {});

// What follows the word just read: a number (or, with word, a name) typed after a blank
// instead of the keyword's delimiter, which stepping over the delimiter would cut (XMAX 3.0
// read as 0.0). Ends the program through ReportError with the form it is written in: "XMAX
// needs = before its value: XMAX=3.0".
void ExpectDelimiter(OptionsReader& r, bool word = false);

// True when the word's first characters are the given text.
bool WordStarts(const FixedText<optionwordlength>& word, std::string_view text);
