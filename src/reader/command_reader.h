#pragma once
// The lexical layer under every option reader of the command file: one significant character at
// a time across line ends and nested include files, words, numbers, comments and echo.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/text_out.h"
#include "reader/source_files.h"

constexpr int linelength = 81;   // characters of a line that are stored
constexpr int scancolumns = 80;  // columns the scanner looks at

// The stop of GetReal for a text that is no number.
constexpr std::string_view numberstop = " Error reading number in GetReal";

struct Reader {
  FixedText<linelength> inbuf;
  FixedText<linelength> savebuf;
  char curchr = ' ';
  std::int16_t curcol = 0;
  FixedText<4> curword;
  FixedText<4> specname;
  std::int32_t specnum = 0;
  float realval = 0.0f;
  // The same number in double precision: what was typed, before single precision rounds it.
  double realexact = 0.0;
  FixedText<15> numstring;
  FixedText<15> numtyped;  // the number as it was typed, before a point was put in
  bool blankseen = false;
  bool echoon = false;
  bool inword = false;         // a word is being read: the end of the command file ends it
  std::int64_t linesread = 0;  // lines handed to the scanner so far (tells a line change)
  // The start of the last word or number: a value is judged once its end has been found, which
  // may lie on a later line or in another file.
  SourceMark tokenmark;
  SourceMark wordmark;  // the start of the last word: a refused name is reported there
  // Where the comment being skipped began (line 0 outside a comment): a comment that is never
  // closed takes the rest of the command text, and the end of it is told where it began.
  SourceMark commentmark;
  // Set by GetWord when, past a blank, a comment or a line end, the word went on into a digit or
  // ended at a point or a sign: a number typed after a blank instead of its delimiter, which
  // the word or the delimiter would swallow. The word as typed up to the blank and the number
  // after it, as far as their lines show them.
  bool blankbeforenumber = false;
  FixedText<15> wordbeforeblank;
  FixedText<15> numberafterblank;
  FixedText<30> incname;
  // The list entry whose number GetEntryReal is reading ("MET TEMP(3)"), for the stop of a
  // number that does not read; empty outside it.
  std::string_view entry;

  // The command file, then the first and second include files.
  SourceStack sources;

  TextOut* console = nullptr;
  TextOut* report = nullptr;  // receives the echo

  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Puts the command file at the bottom of the source stack; false when it cannot be read (a
  // directory or a device is none), why receiving the reason.
  bool OpenCommandFile(const std::string& path, std::string* why = nullptr);
  void CloseSources();
  bool InIncludeFile() const { return sources.Depth() > 1; }
};

// Where the current character was read: the file on top and the line read from it last.
SourceMark Here(const Reader& r);

void GetLine(Reader& r);
void GetChar(Reader& r);
void SkipComment(Reader& r);
void GetWord(Reader& r);
// What may follow a number: its delimiter only (a word after a blank is taken for a unit and
// refused), or anything, where the caller judges the next character itself.
enum class AfterNumber : std::uint8_t { Delimiter, Anything };
void GetReal(Reader& r, AfterNumber after = AfterNumber::Delimiter);
// GetReal for an entry of a list: a number that does not read is named as that entry ("MET
// TEMP(3)", in the style of the range messages) after the place where it began.
void GetEntryReal(Reader& r, std::string_view entry, AfterNumber after = AfterNumber::Delimiter);
// Steps over the delimiter after a keyword and reads the number behind it: realval, returned.
float NumberAfterDelimiter(Reader& r);

// True when the word's first n characters are the given text (n = the text's length, at most 4).
bool WordStarts(const FixedText<4>& word, const char* text);
