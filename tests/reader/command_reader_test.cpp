#include "reader/command_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mechanism/find_specie.h"
#include "support/reader_on.h"

namespace {

TEST(GetReal, ReadsNumbersUpToTheirTerminator) {
  struct Case {
    const char* text;
    float value;
    char next;
  } cases[] = {
      {"0.01,", 0.01f, ','},     {".5;", 0.5f, ';'},   {"12;", 12.0f, ';'},
      {"2.5E2<", 250.0f, '<'},   {"1.5.3", 1.5f, '.'}, {"12 ;", 12.0f, ';'},
      {"-3.0e-2;", -0.03f, ';'}, {"+7.;", 7.0f, ';'},  {"1234567890.12345;", 1234567890.1f, ';'},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    EXPECT_EQ(in.StopOf([&] { GetReal(in.r); }), "") << c.text;
    EXPECT_FLOAT_EQ(in.r.realval, c.value) << c.text;
    EXPECT_EQ(in.r.curchr, c.next) << c.text;
  }
}

// A number without a decimal point gets one, in front of its exponent when it has one, so that
// every form a planner writes reads as the number it is.
TEST(GetReal, WholeNumbersAndExponentsWithoutAPointRead) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"1E6;", 1.0e6f},  {"1E-3;", 1.0e-3f}, {"2.5E2;", 250.0f}, {"5;", 5.0f},
      {".5;", 0.5f},     {"-3E1;", -30.0f},  {"1.E2;", 100.0f},  {"1e6;", 1.0e6f},
      {"+2E+1;", 20.0f}, {"12E0;", 12.0f},   {"7.5e-1;", 0.75f}, {"0;", 0.0f},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    EXPECT_EQ(in.StopOf([&] { GetReal(in.r); }), "") << c.text << in.console_text;
    EXPECT_FLOAT_EQ(in.r.realval, c.value) << c.text;
    EXPECT_EQ(in.r.curchr, ';') << c.text;
    // The number as typed, for the messages that quote it.
    std::string typed(c.text);
    typed.pop_back();
    EXPECT_EQ(in.r.numtyped.Trimmed(), typed) << c.text;
  }
}

// After its fixed text the stop names the line where the number began and what is wrong.
TEST(GetReal, StopsOnBlanksAndUnreadableNumbers) {
  struct Case {
    const char* text;
    const char* first_console_line;
    const char* numstring;  // the text converted, its point put in
    const char* why;
  } cases[] = {
      {"1 5;", "Blank space found in Real number on input", "",
       "a number is written without blanks inside it"},  // found before its end
      {"A;", "inbuf = A;", "A.", "\"A\" is not a number"},
      {"-;", "inbuf = -;", "-.", "\"-\" is not a number"},
      {"1E99;", "inbuf = 1E99;", "1.E99",
       "\"1E99\" lies beyond single precision (about 3.4E38 at most)"},
      {"1E;", "inbuf = 1E;", "1.E", "\"1E\" is not a number"},
      {"2E5E1;", "inbuf = 2E5E1;", "2E5.E1", "\"2E5E1\" is not a number"},
      {"\n\n  1.5E\n;", "inbuf = ;", "1.5E", "\"1.5E\" is not a number"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    const std::string line = std::to_string(in.r.sources.TopLine());
    EXPECT_EQ(
        in.StopOf([&] { GetReal(in.r); }),
        std::string(" Error reading number in GetReal\n Err: cmd.INP line ") + line + ": " + c.why)
        << c.text;
    EXPECT_EQ(in.console_text.rfind(std::string(" ") + c.first_console_line, 0), 0u)
        << in.console_text;
    EXPECT_NE(in.console_text.find("\n  numstring = " + Pad(c.numstring, 15) + "\n"),
              std::string::npos)
        << in.console_text;
  }
}

// A number read as an entry of a list names the entry in its stop; the entry is left behind with
// that number, read or not.
TEST(GetReal, AnEntryOfAListIsNamedInTheStop) {
  ReaderOn in("1.5, 2.5, x;");
  GetChar(in.r);
  GetEntryReal(in.r, "MET TEMP(1)");
  EXPECT_FLOAT_EQ(in.r.realval, 1.5f);
  EXPECT_TRUE(in.r.entry.empty());
  GetChar(in.r);
  EXPECT_EQ(in.StopOf([&] { GetEntryReal(in.r, "MET TEMP(2)", AfterNumber::Anything); }), "");
  GetChar(in.r);
  EXPECT_EQ(in.StopOf([&] { GetEntryReal(in.r, "MET TEMP(3)"); }),
            " Error reading number in GetReal\n Err: cmd.INP line 1: MET TEMP(3): \"x\" is not a "
            "number");
  EXPECT_TRUE(in.r.entry.empty());
  ReaderOn plain("y;");
  GetChar(plain.r);
  EXPECT_EQ(plain.StopOf([&] { GetReal(plain.r); }),
            " Error reading number in GetReal\n Err: cmd.INP line 1: \"y\" is not a number");
}

// A unit written after a value would have its first letter taken for the delimiter and the rest
// for the next keyword ("pm"); the value is refused with what was written.
TEST(GetReal, AUnitAfterAValueIsRefusedAsSuch) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"0.065 ppm;", "0.065 ppm"}, {"1.0  ppmC,", "1.0 ppmC"}, {"-20%,", "-20 %"},
      {"300 K;", "300 K"},         {"30\n min;", "30 min"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    std::string typed(c.written);
    typed = typed.substr(0, typed.find(' '));
    EXPECT_EQ(in.StopOf([&] { GetReal(in.r); }),
              std::string(" Err: cmd.INP line 1: \"") + c.written +
                  "\": units are not written after a value; write " + typed +
                  " alone, in the unit the keyword takes (docs/value-ranges.md)")
        << c.text;
  }
  // A word right after a number, without a blank, is no unit: the delimiter the reader steps
  // over (as in TEMP=13,C,...).
  ReaderOn adjacent("13C,");
  GetChar(adjacent.r);
  EXPECT_EQ(adjacent.StopOf([&] { GetReal(adjacent.r); }), "");
  EXPECT_EQ(adjacent.r.curchr, 'C');
}

TEST(GetWord, KeepsFourColumnsAndStopsOnNonLetters) {
  struct Case {
    const char* text;
    const char* word;
    char next;
  } cases[] = {
      {"ISOPLETH;", "ISOP", ';'}, {"NO2=", "NO2 ", '='}, {"TIME 7;", "TIME", ';'},
      {"NO 2=", "NO  ", '='},     {"a:b<", "a:b ", '<'}, {"O3\n=", "O3  ", '='},
      {"END", "END ", ' '},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetWord(in.r);
    EXPECT_EQ(in.r.curword.View(), c.word) << c.text;
    EXPECT_EQ(in.r.curchr, c.next) << c.text;
  }
  ReaderOn bad("9AB;");
  EXPECT_EQ(bad.StopOf([&] { GetWord(bad.r); }),
            " Err: First letter of a word/command must be \"A\" - \"Z\"\n Err: cmd.INP line 1: a "
            "word begins with a letter, not with \"9\"");
  EXPECT_EQ(bad.console_text, "  Character read was 9\n  Line read = " + Pad("9AB;", 81) + "\n");
  ReaderOn misplaced("\n  @inc.dat");
  EXPECT_EQ(misplaced.StopOf([&] { GetWord(misplaced.r); }),
            " Err: First letter of a word/command must be \"A\" - \"Z\"\n Err: cmd.INP line 2: a "
            "word begins with a letter, not with \"@\" (a comment line or an include has it in "
            "column 1)");
}

TEST(GetChar, SkipsNestedCommentsAcrossLines) {
  struct Case {
    const char* text;
    char found;
  } cases[] = {
      {"(a (b) c) X", 'X'},
      {"{ text ) Y", 'Y'},
      {"  (one\n two\n) Z", 'Z'},
      {"((()))\n\n   W", 'W'},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    EXPECT_EQ(in.r.curchr, c.found) << c.text;
  }
}

TEST(GetChar, NeverSeesColumn81) {
  ReaderOn in(std::string(80, ' ') + "X\nY");
  GetChar(in.r);
  EXPECT_EQ(in.r.curchr, 'Y');
  EXPECT_EQ(in.r.curcol, 1);
}

// The end of the command file before END names its last line; in a comment that was never
// closed, the line where the comment began, in whichever file that was.
TEST(GetLine, EndOfCommandFileStops) {
  struct Case {
    const char* text;
    const char* last_line;
  } cases[] = {
      {"( never closed\nEND",
       "cmd.INP line 1: the comment that begins here is never closed: "
       "all that follows it was read as comment"},
      {"TITLE=x;\n{a (b) c\n\nEND",
       "cmd.INP line 2: the comment that begins here is never "
       "closed: all that follows it was read as comment"},
      {"TITLE=x;\n@inc.dat\nEND",
       "inc.dat line 2: the comment that begins here is never closed: all "
       "that follows it was read as comment"},
      {"(closed)\n\n", "cmd.INP line 2: the command file ends here without END"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    TempDir::Write("inc.dat", "\n(unclosed\n");
    EXPECT_EQ(in.StopOf([&] {
      for (;;) GetChar(in.r);
    }),
              std::string("Stop - Program terminated.\n Err: ") + c.last_line)
        << c.text;
    EXPECT_EQ(in.console_text.rfind("  EOF read on inp file - it must end with 'END.'.\n  Last "
                                    "line read was: ",
                                    0),
              0u)
        << in.console_text;
  }
}

TEST(GetLine, EchoesEveryLineReadIncludingCommentsAndIncludes) {
  ReaderOn in("A\n");
  TempDir::Write("inc.dat", "B\n");
  TempDir::Write("main.INP", "!note\n@inc.dat\nC\n");
  in.r.echoon = true;
  ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.Trimmed(), "B");
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.Trimmed(), "C");
  EXPECT_EQ(in.report_text, Pad("!note", 80) + "\n" + Pad("@inc.dat", 80) + "\n" + Pad("B", 80) +
                                "\n" + Pad("C", 80) + "\n");
}

// Two levels of include files are read; a third would leave out the options it holds, so it
// stops the run, naming the file and line of its "@", however deep the chain goes on.
TEST(GetLine, IncludesNestTwoLevelsAndRefuseAThird) {
  ReaderOn in("X\n");
  TempDir::Write("one.inc", "ONE1\n@two.inc\nONE2\n");
  TempDir::Write("two.inc", "TWO1\nTWO2\n");
  TempDir::Write("main.INP", "@one.inc\nMAIN\n");
  ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    GetLine(in.r);
    seen += std::string(in.r.inbuf.Trimmed()) + " ";
  }
  EXPECT_EQ(seen, "ONE1 TWO1 TWO2 ONE2 MAIN ");
  EXPECT_EQ(in.console_text, "");
  EXPECT_EQ(in.r.incname.Trimmed(), "two.inc");

  TempDir::Write("two.inc", "TWO1\n@three.inc\nTWO2\n");
  TempDir::Write("three.inc", "THREE\n");
  ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
  GetLine(in.r);
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.Trimmed(), "TWO1");
  EXPECT_EQ(in.StopOf([&] { GetLine(in.r); }),
            " Err: two.inc line 2: the include file \"three.inc\" would be a third level of "
            "include files: an include file may include one more, no further; the options it "
            "holds would be missing");
  EXPECT_EQ(in.console_text, "  ERR: Can't call file from a second             called file:" +
                                 Pad("@three.inc", 81) + "\n");
}

TEST(GetLine, IncludeThatCannotOpenIsReportedAndStopsTheRun) {
  struct Case {
    const char* main;
    const char* console;  // the fixed text and the include line
    const char* last;     // the stop: place, name, reason
  } cases[] = {
      {"@missing.inc\nMAIN\n", " ERR opening first  nested file at line: @missing.inc",
       " Err: main.INP line 1: the include file \"missing.inc\" cannot be opened (No such file "
       "or directory)"},
      {"\n@one.inc\nMAIN\n", " ERR opening second nested file at line: @adir",
       " Err: one.inc line 1: the include file \"adir\" cannot be opened (Is a directory)"},
      {"@/dev/zero\n", " ERR opening first  nested file at line: @/dev/zero",
       " Err: main.INP line 1: the include file \"/dev/zero\" cannot be opened (a device, not a "
       "file)"},
      {"@/dev/null\n", " ERR opening first  nested file at line: @/dev/null",
       " Err: main.INP line 1: the include file \"/dev/null\" cannot be opened (a device, not a "
       "file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    ReaderOn in("X\n");
    std::filesystem::create_directory("adir");
    TempDir::Write("one.inc", "@adir\nONE\n");
    TempDir::Write("main.INP", c.main);
    ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
    try {
      for (int i = 0; i < 2; ++i) GetLine(in.r);
      ADD_FAILURE() << "read on past an include that cannot be opened: " << in.r.inbuf.View();
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), std::string(c.last) + "; the options it holds would be missing");
    }
    std::string directive(c.console);
    directive = directive.substr(directive.find('@'));
    EXPECT_EQ(in.console_text, std::string(c.console).substr(0, std::string(c.console).find('@')) +
                                   Pad(directive, 81) + "\n");
  }
  // Nor is a directory or a device a command file.
  Reader r;
  EXPECT_FALSE(r.OpenCommandFile("/tmp"));
  EXPECT_FALSE(r.OpenCommandFile("/dev/zero"));
}

// A line is bounded: a file without line ends (a binary, a device fed through a pipe) is
// refused at its first too long line instead of being read for ever.
TEST(GetLine, ALineOverItsBoundStops) {
  ReaderOn in("X\n");
  TempDir::Write("long.INP", "A\n" + std::string(maxlinebytes, 'B') + "\r\n" +
                                 std::string(maxlinebytes + 1, 'C') + "\nD\n");
  ASSERT_TRUE(in.r.OpenCommandFile("long.INP"));
  GetLine(in.r);
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.View(), std::string(81, 'B'));
  EXPECT_EQ(in.StopOf([&] { GetLine(in.r); }),
            " Err: long.INP line 3: the line is longer than 65536 characters: this is no command "
            "text (a line is read to column 80)");
}

// Some editors begin a file with a byte-order mark. The UTF-8 one is skipped with a warning,
// so the first line reads as typed (a comment, an include, an option); a UTF-16 file is no text
// the reader can read, and is named as such.
TEST(GetLine, AByteOrderMarkIsSkippedOrNamed) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string text;
    const char* first;  // the first line read, or the stop
  } cases[] = {
      {bom + "TITLE=x;\n", "TITLE=x;"},
      {bom + "!note\nMAIN\n", "MAIN"},
      {bom + "@inc.dat\n", "INC"},
      {"\xFF\xFE" + std::string("T\0I\0", 4) + "\n",
       " Err: cmd.INP line 1: the file is in UTF-16 (it begins with a byte-order mark for it): "
       "save "
       "it as plain text (ASCII or UTF-8)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempDir::Write("inc.dat", bom + "INC\n");
    TempDir::Write("cmd.INP", c.text);
    std::string console_text, report_text;
    TextOut console(&console_text), report(&report_text);
    Reader r;
    r.console = &console;
    r.report = &report;
    ASSERT_TRUE(r.OpenCommandFile("cmd.INP"));
    std::string stop;
    try {
      GetLine(r);
    } catch (const ProgramStop& s) {
      stop = s.StopText();
    }
    if (std::string_view(c.first).starts_with(" Err")) {
      EXPECT_EQ(stop, c.first);
      continue;
    }
    EXPECT_EQ(stop, "");
    EXPECT_EQ(r.inbuf.Trimmed(), c.first);
    const std::string warning = " *** WARNING *** " +
                                std::string(c.text.find("@inc") == 3 ? "inc.dat" : "cmd.INP") +
                                " line 1: the byte-order mark (UTF-8) the file begins with is "
                                "skipped\n";
    EXPECT_NE(console_text.find(warning), std::string::npos) << console_text;
    EXPECT_NE(report_text.find(warning), std::string::npos) << report_text;
  }
}

TEST(GetLine, AnyBytesAndLengthsAreRead) {
  std::string text = std::string(5000, 'Q') + "\n" + std::string("A\0B", 3) + "\r\n";
  ReaderOn in(text);
  EXPECT_EQ(in.r.inbuf.View(), std::string(81, 'Q'));
  GetLine(in.r);
  EXPECT_EQ(in.r.inbuf.View(), Pad(std::string("A\0B", 3), 81));
}

// Text past the scanned columns is reported once for its line, naming the file and the line,
// on the console and in the report alike. Blanks there, a return at the line end and comment
// lines say nothing; an include directive is read to column 81, its file's lines to 80.
TEST(GetLine, WarnsOfTextPastTheScannedColumns) {
  const std::string past80 = " *** WARNING *** main.INP line 2: columns past 80 are ignored\n";
  // Included: 80 columns on line 2, 81 on line 3.
  const std::string include = " *** WARNING *** inc.dat line 3: columns past 80 are ignored\n";
  struct Case {
    std::string main;
    std::string warnings;
  } cases[] = {
      {"A\n" + Pad("B", 80) + "X\n", past80},
      {"A\n" + Pad("B", 80) + "\tC\n", past80},
      {"A\n" + Pad("B", 200) + "\n" + Pad("C", 80) + "\r\n", ""},
      {"A\n!" + std::string(100, 'c') + "\n", ""},
      {"A\n@" + Pad("inc.dat", 80) + "\n", include},
      {"A\n@" + Pad("inc.dat", 81) + "X\n",
       " *** WARNING *** main.INP line 2: columns past 81 are ignored\n" + include},
      {"A\n@inc.dat\n" + Pad("B", 90) + "B\n",
       include + " *** WARNING *** main.INP line 3: columns past 80 are ignored\n"},
  };
  for (const Case& c : cases) {
    ReaderOn in("X\n");
    TempDir::Write("inc.dat", "C\n" + std::string(80, 'D') + "\n" + std::string(81, 'E') + "\n");
    TempDir::Write("main.INP", c.main);
    ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
    in.StopOf([&] {
      for (;;) GetLine(in.r);
    });
    std::string warnings;
    for (std::size_t at = in.console_text.find(" *** WARNING"); at != std::string::npos;
         at = in.console_text.find(" *** WARNING", at + 1)) {
      warnings += in.console_text.substr(at, in.console_text.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(warnings, c.warnings) << c.main;
    EXPECT_EQ(in.report_text, c.warnings) << c.main;
  }
}

TEST(FindSpecie, FindsExactNamesAndStopsOnUnknown) {
  Mechanism mech;
  mech.nspecies = 3;
  mech.spname[1] = "NO";
  mech.spname[2] = "NO2";
  mech.spname[3] = "no2";
  ReaderOn in("\n  NO3,");
  in.r.specname = "no2";
  FindSpecie(in.r, mech);
  EXPECT_EQ(in.r.specnum, 3);
  // The name is reported where its word was read, with the list entry it was read for.
  GetWord(in.r);
  in.r.specname = in.r.curword;
  EXPECT_EQ(in.StopOf([&] { FindSpecie(in.r, mech, "CALC PRINT AVG(2)"); }),
            " Error finding specie number\n Err: cmd.INP line 2: CALC PRINT AVG(2): \"NO3\" is "
            "not a species of the mechanism");
  EXPECT_EQ(in.console_text, "  Error: Tried to read unknown specie: NO3 \n  Line read was: " +
                                 Pad("  NO3,", 81) + "\n");
  EXPECT_EQ(in.StopOf([&] {
    FindSpecie(in.r, mech, SourceMark{"RUN.INP", 7}, "MASS group");
  }),
            " Error finding specie number\n Err: RUN.INP line 7: MASS group: \"NO3\" is not a "
            "species of the mechanism");
}

}  // namespace
