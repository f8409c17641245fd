// Runs the built tavro on small command files and checks what a user sees: the console, the
// report, the files left behind and the exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Result = ProgramResult;

// A run that would hang is ended by timeout (status 124).
Result RunTavroBinary(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

TEST(TavroProgram, EndAloneIsANormalRun) {
  TempDir dir;
  TempDir::Write("RUN1.INP", "END\n");
  Result r = RunTavroBinary("RUN1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(LastLine(r.console), "-NORMAL TAVRO exit");
  EXPECT_TRUE(TempDir::Exists("RUN1.OUT"));
  EXPECT_FALSE(TempDir::Exists("RUN1.PRN"));
  EXPECT_NE(TempDir::Read("RUN1.OUT").find("*              T A V R O              *"),
            std::string::npos);
}

TEST(TavroProgram, UsageAndErrorsOfTheCommandLine) {
  TempDir dir;
  Result none = RunTavroBinary("");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.console,
            "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]\nStop - Program terminated.\n");
  Result help = RunTavroBinary("-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.console.substr(0, help.console.find('\n')),
            "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]");
  Result missing = RunTavroBinary("NOFILE");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.console.ends_with(
      "\n Error opening input file\n Err: the command file \"NOFILE.INP\" cannot be opened (No "
      "such file or directory)\n"))
      << missing.console;
}

TEST(TavroProgram, ReadsTheBundledMechanism) {
  TempDir dir;
  TempDir::Write("cb4.mec", TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/cb4.mec"));
  TempDir::Write("light.zen", TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/light.zen"));
  TempDir::Write("RUN1.INP", "@cb4.mec\n@light.zen\nCALC;\n");
  Result r = RunTavroBinary("RUN1");
  // Mechanism and light tables are read; the reactivity data are what is missing.
  EXPECT_TRUE(r.console.ends_with(
      "\n Cannot run CALC without REAC data\n Err: RUN1.INP line 3: CALC needs the REAC "
      "fractions of a BOUN option before it\n"))
      << r.console;
  TempDir::Write("RUN1.INP", "@cb4.mec\nCALC;\n");
  r = RunTavroBinary("RUN1");
  EXPECT_TRUE(r.console.ends_with(
      "\n Cannot run CALC without ZENIth data\n Err: RUN1.INP line 2: CALC needs a ZENI option "
      "before it, after the MECH option it belongs to\n"))
      << r.console;
  EXPECT_EQ(r.status, 1);
}

TEST(TavroProgram, DesignDayOfTheExamples) {
  TempDir dir;
  for (const char* f : {"cb4.mec", "light.zen", "DESIGN.INP"}) {
    TempDir::Write(f, TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/" + f));
  }
  Result r = RunTavroBinary("DESIGN");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(LastLine(r.console), "-NORMAL TAVRO exit");
  // Hourly rows on the screen from 8:00 to 20:00.
  for (const char* clock : {"   800.", "  1200.", "  2000."}) {
    EXPECT_NE(r.console.find("\n" + std::string(clock) + "   "), std::string::npos) << clock;
  }
  std::string report = TempDir::Read("DESIGN.OUT");
  EXPECT_NE(report.find("SINGLE TRAJECTORY CALCULATION"), std::string::npos);
  EXPECT_NE(report.find("REFERENCE PHOTOLYSIS RATES"), std::string::npos);
  std::size_t at = report.find("Maximum AVERAGE Concentrations");
  ASSERT_NE(at, std::string::npos);
  std::size_t ppm = report.find(" ppm", at);
  ASSERT_NE(ppm, std::string::npos);
  float peak = std::stof(report.substr(report.rfind(' ', ppm - 1) + 1));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.3f);
  // The day ends after the ozone peak, so the peak found does not depend on the end time.
  EXPECT_NE(report.find(" Maximum  1 hour ave O3   = ", at), std::string::npos)
      << report.substr(at);
  EXPECT_FALSE(TempDir::Exists("DESIGN.PRN"));  // no FILE request
}

// The peak one-hour ozone of a report.
float ReportPeak(const std::string& report) {
  const std::string line = " Maximum  1 hour ave O3   = ";
  const std::size_t at = report.find(line);
  if (at == std::string::npos) return -1.0f;
  return std::stof(report.substr(at + line.size()));
}

// The examples of the second mechanism and of biogenic isoprene run as they ship; the isoprene
// is emitted: without its MASS group the day makes less ozone.
TEST(TavroProgram, Cb05AndBiogenicExamples) {
  TempDir dir;
  for (const char* f : {"cb4.mec", "light.zen", "cb05.mec", "cb05.zen", "DESIGN05.INP",
                        "DRAV05.INP", "ISOP05.INP", "BIOGENIC.INP"}) {
    TempDir::Write(f, TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/" + f));
  }
  for (const char* run : {"DESIGN05", "DRAV05", "-j 2 ISOP05", "BIOGENIC"}) {
    Result r = RunTavroBinary(run);
    EXPECT_EQ(r.status, 0) << run << r.console;
    EXPECT_EQ(LastLine(r.console), "-NORMAL TAVRO exit") << run;
  }
  EXPECT_NE(TempDir::Read("DRAV05.OUT").find(" VOC control requirement "), std::string::npos);
  const float with = ReportPeak(TempDir::Read("BIOGENIC.OUT"));

  std::string text = TempDir::Read("BIOGENIC.INP");
  const std::size_t isop = text.find("         ISOP[68.1]");
  ASSERT_NE(isop, std::string::npos);
  text.erase(isop, text.find('\n', isop) + 1 - isop);
  const std::size_t nox = text.find("4.6,\n", text.find("NOX,0.12"));
  ASSERT_NE(nox, std::string::npos);
  text.replace(nox, 5, "4.6;<\n");
  TempDir::Write("NOBIO.INP", text);
  Result r = RunTavroBinary("NOBIO");
  ASSERT_EQ(r.status, 0) << r.console;
  const float without = ReportPeak(TempDir::Read("NOBIO.OUT"));
  EXPECT_GT(without, 0.2f);
  EXPECT_GT(with, without + 0.005f);
}

// A second mechanism read in the run: its calculation is what a run of that mechanism alone
// gives, on the general code and on the compiled kernels, though the first calculation left the
// first mechanism's reaction terms and rate loop behind.
TEST(TavroProgram, ASecondMechanismReplacesTheFirstOnesTerms) {
  TempDir dir;
  const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
  for (const char* f : {"cb4.mec", "light.zen", "cb05.mec", "cb05.zen", "DESIGN05.INP"}) {
    TempDir::Write(f, TempDir::Read(examples + f));
  }
  const std::string design = TempDir::Read(examples + "DESIGN.INP");
  const std::string design05 = TempDir::Read(examples + "DESIGN05.INP");
  const std::size_t cb05 = design05.find("@cb05.mec");
  ASSERT_NE(cb05, std::string::npos);
  TempDir::Write("TWO.INP", design.substr(0, design.find("END\n")) + design05.substr(cb05));
  // The lines of a console from its last calculation's table on, without the clock.
  const auto lastcalc = [](const std::string& console) {
    const std::size_t at = console.rfind("Instant Concentrations");
    return at == std::string::npos ? std::string()
                                   : console.substr(at, console.rfind("End time") - at);
  };
  for (const char* kernels : {"", "--general-kernels "}) {
    const Result both = RunTavroBinary(std::string(kernels) + "TWO");
    const Result alone = RunTavroBinary(std::string(kernels) + "DESIGN05");
    ASSERT_EQ(both.status, 0) << both.console;
    ASSERT_EQ(alone.status, 0) << alone.console;
    EXPECT_NE(lastcalc(alone.console), "");
    EXPECT_EQ(lastcalc(both.console), lastcalc(alone.console)) << kernels;
  }
}

// Two calculations of one command file: the second starts from the scenario, not from the
// weather at which the first one ended, and the listing asked for comes with the first only.
TEST(TavroProgram, EachCalculationStartsFromTheScenario) {
  TempDir dir;
  for (const char* f : {"cb4.mec", "light.zen"}) {
    TempDir::Write(f, TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/" + f));
  }
  std::string design = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DESIGN.INP");
  design = design.substr(0, design.find("CALC;")) +
           "MLIST;\nCALC; VOC=1.0; NOX=0.12; PRINT[RRAT];<\nCALC; VOC=1.0; NOX=0.12;<\nEND\n";
  TempDir::Write("TWO.INP", design);
  Result r = RunTavroBinary("TWO");
  ASSERT_EQ(r.status, 0) << r.console;
  std::string report = TempDir::Read("TWO.OUT");
  const std::string mark = "The RATE CONSTANTS (in ppm-min units at initial T and P) are:";
  std::size_t first = report.find(mark);
  ASSERT_NE(first, std::string::npos);
  std::size_t second = report.find(mark, first + 1);
  ASSERT_NE(second, std::string::npos);
  auto block = [&](std::size_t at) { return report.substr(at, report.find("\n\n", at) - at); };
  EXPECT_EQ(block(first), block(second));
  std::size_t listing = report.find("MECHANISM LISTING");
  ASSERT_NE(listing, std::string::npos);
  EXPECT_EQ(report.find("MECHANISM LISTING", listing + 1), std::string::npos);
  EXPECT_LT(listing, first);
}

TEST(TavroProgram, FileRequestKeepsThePrintFile) {
  TempDir dir;
  for (const char* f : {"cb4.mec", "light.zen"}) {
    TempDir::Write(f, TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/" + f));
  }
  std::string design = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/DESIGN.INP");
  design =
      design.substr(0, design.find("CALC;")) + "CALC; VOC=1.0; NOX=0.12; FILE[2]=O3,NO2;<\nEND\n";
  TempDir::Write("F.INP", design);
  Result r = RunTavroBinary("F");
  ASSERT_EQ(r.status, 0) << r.console;
  std::string prn = TempDir::Read("F.PRN");
  EXPECT_EQ(prn.substr(0, prn.find('\n') + 1),
            "   \"Design day - Los Angeles, 21 June 1990, CB4\"\n");
  EXPECT_NE(prn.find("    \"Time\"   \"O3  \"    \"NO2 \"    \n"), std::string::npos) << prn;
  // At most one record every 4 minutes (a fifteenth of the print interval), at the steps taken.
  const auto records = std::count(prn.begin(), prn.end(), '\n') - 2;
  EXPECT_GT(records, 40);
  EXPECT_LE(records, 151);
}

// The scanner reads 80 columns of a line: text beyond them is not lost without a word.
TEST(TavroProgram, TextPastColumn80IsReported) {
  TempDir dir;
  TempDir::Write("LONG.INP", "TITLE=Blanks only;" + std::string(100, ' ') + "\n" +
                                 "TITLE=Cut short;" + std::string(64, ' ') +
                                 "TIME=900, 1700<\nEND\n");
  Result r = RunTavroBinary("LONG");
  EXPECT_EQ(r.status, 0) << r.console;
  const std::string warning = " *** WARNING *** LONG.INP line 2: columns past 80 are ignored\n";
  const std::string report = TempDir::Read("LONG.OUT");
  for (const std::string& text : {r.console, report}) {
    EXPECT_NE(text.find(warning), std::string::npos) << text;
    EXPECT_EQ(text.find("WARNING"), text.rfind("WARNING")) << text;  // line 1 has none
  }
}

// Hostile command texts end with a message, never with a crash or a hang.
TEST(TavroProgram, BadCommandTextsEndWithAMessage) {
  std::mt19937 random(12345);
  std::string binary(20000, '\0');
  for (char& c : binary) c = static_cast<char>(random() & 0xff);
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string stop;
    std::string console_part;
    bool examples = false;  // the mechanism and light tables of the examples are there
  } cases[] = {
      {"binary file", {{"RUN1.INP", binary}}, "", ""},
      {"NUL bytes", {{"RUN1.INP", std::string("TITLE=a\0b;\n\0END\n", 16)}}, "", ""},
      {"long lines",
       {{"RUN1.INP", "TITLE=x;" + std::string(60000, ' ') + "!!\nEND\n"}},
       "-NORMAL TAVRO exit",
       ""},
      // A line has a bound, so that a file without line ends is not read for ever.
      {"a line over its bound",
       {{"RUN1.INP", "TITLE=x;\nTITLE=y;" + std::string(100000, ' ') + "!!\nEND\n"}},
       " Err: RUN1.INP line 2: the line is longer than 65536 characters: this is no command "
       "text (a line is read to column 80)",
       ""},
      {"unclosed comment",
       {{"RUN1.INP", "TITLE=x;\n( ( ) END\n"}},
       " Err: RUN1.INP line 2: the comment that begins here is never closed: all that follows "
       "it was read as comment",
       "EOF read on inp file"},
      {"openers without end",
       {{"RUN1.INP",
         [] {
           std::string text;
           for (int i = 0; i < 2000; ++i) text += std::string(50, '(') + "\n";
           return text + "END\n";
         }()}},
       " Err: RUN1.INP line 1: the comment that begins here is never closed: all that follows "
       "it was read as comment",
       "EOF read on inp file"},
      {"include of a folder",
       {{"RUN1.INP", "@.\nEND\n"}},
       " Err: RUN1.INP line 1: the include file \".\" cannot be opened (Is a directory); the "
       "options it holds would be missing",
       "ERR opening first  nested file at line: @."},
      {"include of a missing file",
       {{"RUN1.INP", "@nothing.here\nEND\n"}},
       " Err: RUN1.INP line 1: the include file \"nothing.here\" cannot be opened (No such file "
       "or directory); the options it holds would be missing",
       "ERR opening first  nested file at line: @nothing.here"},
      {"include of a device",
       {{"RUN1.INP", "@/dev/zero\nEND\n"}},
       " Err: RUN1.INP line 1: the include file \"/dev/zero\" cannot be opened (a device, not a "
       "file); the options it holds would be missing",
       "ERR opening first  nested file at line: @/dev/zero"},
      {"include of the command file",
       {{"RUN1.INP", "TITLE=x;\n@RUN1.INP\nEND\n"}},
       " Err: RUN1.INP line 2: the include file \"RUN1.INP\" would be a third level of include "
       "files: an include file may include one more, no further; the options it holds would be "
       "missing",
       "ERR: Can't call file from a second"},
      {"option split over files",
       {{"RUN1.INP", "@t.inc\n800<\nEND\n"}, {"t.inc", "TIME=1800,\n"}},
       "-NORMAL TAVRO exit",
       ""},
      // Past the driver's mark for "no further light stop" a simulation would make no more
      // progress: clock times keep it within a day.
      {"end past the day",
       {{"RUN1.INP",
         "@cb4.mec\n@light.zen\nBOUN; REAC=PAR,1,1,1;<\nTIME=800, 4200<\n"
         "CALC; VOC=1.0; NOX=0.12;<\nEND\n"}},
       " Err: RUN1.INP line 4: TIME end=4200 is not a clock time: allowed 0000 to 2400 (HHMM, a "
       "whole number or within 0.01 of one)",
       "",
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, text] : c.files) TempDir::Write(name, text);
    if (c.examples) CopyExamples({"cb4.mec", "light.zen"});
    Result r = RunTavroBinary("RUN1");
    if (c.stop == "-NORMAL TAVRO exit") {
      EXPECT_EQ(r.status, 0) << c.name << "\n" << r.console;
    } else {
      EXPECT_EQ(r.status, 1) << c.name << "\n" << r.console;
    }
    if (!c.stop.empty()) {
      EXPECT_EQ(LastLine(r.console), c.stop) << c.name;
    }
    EXPECT_NE(r.console.find(c.console_part), std::string::npos) << c.name << "\n" << r.console;
  }
}

}  // namespace

namespace {

// A new mechanism needs its light tables: a calculation after it without a ZENI would run
// without any photolysis.
TEST(TavroProgram, ANewMechanismAsksForItsLightTablesAgain) {
  TempDir dir;
  WriteScenario("RUN1", "@cb4.mec\nCALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  Result r = RunTavroBinary("RUN1");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.console.ends_with("\n Cannot run CALC without ZENIth data\n Err: RUN1.INP line " +
                                  std::to_string(ScenarioOptionsLine() + 1) +
                                  ": CALC needs a ZENI option before it, after the MECH option "
                                  "it belongs to\n"))
      << r.console;
  WriteScenario("RUN1", "@cb4.mec\n@light.zen\nCALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  r = RunTavroBinary("RUN1");
  EXPECT_EQ(r.status, 0) << r.console;
}

}  // namespace
