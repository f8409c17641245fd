/*
 * Runs the plotter inside the test process and compares its exit status, console text and output
 * files with exact expectations. Whole runs go through RunGanto, which feeds GantoMain its
 * arguments and keyboard input, while ReadText drives ReadIsoData alone and turns a ProgramStop
 * into plain values. Files are named relative to the working directory, so a test sets up its
 * TempDir before it writes any input. The nonzero return codes checked here reach the exit status
 * as their low eight bits, so 0810 arrives as 42 (810 - 768).
 */
#include "ganto/ganto_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "iso_fixture.h"
#include "run_on.h"
#include "support/temp_dir.h"

namespace {

struct MainResult {
  int status;
  std::string console;
};

// Runs the program in this process on the arguments, with the given keyboard input.
MainResult RunGanto(std::vector<std::string> args, const std::string& keys = "") {
  // The first entry stands for the program name. The other pointers borrow the text of args, which
  // must stay unchanged until GantoMain returns.
  std::vector<const char*> argv{"ganto"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::string console_text;
  TextOut console(&console_text);
  // A temporary file stands in for the keyboard, so a pause reads from keys and then meets end of
  // file instead of waiting for a person. The rewind is needed because writing leaves the position
  // at the end, where the first read would find nothing.
  std::FILE* keyboard = std::tmpfile();
  std::fputs(keys.c_str(), keyboard);
  std::rewind(keyboard);
  int status = GantoMain(static_cast<int>(argv.size()), argv.data(), console, keyboard);
  std::fclose(keyboard);
  return {status, console_text};
}

TEST(GantoMain, CommandLineNeedsTwoNames) {
  // No name, one name and one name too many all take the same path: status 1 and two console
  // lines, with no "Return code" line.
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"RUN1"}, {"A", "B", "C"}}) {
    TempDir dir;
    MainResult r = RunGanto(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console,
              "Error in GANTO: Two input files must be given on CmdLine\n Error in GANTO\n");
  }
}

// RUN1.X.Y must lose both of its extensions to find RUN1.INF, while the dot in "./" belongs to the
// folder and must survive. The file is checked at its head, at the change of level, at the change
// of request and at its end, so the curve points themselves are left to other tests.
TEST(GantoMain, DrawsEachRequestBetweenHeaderAndDone) {
  TempDir dir;
  TempDir::Write("RUN1.INF", "XMAX=3; PLOT=O3 PPB 100 150, NO2 PPB 20;\nEND\n");
  TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
  // Extensions typed on the command line are dropped, from the last path component only.
  MainResult r = RunGanto({"RUN1.X.Y", "./DAY.ABC"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, " O3   NO2 \nReturn code 0000\n");
  EXPECT_FALSE(TempDir::Exists("ErrMes.tmp"));
  std::string prn = TempDir::Read("RUN1.PRN");
  // The title record is padded to 72 columns: three blanks, two quotes and the 13 characters of
  // the title make 18, which leaves 54 blanks.
  const std::string head = "ISOPLOTDATA\n" + std::string("   \"Synthetic day\"") +
                           std::string(72 - 18, ' ') +
                           "\n  3.00E+00  2.00E-01\nOPTIONS\nXMAX= 3.00\nEND_OPTIONS\n"
                           "BEGIN    O3  \nPPB \nISOPLETH  100\n";
  EXPECT_EQ(prn.substr(0, head.size()), head);
  // The 9.9 9.9 record closes a line of points, both between two levels of one request and before
  // the END of the request.
  EXPECT_NE(prn.find("\n 9.9 9.9\nISOPLETH  150\n"), std::string::npos);
  EXPECT_NE(prn.find("\n 9.9 9.9\nEND       O3  \nBEGIN    NO2 \nPPB \nISOPLETH   20\n"),
            std::string::npos)
      << prn;
  EXPECT_TRUE(prn.ends_with("\n 9.9 9.9\nEND       NO2 \nDONE\n"));
}

// An options line is read to column 165: what stands beyond is ignored, and the screen says so.
TEST(GantoMain, OptionsTextPastColumn165IsReported) {
  TempDir dir;
  // XMAX=3; takes 7 columns and the blanks 158, so PLOT=O3 starts at column 166 and is lost as a
  // whole; only NO2 is drawn. The second line is longer still, but just blanks lie past column
  // 165, and it must give no warning.
  TempDir::Write("RUN1.INF", "XMAX=3;" + std::string(158, ' ') + "PLOT=O3 PPB 100;\n" +
                                 "PLOT=NO2 PPB 20;" + std::string(200, ' ') + "\nEND\n");
  TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
  MainResult r = RunGanto({"RUN1", "DAY"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            " *** WARNING *** RUN1.INF line 1: columns past 165 are ignored\n NO2 \n"
            "Return code 0000\n");
}

TEST(GantoMain, RequestWithNothingInRangeIsReportedAndPauses) {
  TempDir dir;
  // The two O3 levels, 5 ppm and 0.001 ppm, both count as out of range. The NO2 request between
  // them shows that an empty request neither ends the run nor leaves a BEGIN record behind.
  TempDir::Write("RUN1.INF", "PLOT=O3 PPB 5000, NO2 PPB 20, O3 PPB 1;\nEND\n");
  TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
  // The keyboard has one line: the second pause carries on at the end of the input.
  MainResult r = RunGanto({"RUN1", "DAY"}, "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "No Isopleths within Concentration Range for O3  \nPress Enter to continue...\n"
            " NO2 \n"
            "No Isopleths within Concentration Range for O3  \nPress Enter to continue...\n"
            "Return code 0000\n");
  std::string prn = TempDir::Read("RUN1.PRN");
  EXPECT_EQ(prn.find("BEGIN    O3"), std::string::npos);
  EXPECT_NE(prn.find("BEGIN    NO2"), std::string::npos);
}

// A file to be written gives the system's reason.
TEST(GantoMain, FilesThatDoNotOpenStopWithCode0810) {
  struct Case {
    const char* missing;
    const char* shown;
  } cases[] = {{"RUN1.INF", "RUN1.INF"},
               {"DAY.ISO", "DAY.ISO"},
               {"RUN1.PRN", "RUN1.PRN: Is a directory"},
               {"RUN1.PRN.tmp", "RUN1.PRN.tmp: Is a directory"},
               {"ErrMes.tmp", "ErrMes.tmp: Is a directory"}};
  for (const Case& c : cases) {
    TempDir dir;
    TempDir::Write("RUN1.INF", "PLOT=O3;\nEND\n");
    TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
    // The plot file of an earlier run, which no failure to open may cost the user.
    const bool plotmissing = std::string(c.missing) == "RUN1.PRN";
    if (!plotmissing) TempDir::Write("RUN1.PRN", "old plot\n");
    // A file that is not there, or a folder in the place of one to be written.
    std::filesystem::remove(c.missing);
    // The folder is made in every case, inputs included, so an input name that is a folder must be
    // reported as failing to open, not as failing to read. Removing a name that does not exist is
    // no error, which lets one pair of calls serve all the cases.
    std::filesystem::create_directory(c.missing);
    MainResult r = RunGanto({"RUN1", "DAY"});
    EXPECT_EQ(r.status, 42) << c.missing;
    EXPECT_EQ(r.console,
              std::string("Error in GANTO opening file: ") + c.shown + "\nReturn code 0810\n");
    // When the plot name itself is blocked, no message file may be left behind. In the other cases
    // the earlier plot must still hold its old text.
    if (plotmissing) {
      EXPECT_FALSE(TempDir::Exists("ErrMes.tmp"));
    } else {
      EXPECT_EQ(TempDir::Read("RUN1.PRN"), "old plot\n") << c.missing;
    }
    // In the excluded case the test's own folder has this name, so its presence says nothing about
    // leftovers of the run.
    if (std::string(c.missing) != "RUN1.PRN.tmp") {
      EXPECT_FALSE(TempDir::Exists("RUN1.PRN.tmp")) << c.missing;
    }
  }
}

// A file on a full disk: the line that names it and the reason, then the code of its own.
TEST(GantoMain, AFileThatCannotBeWrittenStopsWithCode0840) {
  struct Case {
    const char* full;
    const char* options;
    const char* console;
  } cases[] = {
      {"RUN1.PRN", "PLOT=O3;\nEND\n",
       " O3  \nError writing file RUN1.PRN: No space left on device\nReturn code 0840\n"},
      // The options error is still shown; its message file is what could not be written.
      {"ErrMes.tmp", "PLOT=O3 PPX;\nEND\n",
       " *** ERROR *** RUN1.INF line 1: Expected Units (PPM, PPHM, PPB, PPT, or CMS)\n"
       "Error writing file ErrMes.tmp: No space left on device\nReturn code 0840\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempDir::Write("RUN1.INF", c.options);
    TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
    // On Linux /dev/full opens normally and refuses writes with "No space left on device", so the
    // run gets past opening and fails while writing.
    std::filesystem::create_symlink("/dev/full", c.full);
    MainResult r = RunGanto({"RUN1", "DAY"});
    // 840 - 768 = 72. In the second case this replaces the status 100 that the options error would
    // otherwise give.
    EXPECT_EQ(r.status, 840 & 0xFF) << c.full;
    EXPECT_EQ(r.console, c.console);
  }
}

TEST(GantoMain, DataFileWithoutSpeciesStopsWithCode0830) {
  TempDir dir;
  IsoFixture none;
  none.count = 0.0f;
  TempDir::Write("RUN1.INF", "PLOT=O3;\nEND\n");
  TempDir::Write("DAY.ISO", none.Text());
  MainResult r = RunGanto({"RUN1", "DAY"});
  EXPECT_EQ(r.status, 62);
  EXPECT_EQ(r.console,
            "Error: No plot species in the ISO file created by TAVRO\nReturn code 0830\n");
  EXPECT_EQ(TempDir::Read("RUN1.PRN"), "");
}

// The plot of an earlier run stays as it was: a plot is replaced only when it is complete.
TEST(GantoMain, OptionsErrorLeavesTheMessageFileAndThePlotOfAnEarlierRun) {
  TempDir dir;
  TempDir::Write("RUN1.INF", "XMAX=3;\nPLOT=O3 PPX;\nEND\n");
  TempDir::Write("DAY.ISO", OzoneAndNo2().Text());
  TempDir::Write("RUN1.PRN", "old plot\n");
  MainResult r = RunGanto({"RUN1", "DAY"});
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.console,
            " *** ERROR *** RUN1.INF line 2: Expected Units (PPM, PPHM, PPB, PPT, or CMS)\n"
            "Return code 0100\n");
  // The message file repeats the options text up to and including the line in error, so END is
  // missing from it.
  EXPECT_EQ(TempDir::Read("ErrMes.tmp"),
            " 12\nRUN1\nExpected Units (PPM, PPHM, PPB, PPT, or CMS)\n\nXMAX=3;\nPLOT=O3 PPX;\n");
  EXPECT_EQ(TempDir::Read("RUN1.PRN"), "old plot\n");
  EXPECT_FALSE(TempDir::Exists("RUN1.PRN.tmp"));
}

// The data file as the plotter reads it: the module with the plotter's rules and messages.
IsoFixture TwoSpecies() {
  // Each field leans on a different index, so swapped indices show up: O3 is 0.0201 at (2, 1) but
  // 0.0102 at (1, 2). The small second terms keep the values from being constant along the other
  // index.
  IsoFixture f;
  f.Add("O3", [](int iv, int ix) { return 0.01f * static_cast<float>(iv) + 0.0001f * ix; });
  f.Add("NO2", [](int iv, int ix) { return 0.001f * static_cast<float>(ix * ix) + 1e-6f * iv; });
  return f;
}

// Reads the text as a data file; the console line and the stop, if any, come back.
struct ReadResult {
  // Without a stop, the stop text stays empty and the status stays -1, a value no expected stop
  // has.
  std::string console;
  std::string stop;
  int status = -1;
};
// The grid belongs to the caller, who can inspect it after the temporary folder is gone. The stop
// is caught before fclose, so the file is closed on both paths.
ReadResult ReadText(IsoGrid& iso, const std::string& text) {
  TempDir dir;
  TempDir::Write("DAY.ISO", text);
  ReadResult result;
  TextOut console(&result.console);
  std::FILE* f = std::fopen("DAY.ISO", "r");
  try {
    ReadIsoData(iso, f, "DAY.ISO", console);
  } catch (const ProgramStop& stop) {
    result.stop = stop.StopText();
    result.status = stop.Status();
  }
  std::fclose(f);
  return result;
}

TEST(ReadIsoData, TakesTitleScalesNamesAndTheGridWithNoxFastest) {
  IsoFixture f = TwoSpecies();
  f.title = "Design day, 72 columns at most";
  IsoGrid iso;
  ReadResult r = ReadText(iso, f.Text());
  ASSERT_EQ(r.stop, "") << r.console;
  // The three leading blanks and the quotes are part of the stored title; trimming takes off the
  // padding at the end.
  EXPECT_EQ(iso.title.Trimmed(), "   \"Design day, 72 columns at most\"");
  EXPECT_EQ(iso.count, 2.0f);
  EXPECT_EQ(iso.nspec, 2);
  EXPECT_EQ(iso.vocscale, 2.0f);
  EXPECT_EQ(iso.noxscale, 0.14f);
  EXPECT_EQ(iso.names[1], "O3");
  EXPECT_EQ(iso.names[2], "NO2");
  // Species and both grid indices count from 1, as in the fixture, whose own vectors count from 0;
  // hence peak[1] is compared with fields[0].
  for (int iv = 1; iv <= gridsize; ++iv) {
    for (int ix = 1; ix <= gridsize; ++ix) {
      // E13.4 keeps four digits.
      EXPECT_NEAR(iso.peak[1][iv][ix], f.fields[0](iv, ix), 5e-4f * f.fields[0](iv, ix));
      // The tolerance is the worst rounding of four digits: half a unit in the last place,
      // 0.00005, against the smallest mantissa, 0.1, gives 5e-4 of the value.
      EXPECT_NEAR(iso.peak[2][iv][ix], f.fields[1](iv, ix), 5e-4f * f.fields[1](iv, ix));
    }
  }
}

TEST(ReadIsoData, BadFilesStopNamingTheRecord) {
  std::string good = TwoSpecies().Text();
  // Returns the first records with their newlines, and an empty text for 0. The count must not
  // exceed the records in the file: a failed find gives npos, and adding 1 wraps it round to the
  // start.
  auto upto = [&](int records) {
    std::size_t at = 0;
    for (int k = 0; k < records; ++k) at = good.find('\n', at) + 1;
    return good.substr(0, at);
  };
  // Records count from 1. The tail starts where the first record-many records end, so the
  // replacement may have another length than the original.
  auto replaced = [&](int record, const std::string& line) {
    return upto(record - 1) + line + "\n" + good.substr(upto(record).size());
  };
  // Three header records and 11 x 11 grid records make 124, so upto(123) lacks just the last one.
  // Header fields are 10 columns wide; grid fields are 13 wide after one leading column, which
  // puts the two species at columns 28-40 and 41-53. The exponent +99 is well formed but too large
  // for a float. The record ending in 0.1538E-0 is one column short and must be refused, although
  // what is left would still read as a number.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "record 1: the file ends before it"},
      {upto(2), "record 3: the file ends before it"},
      {upto(56), "record 57: the file ends before it"},
      {upto(123), "record 124: the file ends before it"},
      {replaced(2, "   2.00000   two      0.14000"),
       "record 2: a value cannot be read (columns 11-20: \"two\" is no number)"},
      {replaced(2, "  11.00000   2.00000   0.14000"), "record 2: more than 10 species"},
      {replaced(2, "   2.00000   2.00000   0.14000   0.00000"),
       "record 2: the averaging window (columns 31-40) is no whole number of hours from 1 to 24"},
      {replaced(2, "   2.00000   2.00000   0.14000   8.0"),
       "record 2: a value cannot be read (columns 31-40: the record ends at column 36, inside "
       "the field)"},
      {replaced(10, "    0.0000E+00   0.0000E+00   0.1234E+00   abc"),
       "record 10: a value cannot be read (columns 41-53: the record ends at column 46, inside "
       "the field)"},
      {replaced(20, "    0.0000E+00   0.0000E+00   0.1234E+00"),
       "record 20: a value cannot be read (columns 41-53: the record ends at column 40, before "
       "the field)"},
      {replaced(30, "    0.0000E+00   0.0000E+00   0.1234E+99   0.1234E+00"),
       "record 30: a value cannot be read (columns 28-40: \"0.1234E+99\" is no number)"},
      // Records cut inside a field, as a file that lost its end does: never another number.
      {upto(40) + "    0.0000E+00   0.0000E+00   0.1234E+00   0.1538E-0",
       "record 41: a value cannot be read (columns 41-53: the record ends at column 52, inside "
       "the field)"},
      {upto(40) + "    0.0000E+00   0.0000E+00   0.",
       "record 41: a value cannot be read (columns 28-40: the record ends at column 32, inside "
       "the field)"},
      {replaced(50, "    0.0000E+00   0.0000E+00                0.1000E+00"),
       "record 50: a value cannot be read (columns 28-40: blank)"},
  };
  // A fresh grid for each case keeps values from an earlier, partly read file out of the next one.
  for (const Case& c : cases) {
    IsoGrid iso;
    ReadResult r = ReadText(iso, c.text);
    EXPECT_EQ(r.console, std::string("Error in GANTO reading file: DAY.ISO, ") + c.message + "\n");
    EXPECT_EQ(r.stop, "Return code 0810");
    EXPECT_EQ(r.status, 42);
  }
}

// 0.14 has the leading digit 1 in the tenths and goes to 0.2; 0.25 goes to 0.3. From the other
// cases, 12 goes to 13 and not to 20, zero stays zero, and the tiny 2e-11 gives 0.2 and not 3e-11.
TEST(AxisMaximum, RaisesTheLeadingDigitInItsDecade) {
  struct Case {
    float scale, axis;
  } cases[] = {{0.14f, 0.2f},  {2.0f, 3.0f}, {0.25f, 0.3f},
               {12.0f, 13.0f}, {0.0f, 0.0f}, {2e-11f, 0.2f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AxisMaximum(c.scale), c.axis) << c.scale;
}

}  // namespace
