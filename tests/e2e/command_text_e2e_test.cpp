// The command text as a new user writes it, on the built tavro: include files nested too deep,
// print intervals no clock can carry out, units after values, a byte-order mark, a place where
// the sun does not rise or set. Each stops the run saying where and why, or is read as meant.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

// The design day of the examples with its emissions moved into the last of a chain of include
// files: RUN1.INP includes c1, c1 includes c2, and so on.
std::string ChainToEmissions(int depth) {
  WriteScenario("RUN1", "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  std::string design = TempDir::Read("RUN1.INP");
  const std::size_t from = design.find("EMIS=");
  const std::size_t to = design.find("<\n", from) + 2;
  const std::string emis = design.substr(from, to - from);
  design.replace(from, to - from, "@c1\n");
  TempDir::Write("RUN1.INP", design);
  for (int i = 1; i < depth; ++i) {
    TempDir::Write("c" + std::to_string(i), "@c" + std::to_string(i + 1) + "\n");
  }
  TempDir::Write("c" + std::to_string(depth), emis);
  return design;
}

// Two levels of include files are read; a third would leave the options it holds out of the
// run, which would then end as if nothing were wrong. It stops the run, as a missing include
// does, naming the file and line of its "@".
TEST(CommandText, AnIncludeBeyondTheSecondLevelStopsTheRun) {
  {
    TempDir dir;
    ChainToEmissions(2);
    const ProgramResult r = Tavro("RUN1");
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(LastLine(r.console), "-NORMAL TAVRO exit");
  }
  for (int depth : {3, 1000}) {
    TempDir dir;
    ChainToEmissions(depth);
    const ProgramResult r = Tavro("RUN1");
    EXPECT_EQ(r.status, 1) << depth << r.console;
    EXPECT_EQ(r.console.find("-NORMAL TAVRO exit"), std::string::npos) << depth;
    EXPECT_EQ(r.console.find("Maximum"), std::string::npos) << depth;  // nothing simulated
    EXPECT_TRUE(r.console.ends_with(
        "  ERR: Can't call file from a second             called file:@c3" + std::string(78, ' ') +
        "\n Err: c2 line 1: the include file \"c3\" would be a third level of include files: an "
        "include file may include one more, no further; the options it holds would be "
        "missing\n"))
        << depth << r.console;
  }
}

// A print time follows the one before it by the interval, on a clock of minutes in single
// precision: an interval too short to move it printed the same minute for ever. Intervals
// under a minute are refused where they are read; one of a minute prints every minute once.
TEST(CommandText, EveryPrintIntervalAcceptedAdvancesTheClock) {
  for (const char* tst : {"1E-45", "1E-5", "1E-3", "0.5", "0", "-60"}) {
    TempDir dir;
    WriteScenario("R", std::string("CALC; VOC=1.0; NOX=0.12; PRINT=TIN=60,TST=") + tst + ";<\n");
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << tst << r.console;
    EXPECT_EQ(LastLine(r.console), " Err: R.INP line " + std::to_string(ScenarioOptionsLine()) +
                                       ": CALC PRINT TST=" + tst +
                                       " is out of range: allowed 1 or more minutes")
        << r.console;
  }
  TempDir dir;
  WriteScenario("R", "CALC; VOC=1.0; NOX=0.12; PRINT=TIN=60,TST=1;<\n");
  const ProgramResult r = Tavro("R");
  ASSERT_EQ(r.status, 0) << r.console;
  // The printout at the start, then one a minute from 9:00 to 20:00, each minute once.
  std::set<std::string> minutes;
  int printouts = 0;
  for (const std::string& line : Lines(TempDir::Read("R.OUT"))) {
    if (line.find("HOURS (LDT)") == std::string::npos) continue;
    ++printouts;
    minutes.insert(line);
  }
  EXPECT_EQ(printouts, 1 + 661);
  EXPECT_EQ(minutes.size(), static_cast<std::size_t>(printouts));
}

// A unit written after a value is said to be one; read on, its first letter was taken for the
// delimiter and the rest ("pm") for the next keyword.
TEST(CommandText, AUnitAfterAValueIsNamedAsSuch) {
  TempDir dir;
  WriteScenario("R", "DRAV/BASE/O3=0.25, RATI=8.0, CO=1.5;\n EXT/TARG=0.065 ppm;<\n");
  const ProgramResult r = Tavro("R");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(LastLine(r.console), " Err: R.INP line " + std::to_string(ScenarioOptionsLine() + 1) +
                                     ": \"0.065 ppm\": units are not written after a value; "
                                     "write 0.065 alone, in the unit the keyword takes "
                                     "(docs/value-ranges.md)")
      << r.console;
  EXPECT_EQ(r.console.find("\"pm\""), std::string::npos);
}

// A number of a list that does not read names the entry it was read as, after the file and line:
// in a long table the line alone leaves the user counting.
TEST(CommandText, ANumberThatDoesNotReadNamesItsListEntry) {
  struct Case {
    const char* options;
    int line;  // of the options
    const char* why;
  } cases[] = {
      {"MET; TEMP=3;[300,30-1,302;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "MET TEMP(2): \"30-1\" is not a number"},
      {"BOUN; REAC=PAR,0.61,0.61,0.61, OLE,0.04,O.04,0.04;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "BOUN REAC OLE(2): \"O.04\" is not a number"},
      {"CALC; VOC=1.0; NOX=0.12; PRINT=RDUMP[2]=1,\n 2E;<\n", 2,
       "CALC PRINT RDUMP(2): \"2E\" is not a number"},
      {"MECH; CNUM; PAR,1; REACTIONS;\nNO2 = NO + O #1.0/L1;\nO = O3 #1.4E+@-1175;\n<\n", 3,
       "the rate expression of reaction 2: \"1.4E+\" is not a number"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("R", c.options);
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    EXPECT_TRUE(r.console.ends_with(" Error reading number in GetReal\n Err: R.INP line " +
                                    std::to_string(ScenarioOptionsLine() + c.line - 1) + ": " +
                                    c.why + "\n"))
        << c.options << r.console;
  }
}

// Some editors save a byte-order mark at the start of a file. The UTF-8 one is skipped with a
// warning and the run is the run without it; a UTF-16 file is named as such.
TEST(CommandText, AByteOrderMarkIsSkippedWithAWarning) {
  TempDir dir;
  WriteScenario("R", "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  const std::string text = TempDir::Read("R.INP");
  ASSERT_EQ(Tavro("R").status, 0);
  const std::string plain = TempDir::Read("R.OUT");
  TempDir::Write("R.INP", "\xEF\xBB\xBF" + text);
  TempDir::Write("light.zen", "\xEF\xBB\xBF" + TempDir::Read("light.zen"));
  const ProgramResult r = Tavro("R");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string warnings =
      " *** WARNING *** R.INP line 1: the byte-order mark (UTF-8) the file begins with is "
      "skipped\n";
  const std::string zeni =
      " *** WARNING *** light.zen line 1: the byte-order mark (UTF-8) the file begins with is "
      "skipped\n";
  EXPECT_NE(r.console.find(warnings), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(zeni), std::string::npos) << r.console;
  // The report is the report without the marks, but for the two warnings and the time stamps.
  auto stampless = [](const std::string& report) {
    std::string kept;
    for (const std::string& line : Lines(report)) {
      if (line.find("time = ") == std::string::npos) kept += line + "\n";
    }
    return kept;
  };
  std::string marked = TempDir::Read("R.OUT");
  for (const std::string& w : {warnings, zeni}) {
    ASSERT_NE(marked.find(w), std::string::npos) << marked;
    marked.erase(marked.find(w), w.size());
  }
  EXPECT_EQ(stampless(marked), stampless(plain));

  TempDir::Write("R.INP", std::string("\xFF\xFE", 2) + std::string("E\0N\0D\0\n\0", 8));
  const ProgramResult utf16 = Tavro("R");
  EXPECT_EQ(utf16.status, 1);
  EXPECT_EQ(LastLine(utf16.console),
            " Err: R.INP line 1: the file is in UTF-16 (it begins with a byte-order mark for it): "
            "save it as plain text (ASCII or UTF-8)");
}

// Far north on 21 June the sun does not set; in December it does not rise. The stop says so in
// plain words, where the place and date were given.
TEST(CommandText, NoSunriseOrSunsetStopsWithThePlainReason) {
  struct Case {
    const char* place;
    const char* last;
  } cases[] = {
      {"PLACE; LAT=67;<\n",
       ": midnight sun at latitude 67 on 1990-06-21: the sun stays above the horizon all day; a "
       "simulated day needs a sunrise and a sunset (docs/errors.md)"},
      {"PLACE; LAT=70; MONTH=12;<\n",
       ": polar night at latitude 70 on 1990-12-21: the sun stays below the horizon all day; a "
       "simulated day needs a sunrise and a sunset (docs/errors.md)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("R", std::string(c.place) + "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_TRUE(
        r.console.ends_with("\n Cannot find sunrise and sunset for the PLACE date\n Err: "
                            "R.INP line " +
                            std::to_string(ScenarioOptionsLine()) + c.last + "\n"))
        << r.console;
  }
}

}  // namespace
