/*
 * Runs whole command files through TavroMain in scratch folders and compares the exit status,
 * console and report with expected text. RunTavro writes the command text as RUN1.INP, calls
 * TavroMain with a constant clock and returns an Outcome holding copies of what the run left
 * behind. AfterStart then cuts the banner and start stamp off the report, so that most tests state
 * just what the options themselves wrote. Tests that need an include file, other file names or
 * other arguments set up their own folder and call TavroMain directly. The expected strings are
 * compared character for character, padding blanks included.
 */
#include "tavro/option_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Passed to TavroMain as its clock, so the start and end stamps of a run are equal and known in
// advance; with the real clock no expected text could hold them.
std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 126;  // 2026
  t.tm_mon = 2;     // March
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  return t;
}

// FixedClock as it is printed: the zero-based tm_mon 2 becomes 03 and tm_year 126 becomes 26. The
// 17 characters of date and time are followed by 23 blanks, 40 in all, and the blanks count in
// each comparison.
const std::string kStampLine = "03/05/26 09:07:03" + std::string(23, ' ');

// One run of tavro on a command file in a scratch folder.
struct Outcome {
  // What TavroMain returned: 0 after a normal exit or the help text, 1 after an error stop.
  int status;
  std::string console, report;
  // Whether RUN1.PRN still exists once the run is over.
  bool print_kept;
};

// The command text always goes to RUN1.INP and the results are read from RUN1.OUT and RUN1.PRN, so
// another arg has to lead to these same names.
Outcome RunTavro(const std::string& text, const std::string& arg = "RUN1") {
  TempDir dir;
  TempDir::Write("RUN1.INP", text);
  std::string console_text;
  TextOut console(&console_text);
  std::vector<const char*> argv = {"tavro", arg.c_str()};
  int status = TavroMain(2, argv.data(), console, FixedClock);
  // The report is read and the print file looked for while dir still exists; the Outcome owns its
  // strings and needs no folder afterwards.
  return {status, console_text, TempDir::Read("RUN1.OUT"), TempDir::Exists("RUN1.PRN")};
}

// The report of a run ends after the banner and the start stamp.
std::string AfterStart(const std::string& report) {
  // The end of this mark, a line with one blank and two empty lines, belongs to the start block
  // and is not part of what the function returns.
  std::string mark = "  Start time = " + kStampLine + "\n \n\n\n";
  std::size_t at = report.find(mark);
  // A report without the start block gives "<no start>" and not an empty string, since several
  // cases expect exactly "" and would otherwise pass on a missing report.
  return at == std::string::npos ? "<no start>" : report.substr(at + mark.size());
}

// The smallest complete run, with console and report compared in full. It fixes the texts that
// other tests cut off or check just at the end.
TEST(TavroRun, EndAloneWritesBannerStampsAndDeletesThePrintFile) {
  Outcome o = RunTavro("END\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.console, " Command File is :RUN1      \n  Start time = " + kStampLine +
                           "\n  End time = " + kStampLine + "\n-NORMAL TAVRO exit\n");
  std::string banner = " \n";
  for (const char* t :
       {"***************************************", "*                                     *",
        "*   KESTO Program - Research Version  *", "*                                     *",
        "*              T A V R O              *", "*                                     *",
        "*             Release 1.1             *", "*                                     *",
        "*               OLB/FNE               *", "*             July, 1990              *",
        "*                                     *", "***************************************"}) {
    banner += std::string(20, ' ') + t + "\n";
  }
  banner += "\n\n\n\n\n\n";
  // The first blank line and two empty lines close the start block; the second such group comes
  // before the end stamp and is what AfterStart would leave.
  EXPECT_EQ(o.report, banner + "  Start time = " + kStampLine +
                          "\n \n\n\n \n\n\n  End time = " + kStampLine + "\n");
  EXPECT_FALSE(o.print_kept);
}

// What follows the word of an unknown option.
const std::string kOptionWordsAre =
    "; the option words are ECHO, OFF, NOEC, MLI..., NOM..., MOD..., TITL..., TIME, PLAC..., MET, "
    "MECH, ZENI, BOUN, EMIS, MASS, CALC, DRAV, ISOP, END";

TEST(TavroRun, MessagesOfTheOptionLoop) {
  struct Case {
    std::string text;
    std::string stop;
    const char* report_tail;  // what the report holds after the start block ("" = anything)
  } cases[] = {
      {"METEOROLOGY;<\nEND\n",
       " Err: RUN1.INP line 1: unknown option word \"METE\"" + kOptionWordsAre,
       "\n The options instruction METE cannot be processed.\n Check printout for information.\n"
       " Also look for typos in preceeding option and missing < or ;\n"},
      {"ENDS\n", " Err: RUN1.INP line 1: unknown option word \"ENDS\"" + kOptionWordsAre, nullptr},
      // The option words' own decisions: first letters, exact words and the retired MOLE.
      {"TITLE=a;\nPLACEMENT; CITY=X;<\nMLISTING; NOMLIST; MODE;AC=0.001;<\nECHO;OFF;NOECHO;END\n",
       "-NORMAL TAVRO exit", nullptr},
      {"TIME 800, 1800<\nEND\n", " Err: RUN1.INP line 1: TIME needs = before its value: TIME=800",
       nullptr},
      // Each stop's fixed text, then where it was met and why.
      {"ZENITH;\n",
       " ERROR:  ZENI option must follow MECH\n Err: RUN1.INP line 1: ZENI gives the light "
       "tables of a mechanism: a MECH option comes before it",
       ""},
      {"BOUNDARY;\n",
       " ERROR: BOUN must follow MECH in input\n Err: RUN1.INP line 1: BOUN names species of a "
       "mechanism: a MECH option comes before it",
       ""},
      {"MOLE;\n",
       "ERROR - MOLE option no longer supported; use MASS\n Err: RUN1.INP line 1: MOLE is no "
       "option any more: give the emitted masses with MASS",
       ""},
      {"CALC;\n",
       " Cannot run CALC without a MECHanism\n Err: RUN1.INP line 1: CALC needs a MECH option "
       "before it",
       ""},
      {"TITLE=x;\n\nCALCULATE;\n",
       " Cannot run CALC without a MECHanism\n Err: RUN1.INP line 3: CALC needs a MECH option "
       "before it",
       ""},
      {"DRAV;\n",
       " Cannot run DRAV without a MECHanism\n Err: RUN1.INP line 1: DRAV needs a MECH option "
       "before it",
       ""},
      {"ISOPLETH;\n",
       " Cannot run ISOP without a MECHanism\n Err: RUN1.INP line 1: ISOP needs a MECH option "
       "before it",
       ""},
      {"TITLE;\n",
       "Stop - Program terminated.\n Err: RUN1.INP line 1: the command file ends here without "
       "END",
       ""},
      {"9;\n",
       " Err: First letter of a word/command must be \"A\" - \"Z\"\n Err: RUN1.INP line 1: a "
       "word begins with a letter, not with \"9\"",
       ""},
      {"MLIST; NOMLIST; MODE;AC=0.001;< END\n", "-NORMAL TAVRO exit", nullptr},
      {"! END here is a comment line\n",
       "Stop - Program terminated.\n Err: RUN1.INP line 1: the command file ends here without "
       "END",
       ""},
      {"EMIS=1,[VOC,0.1;<\nMASS=1,[VOC,1.0,2.0;<\n",
       "ERROR - Only one EMIS or MASS per CALC, DRAV or ISOP\n Err: RUN1.INP line 2: a second "
       "EMIS or MASS since the last calculation: the first would never be used",
       nullptr},
      {"END\ngarbage that is never read\n", "-NORMAL TAVRO exit", nullptr},
  };
  for (const Case& c : cases) {
    Outcome o = RunTavro(c.text);
    const std::string tail = c.stop + "\n";
    // Just the end of the console is compared, so lines written before the expected stop text do
    // not matter here.
    EXPECT_TRUE(o.console.ends_with(tail)) << c.text << o.console;
    // The status follows from the stop text: each case that does not end in the normal exit must
    // return 1.
    EXPECT_EQ(o.status, c.stop == "-NORMAL TAVRO exit" ? 0 : 1) << c.text;
    // A null report_tail skips the report; an empty one demands that nothing follows the start
    // block, not even an end stamp.
    if (c.report_tail != nullptr) {
      EXPECT_EQ(AfterStart(o.report), c.report_tail) << c.text;
    }
  }
}

// The fixed text of an unknown option word is followed by the word and where it was read, in
// an include file too; a control character in the word is shown escaped.
TEST(TavroRun, UnknownOptionWordIsNamedWithItsPlace) {
  TempDir dir;
  TempDir::Write("inc.dat", "TITLE=a;\n\n  F{\t}OO;\n");
  TempDir::Write("RUN1.INP", "TIME=800,1800<\n@inc.dat\nEND\n");
  std::string console_text;
  TextOut console(&console_text);
  std::vector<const char*> argv = {"tavro", "RUN1"};
  EXPECT_EQ(TavroMain(2, argv.data(), console, FixedClock), 1);
  const std::string tail =
      " Bad exit - unrecgonized option.\n"
      " Err: inc.dat line 3: unknown option word \"F{\\t\"" +
      kOptionWordsAre + "\n";
  // The min keeps the start position from wrapping below zero: a console shorter than tail is
  // compared whole and fails with a readable difference, where substr would throw.
  EXPECT_EQ(console_text.substr(console_text.size() - std::min(tail.size(), console_text.size())),
            tail);
}

// Echoed lines are filled to 80 columns: 8 characters and 72 blanks for TITLE=a; and 4 and 76 for
// OFF;. The line that turns the echo on is not echoed, the line that turns it off is. With ECHO
// and NOECHO on one line the two notices therefore follow each other directly.
TEST(TavroRun, EchoSwitchesWriteNoticesAndEchoOnlyWhileOn) {
  Outcome o = RunTavro("ECHO;\nTITLE=a;\nOFF;\nTITLE=b;\nECHO; NOECHO;\nEND\n");
  EXPECT_EQ(AfterStart(o.report), " \n     =====Echo Print of Input Commands=====\n\n" +
                                      std::string("TITLE=a;") + std::string(72, ' ') + "\nOFF;" +
                                      std::string(76, ' ') +
                                      "\n \n     =======Echo of Input Turned Off=======\n\n"
                                      " \n     =====Echo Print of Input Commands=====\n\n"
                                      " \n     =======Echo of Input Turned Off=======\n\n"
                                      " \n\n\n  End time = " +
                                      kStampLine + "\n");
}

TEST(TavroRun, MetWithoutPlaceWarnsInTheReport) {
  Outcome o = RunTavro("MET;\n");
  // The warning is 70 characters long; what the run writes after it is left open.
  EXPECT_EQ(AfterStart(o.report).substr(0, 70),
            " *** WARNING ***    MET calculations performed for default PLACE data.");
}

// A dot counts just in the last component: ./run1 and runs/v1.2/la still get .INP. A name with a
// dot is opened as given, and the report name is cut at the first one, A.B.C giving A.OUT.
TEST(TavroRun, FileNamesComeFromTheLastPathComponent) {
  struct Case {
    const char* arg;
    const char* cmdfile;
    const char* report;
  } cases[] = {
      {"RUN1", "RUN1.INP", "RUN1.OUT"},
      {"RUN1.DAT", "RUN1.DAT", "RUN1.OUT"},
      {"A.B.C", "A.B.C", "A.OUT"},
      {"./run1", "./run1.INP", "./run1.OUT"},
      {"runs/v1.2/la", "runs/v1.2/la.INP", "runs/v1.2/la.OUT"},
  };
  for (const Case& c : cases) {
    // A new folder for each case: the first two both expect RUN1.OUT, and in a shared folder the
    // second would pass on the report of the first.
    TempDir dir;
    std::filesystem::create_directories("runs/v1.2");
    TempDir::Write(c.cmdfile, "END\n");
    std::string console_text;
    TextOut console(&console_text);
    const char* argv[] = {"tavro", c.arg};
    EXPECT_EQ(TavroMain(2, argv, console, FixedClock), 0) << c.arg << console_text;
    EXPECT_TRUE(TempDir::Exists(c.report)) << c.arg;
  }
}

TEST(TavroRun, CommandLineErrors) {
  TempDir dir;
  std::string console_text;
  TextOut console(&console_text);
  const char* none[] = {"tavro"};
  EXPECT_EQ(TavroMain(1, none, console, FixedClock), 1);
  EXPECT_EQ(console_text,
            "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]\nStop - Program terminated.\n");

  // The console text is cleared before each further call, because the same TextOut goes on writing
  // to the same string.
  console_text.clear();
  const char* help[] = {"tavro", "--help"};
  EXPECT_EQ(TavroMain(2, help, console, FixedClock), 0);
  EXPECT_EQ(console_text.substr(0, console_text.find('\n')),
            "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]");
  EXPECT_NE(console_text.find("-j N"), std::string::npos);

  for (const char* bad : {"0", "x", "-2"}) {
    console_text.clear();
    const char* workers[] = {"tavro", "-j", bad, "RUN"};
    EXPECT_EQ(TavroMain(4, workers, console, FixedClock), 1) << bad;
    EXPECT_EQ(console_text,
              " -j needs a whole number of threads, 1 or more\n"
              "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]\nStop - Program terminated.\n");
  }

  console_text.clear();
  const char* missing[] = {"tavro", "NOPE"};
  EXPECT_EQ(TavroMain(2, missing, console, FixedClock), 1);
  EXPECT_EQ(console_text, " Error opening file," + std::string("NOPE.INP") + std::string(73, ' ') +
                              "\n Error opening input file\n Err: the command file \"NOPE.INP\" "
                              "cannot be opened (No such file or directory)\n");
  // A folder or a device is no command file either.
  std::filesystem::create_directory("AFOLDER.INP");
  // The device opens without error and never reaches an end of file, so it has to be refused
  // before it is read as commands.
  std::filesystem::create_symlink("/dev/zero", "ZERO.INP");
  for (const char* name : {"AFOLDER.INP", "ZERO.INP"}) {
    console_text.clear();
    const char* other[] = {"tavro", name};
    EXPECT_EQ(TavroMain(2, other, console, FixedClock), 1);
    EXPECT_TRUE(console_text.ends_with(
        "\n Error opening input file\n Err: the command file \"" + std::string(name) +
        "\" cannot be opened (" + (name[0] == 'Z' ? "a device, not a file" : "Is a directory") +
        ")\n"))
        << console_text;
  }

  console_text.clear();
  TempDir::Write("RO.INP", "END\n");
  std::filesystem::create_directory("RO.OUT");  // a folder cannot be replaced by the report
  const char* ro[] = {"tavro", "RO"};
  EXPECT_EQ(TavroMain(2, ro, console, FixedClock), 1);
  EXPECT_EQ(console_text,
            " Error creating output file: RO.OUT\n"
            " Error in input-can't create output files.\n"
            " Error creating file RO.OUT: Is a directory\n");
}

// Checks the formatter without a run; if it fails, expect the tests that look for a stamp to fail
// with it.
TEST(TavroRun, StampIsMonthDayYearAndTime) {
  EXPECT_EQ(MakeStamp(FixedClock()).View(), kStampLine);
}

}  // namespace
