/*
 * Drives the options reader over small files written to a scratch folder and compares what it
 * reads and what it reports. A fixture opens the file, attaches the outputs as strings and
 * normally reads the first line; the tests then step on by line, character, word or number and
 * look at the reader's current character, column and buffers. The calls build on each other: a
 * file is opened before GetLine, and GetChar finds the first character of a number before GetReal
 * converts it. An error leaves the reader as a ProgramStop, after its text has gone to the message
 * file.
 */
#include "reader/options_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

// Cuts a longer text to n as well as filling a shorter one, since it sets the exact length.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// An options reader on a small options file in a scratch folder, its message file captured.
struct OptionsOn {
  TempDir dir;
  // The strings are declared before the outputs that hold pointers to them, so they are still
  // alive when the outputs are destroyed.
  std::string errmes_text, plot_text;
  TextOut errmes{&errmes_text}, plot{&plot_text};
  OptionsReader r;

  // With first_line false the first read is left to the test. It is needed where that read itself
  // may stop, as with an empty file: thrown from the constructor, the stop would escape MessageOf.
  explicit OptionsOn(const std::string& text, bool first_line = true) {
    TempDir::Write("opt.INF", text);
    r.errmes = &errmes;
    r.plot = &plot;
    r.infoname = "runs/opt";
    EXPECT_TRUE(r.OpenOptionsFile("opt.INF"));
    if (first_line) GetLine(r);
  }
  // Runs the step and returns the message it reported, or "" when it returned normally.
  template <typename F>
  std::string MessageOf(F step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), "Return code 0100");
      EXPECT_EQ(stop.Status(), 100);
      // The message is the third line of the file, after the column and infoname. With "
      // 8\nruns/opt\nSomething is wrong\n", first is 3 and second is 12, where the message begins.
      std::size_t first = errmes_text.find('\n') + 1;
      std::size_t second = errmes_text.find('\n', first) + 1;
      return errmes_text.substr(second, errmes_text.find('\n', second) - second);
    }
    return "";
  }
};

// The end of a number may be a delimiter, a blank, a tab, a comment or the line end, and the
// current character is then the next visible one: "80\n100" gives 80 and leaves the 1 of the next
// line. D is taken as an exponent letter like E.
TEST(OptionsGetReal, ReadsNumbersUpToTheirEnd) {
  struct Case {
    const char* text;
    float value;
    char next;
  } cases[] = {
      {"5.0 A", 5.0f, 'A'},
      {"2E3;", 2000.0f, ';'},
      {"2D3;", 2000.0f, ';'},
      {"7;", 7.0f, ';'},
      {"+.5;", 0.5f, ';'},
      // A whole number gets its point in front of the exponent, as in tavro.
      {"1E6;", 1.0e6f, ';'},
      {"1E-3;", 1.0e-3f, ';'},
      {"2.5E2;", 250.0f, ';'},
      {"-3E1;", -30.0f, ';'},
      {"1.E2;", 100.0f, ';'},
      {".5;", 0.5f, ';'},
      {"-1.5e-2,", -0.015f, ','},
      {"12\t;", 12.0f, ';'},
      {"3{c}4;", 3.0f, '4'},
      {"80\n100", 80.0f, '1'},
      {"1.25d+1)", 12.5f, ')'},
      {"6=", 6.0f, '='},
      // Only the first 25 characters are kept.
      {"1.000000000000000000000009999;", 1.0f, ';'},
  };
  for (const Case& c : cases) {
    // END closes each text because the reader reports a file that runs out without it.
    OptionsOn in(std::string(c.text) + "\nEND");
    GetChar(in.r);
    float v = 0.0f;
    EXPECT_EQ(in.MessageOf([&] { v = GetReal(in.r); }), "") << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;
    EXPECT_EQ(in.r.curchr, c.next) << c.text;
  }
}

// The text quoted is the one converted, with its point already put in, and filled to 25 columns:
// "1E99" shows as "1.E99", which is beyond the range of a float. A second point is an error of its
// own here, while the command reader ends the number at it.
TEST(OptionsGetReal, ReportsWhatCannotBeANumber) {
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"A;", "Error Reading a number, tried to read: " + Pad("A", 25)},
      {"1.2.3;", "Two decimal points read in a number"},
      {"1E;", "Error Reading a number, tried to read: " + Pad("1.E", 25)},
      {"-;", "Error Reading a number, tried to read: " + Pad("-.", 25)},
      {"1E99;", "Error Reading a number, tried to read: " + Pad("1.E99", 25)},
      {"1+2;", "Error Reading a number, tried to read: " + Pad("1+2.", 25)},
  };
  for (const Case& c : cases) {
    OptionsOn in(std::string(c.text) + "\nEND");
    GetChar(in.r);
    EXPECT_EQ(in.MessageOf([&] { GetReal(in.r); }), c.message) << c.text;
  }
}

// Letters past the twelfth are read but dropped, so of "ABCDEFGHIJKLMN;" M and N are lost and the
// current character is still the semicolon. Round brackets, colons and angle brackets belong to
// the word; "=" and ";" end it.
TEST(OptionsGetWord, KeepsTwelveCharactersAndEndsAtAnySkip) {
  struct Case {
    const char* text;
    const char* word;
    char next;
  } cases[] = {
      {"ABCDEFGHIJKLMN;", "ABCDEFGHIJKL", ';'}, {"PLOT O3;", "PLOT        ", 'O'},
      {"NO2\nPPB", "NO2         ", 'P'},        {"(A) B", "(A)         ", 'B'},
      {"A_b:1<2>(x)=", "A_b:1<2>(x) ", '='},    {"XMAX{note}=", "XMAX        ", '='},
      {"XMAX=\t3", "XMAX        ", '='},
  };
  for (const Case& c : cases) {
    OptionsOn in(std::string(c.text) + "\nEND");
    // GetWord needs no GetChar first: it can start from a freshly read line as well as from a
    // letter already found.
    EXPECT_EQ(in.MessageOf([&] { GetWord(in.r); }), "") << c.text;
    EXPECT_EQ(in.r.curword.View(), c.word) << c.text;
    EXPECT_EQ(in.r.curchr, c.next) << c.text;
  }
  OptionsOn bad("9AB;\nEND");
  EXPECT_EQ(bad.MessageOf([&] { GetWord(bad.r); }),
            "Read: \"9\". First letter of a word must be \"A\" - \"Z\" ");
}

// Round brackets are ordinary characters here, unlike in the command reader. A tab counts as one
// column, which puts the X of the first case in column 5.
TEST(OptionsGetChar, SkipsBlanksTabsAndNestedBracesOnly) {
  struct Case {
    const char* text;
    char found;
    int col;
  } cases[] = {
      {" \t \tX", 'X', 5},
      {"{a {b} c} Y", 'Y', 11},
      {"(Z", '(', 1},
      {"{one\ntwo}\n  W", 'W', 3},
  };
  for (const Case& c : cases) {
    OptionsOn in(std::string(c.text) + "\nEND");
    GetChar(in.r);
    EXPECT_EQ(in.r.curchr, c.found) << c.text;
    EXPECT_EQ(in.r.curcol, c.col) << c.text;
  }
  // All 165 columns are scanned; what lies beyond is never seen.
  OptionsOn wide(std::string(164, ' ') + "XY\nZ\nEND");
  GetChar(wide.r);
  EXPECT_EQ(wide.r.curchr, 'X');
  EXPECT_EQ(wide.r.curcol, 165);
  // Y stands in column 166, so this call moves on to the next line.
  GetChar(wide.r);
  EXPECT_EQ(wide.r.curchr, 'Z');
}

TEST(OptionsGetLine, SkipsCommentsAndReadsTwoLevelsOfIncludes) {
  OptionsOn in("A\nEND");
  TempDir::Write("one.inc", "!c1\nONE1\n@two.inc\nONE2\n");
  TempDir::Write("two.inc", "TWO\n");
  TempDir::Write("main.INF", "!comment\n@one.inc\nMAIN\nEND\n");
  ASSERT_TRUE(in.r.OpenOptionsFile("main.INF"));
  std::string seen;
  // The first read passes a comment, enters one.inc and passes another comment to reach ONE1. The
  // second enters two.inc, the third finds it at its end and returns to ONE2, and the last two are
  // back in the main file.
  for (int i = 0; i < 5; ++i) {
    GetLine(in.r);
    seen += std::string(in.r.inbuf.Trimmed()) + " ";
  }
  EXPECT_EQ(seen, "ONE1 TWO ONE2 MAIN END ");
  // The name of the last include opened stays, filled to 12 columns, after its file has been left.
  EXPECT_EQ(in.r.incname.View(), "two.inc     ");
}

TEST(OptionsGetLine, ReportsIncludeErrors) {
  struct Case {
    const char* main;
    std::string message;
  } cases[] = {
      {"@missing.inc\n", "ERR opening first  nested file on line: " + Pad("@missing.inc", 165)},
      {"@one.inc\n", "ERR opening second nested file on line: " + Pad("@adir", 165)},
      {"@deep1.inc\n", "Called a file from a second called file: " + Pad("@deep3.inc", 165)},
  };
  for (const Case& c : cases) {
    OptionsOn in("A\nEND");
    // A directory exists under its name but cannot be read as an include. deep3.inc exists too, so
    // its message can only come from the nesting depth.
    std::filesystem::create_directory("adir");
    TempDir::Write("one.inc", "@adir\n");
    TempDir::Write("deep1.inc", "@deep2.inc\n");
    TempDir::Write("deep2.inc", "@deep3.inc\n");
    TempDir::Write("deep3.inc", "X\n");
    TempDir::Write("main.INF", c.main);
    ASSERT_TRUE(in.r.OpenOptionsFile("main.INF"));
    EXPECT_EQ(in.MessageOf([&] { GetLine(in.r); }), c.message) << c.main;
  }
}

TEST(OptionsGetLine, EndOfFileNeedsEndOnTheLastLine) {
  // A last line END is closed by a point, so the word ends cleanly.
  OptionsOn in("XMAX=1;\nEND");
  GetChar(in.r);
  GetWord(in.r);
  GetChar(in.r);
  GetReal(in.r);
  GetChar(in.r);
  EXPECT_EQ(in.MessageOf([&] { GetWord(in.r); }), "");
  EXPECT_EQ(in.r.curword.View(), "END         ");
  EXPECT_EQ(in.r.curchr, '.');

  struct Case {
    const char* text;
  } missing[] = {{"XMAX=1;\n"}, {"XMAX=1; {END\n"}, {""}};
  // An END inside an open comment does not count, and an empty file stops at its first GetLine.
  for (const Case& c : missing) {
    OptionsOn e(c.text, false);
    EXPECT_EQ(e.MessageOf([&] {
      GetLine(e.r);
      // Ten calls are more than enough: "XMAX=1;" has seven characters, so the eighth runs into
      // the end of the file.
      for (int i = 0; i < 10; ++i) GetChar(e.r);
    }),
              "EOF read on:             - missing \"END.\" cmd ")
        << c.text;
  }
}

// All 165 columns of a line are read: text beyond them is reported on the screen with the
// file and the line, blanks beyond them are not.
TEST(OptionsGetLine, WarnsOfTextPastColumn165) {
  OptionsOn in("A\nEND", false);
  std::string screen_text;
  TextOut screen(&screen_text);
  in.r.console = &screen;
  TempDir::Write("one.inc", Pad("B", 300) + "\n" + Pad("C", 165) + "\tC\n");
  TempDir::Write("main.INF",
                 "!" + std::string(200, 'c') + "\n@one.inc\n" + Pad("D", 166) + "D\nEND\n");
  ASSERT_TRUE(in.r.OpenOptionsFile("main.INF"));
  // The four reads return the B, C, D and END lines. Only C and D have text past the limit, both
  // in column 167; the B line has just blanks there and the first line is a comment.
  for (int i = 0; i < 4; ++i) GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.Trimmed(), "END");
  EXPECT_EQ(screen_text,
            " *** WARNING *** one.inc line 2: columns past 165 are ignored\n"
            " *** WARNING *** main.INF line 3: columns past 165 are ignored\n");
}

// A line is bounded as in the command reader: a file without line ends (a device, a binary)
// is refused at the line that runs over, not read for ever.
TEST(OptionsGetLine, ALineOverItsBoundIsAnError) {
  OptionsOn in("A\nEND", false);
  TempDir::Write("long.INF", "A\n" + std::string(maxlinebytes, 'B') + "\n" +
                                 std::string(maxlinebytes + 1, 'C') + "\nEND\n");
  ASSERT_TRUE(in.r.OpenOptionsFile("long.INF"));
  GetLine(in.r);
  GetLine(in.r);
  // A line of exactly maxlinebytes is still accepted and cut to the scanned columns; one byte more
  // is refused.
  EXPECT_EQ(in.r.inbuf.View(), std::string(optioncolumns, 'B'));
  EXPECT_EQ(in.MessageOf([&] { GetLine(in.r); }),
            "Line longer than 65536 characters: this is no options file");
  // A device is no options file, as a missing file is none.
  EXPECT_FALSE(in.r.OpenOptionsFile("/dev/zero"));
}

// A UTF-8 byte-order mark is skipped with a warning on the screen; UTF-16 is named.
TEST(OptionsGetLine, AByteOrderMarkIsSkippedOrNamed) {
  OptionsOn in("A\nEND", false);
  std::string screen_text;
  TextOut screen(&screen_text);
  in.r.console = &screen;
  TempDir::Write("bom.INF", "\xEF\xBB\xBFXMAX=1;\nEND\n");
  ASSERT_TRUE(in.r.OpenOptionsFile("bom.INF"));
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.Trimmed(), "XMAX=1;");
  EXPECT_EQ(screen_text,
            " *** WARNING *** bom.INF line 1: the byte-order mark (UTF-8) the file begins with is "
            "skipped\n");
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end.
  TempDir::Write("wide.INF", std::string("\xFF\xFEX\0\n\0", 6));
  ASSERT_TRUE(in.r.OpenOptionsFile("wide.INF"));
  EXPECT_EQ(in.MessageOf([&] { GetLine(in.r); }),
            "The file is in UTF-16 (it begins with a byte-order mark for it): save it as plain "
            "text (ASCII or UTF-8)");
}

// The message file holds the current column, infoname, the message and then the last three lines
// read, without their trailing blanks but with leading blanks and tabs kept.
TEST(ReportError, WritesTheMessageFileAndClosesThePlotFile) {
  OptionsOn in("first line\n second  \n\tthird BAD\nEND");
  std::string screen_text;
  TextOut screen(&screen_text);
  in.r.console = &screen;
  GetLine(in.r);
  GetLine(in.r);
  GetChar(in.r);
  GetWord(in.r);  // "third", ended on the B in column 8
  EXPECT_EQ(in.MessageOf([&] { ReportError(in.r, "Something is wrong"); }), "Something is wrong");
  EXPECT_EQ(in.errmes_text, " 8\nruns/opt\nSomething is wrong\nfirst line\n second\n\tthird BAD\n");
  EXPECT_FALSE(in.errmes.IsOpen());
  EXPECT_FALSE(in.plot.IsOpen());
  // The screen names the file and the line, and leaves out the blanks after the message.
  EXPECT_THROW(ReportError(in.r, "Also wrong   "), ProgramStop);
  EXPECT_EQ(screen_text,
            " *** ERROR *** opt.INF line 3: Something is wrong\n"
            " *** ERROR *** opt.INF line 3: Also wrong\n");
}

TEST(ReturnCode, ShowsFourDigitsAndEndsWithTheLowByte) {
  struct Case {
    int code;
    const char* text;
    int status;
  } cases[] = {{0, "Return code 0000", 0},
               {100, "Return code 0100", 100},
               {810, "Return code 0810", 42},
               {830, "Return code 0830", 62},
               {840, "Return code 0840", 72}};
  for (const Case& c : cases) {
    // ReturnCode hands back the stop without throwing it. The text keeps the whole code while the
    // status is the code modulo 256: 810 - 3 * 256 = 42.
    ProgramStop stop = ReturnCode(c.code);
    EXPECT_EQ(stop.StopText(), c.text);
    EXPECT_EQ(stop.Status(), c.status);
  }
}

}  // namespace
