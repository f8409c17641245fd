#include "reader/command_reader.h"

#include <gtest/gtest.h>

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

TEST(GetReal, StopsOnBlanksAndUnreadableNumbers) {
  struct Case {
    const char* text;
    const char* first_console_line;
    const char* numstring;  // the text converted, its point put in
  } cases[] = {
      {"1 5;", "Blank space found in Real number on input", ""},  // found before its end
      {"A;", "inbuf = A;", "A."},
      {"-;", "inbuf = -;", "-."},
      {"1E99;", "inbuf = 1E99;", "1.E99"},  // beyond single precision
      {"1E;", "inbuf = 1E;", "1.E"},
      {"2E5E1;", "inbuf = 2E5E1;", "2E5.E1"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    GetChar(in.r);
    EXPECT_EQ(in.StopOf([&] { GetReal(in.r); }), " Error reading number in GetReal") << c.text;
    EXPECT_EQ(in.console_text.rfind(std::string(" ") + c.first_console_line, 0), 0u)
        << in.console_text;
    EXPECT_NE(in.console_text.find("\n  numstring = " + Pad(c.numstring, 15) + "\n"),
              std::string::npos)
        << in.console_text;
  }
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
            " Err: First letter of a word/command must be \"A\" - \"Z\"");
  EXPECT_EQ(bad.console_text, "  Character read was 9\n  Line read = " + Pad("9AB;", 81) + "\n");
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

TEST(GetLine, EndOfCommandFileStops) {
  ReaderOn in("( never closed\nEND");
  EXPECT_EQ(in.StopOf([&] { GetChar(in.r); }), "Stop - Program terminated.");
  EXPECT_EQ(in.console_text,
            "  EOF read on inp file - it must end with 'END.'.\n  Last line read was: " +
                Pad("END", 81) + "\n");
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

TEST(GetLine, IncludesNestTwoLevelsAndRefuseAThird) {
  ReaderOn in("X\n");
  TempDir::Write("one.inc", "ONE1\n@two.inc\nONE2\n");
  TempDir::Write("two.inc", "TWO1\n@three.inc\nTWO2\n");
  TempDir::Write("three.inc", "THREE\n");
  TempDir::Write("main.INP", "@one.inc\nMAIN\n");
  ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    GetLine(in.r);
    seen += std::string(in.r.inbuf.Trimmed()) + " ";
  }
  EXPECT_EQ(seen, "ONE1 TWO1 TWO2 ONE2 MAIN ");
  EXPECT_EQ(in.console_text, "  ERR: Can't call file from a second             called file:" +
                                 Pad("@three.inc", 81) + "\n");
  EXPECT_EQ(in.r.incname.Trimmed(), "two.inc");
}

TEST(GetLine, IncludeThatCannotOpenIsReportedAndStopsTheRun) {
  for (const char* main : {"@missing.inc\nMAIN\n", "@one.inc\nMAIN\n"}) {
    SCOPED_TRACE(main);
    ReaderOn in("X\n");
    std::filesystem::create_directory("adir");
    TempDir::Write("one.inc", "@adir\nONE\n");
    TempDir::Write("main.INP", main);
    ASSERT_TRUE(in.r.OpenCommandFile("main.INP"));
    const bool first = std::string(main).starts_with("@missing");
    try {
      GetLine(in.r);
      ADD_FAILURE() << "read on past an include that cannot be opened: " << in.r.inbuf.View();
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), std::string(" Err: the include file \"") +
                                     (first ? "missing.inc" : "adir") +
                                     "\" cannot be opened; the options it holds would be missing");
    }
    EXPECT_EQ(in.console_text,
              first ? " ERR opening first  nested file at line: " + Pad("@missing.inc", 81) + "\n"
                    : " ERR opening second nested file at line: " + Pad("@adir", 81) + "\n");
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
  ReaderOn in("X");
  in.r.specname = "no2";
  FindSpecie(in.r, mech);
  EXPECT_EQ(in.r.specnum, 3);
  in.r.specname = "NO3";
  EXPECT_EQ(in.StopOf([&] { FindSpecie(in.r, mech); }), " Error finding specie number");
  EXPECT_EQ(in.console_text,
            "  Error: Tried to read unknown specie: NO3 \n  Line read was: " + Pad("X", 81) + "\n");
}

}  // namespace
