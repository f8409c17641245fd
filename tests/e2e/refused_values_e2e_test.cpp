// Values the model cannot mean, tried on the built tavro as a new user would: each stops the
// run where it is read, before any simulation, with exit status 1 and the reason as the last
// line on the screen; hourly lists shorter than the day are warned of and the run goes on.

#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

TEST(RefusedValues, StopWhereTheyAreReadWithTheReason) {
  struct Case {
    std::string options;  // in place of the example's calculation
    int line;             // of the value, within the options
    std::string reason;
  } cases[] = {
      {"CALC; VOC=0.8; NOX=-0.12;<\n", 1, "CALC NOX=-0.12 is out of range: allowed 0 to 10 ppm"},
      {"ISOP; VOC=-1;<\n", 1, "ISOP VOC=-1 is out of range: allowed above 0 up to 100 ppmC"},
      {"ISOP; VOC=10000;<\n", 1, "ISOP VOC=10000 is out of range: allowed above 0 up to 100 ppmC"},
      {"PLACE; LON=-9.19; TZ=-2;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "PLACE TZ=-2 is out of range: allowed 0 to 14 hours; the time zone is the hours from "
       "Greenwich as a positive number; the sign of LON gives the direction (west positive)"},
      {"DRAV/BASE/O3=-0.25, RATI=8.0;<\n", 1,
       "DRAV BASE O3=-0.25 is out of range: allowed above 0 up to 1 ppm"},
      {"DRAV/BASE/O3=0.25, RATI=8.0;\n FUTURE/DELN=-120;<\n", 2,
       "DRAV FUTURE DELN=-120 is out of range: allowed -100 to 1000 %"},
      {"MET; DILUTION; TIN=800, TFI=1500, MHI=1500, MHF=510; <\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "MET DILUTION MHF=510 is below MHI=1500: the model describes a rising mixing height only"},
      {"MET; TEMP=2,C,[25,\n 280; <\nCALC; VOC=1.0; NOX=0.12;<\n", 2,
       "MET TEMP(2)=280 C (553.15 K) is out of range: allowed 220 to 330 K"},
      {"MET; PRES[ATM]=1.0E-9; <\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "MET PRES=1.0E-9 is out of range: allowed 0.3 to 1.2 atm"},
      {"BOUN; TRAN=O3AL=5.0;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "BOUN TRAN O3AL=5.0 is out of range: allowed 0 to 1 ppm"},
      // Judged as typed, before any cut to a whole number.
      {"TIME=-1, 2000<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "TIME start=-1 is not a clock time: allowed 0000 to 2359 (HHMM, a whole number or within "
       "0.01 of one)"},
      {"TIME=0.5, 2000<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "TIME start=0.5 is not a whole number: allowed 0000 to 2359 (HHMM, a whole number or "
       "within 0.01 of one)"},
      {"MET; DILUTION; TIN=-1;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "MET DILUTION TIN=-1 is not a clock time: allowed 0000 to 2400 (HHMM, a whole number or "
       "within 0.1 of one)"},
      {"CALC; VOC=1.0; NOX=0.12; PRINT=TIN=-1;<\n", 1,
       "CALC PRINT TIN=-1 is out of range: allowed 0 to 1440 minutes"},
      {"ISOP; NALR=-1;<\n", 1,
       "ISOP NALR=-1 is out of range: allowed 0 to 121, a whole number or within 0.1 of one"},
      {"ISOP; NALR=40.5;<\n", 1,
       "ISOP NALR=40.5 is not a whole number: allowed 0 to 121, a whole number or within 0.1 of "
       "one"},
      {"PLACE; YEAR=9999.001;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "PLACE YEAR=9999.001 is out of range: allowed 1 to 9999, a whole number"},
      {"PLACE; MONTH=12.000001;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "PLACE MONTH=12.000001 is out of range: allowed 1 to 12, a whole number"},
      {"PLACE; DAY=31.000002;<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "PLACE DAY=31.000002 is out of range: allowed 1 to 31, a whole number"},
      {"CALC; VOC=1.0; NOX=0.12; PRINT=AVG[1.5]=O3;<\n", 1,
       "CALC PRINT AVG count 1.5 is no count: a whole number, 0 or more"},
      {"TIME=800, 2590<\nCALC; VOC=1.0; NOX=0.12;<\n", 1,
       "TIME end=2590 is not a clock time: allowed 0000 to 2400 (HHMM, a whole number or within "
       "0.01 of one)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("R", c.options);
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    EXPECT_EQ(
        LastLine(r.console),
        " Err: R.INP line " + std::to_string(ScenarioOptionsLine() + c.line - 1) + ": " + c.reason)
        << c.options << r.console;
    // Nothing was simulated: the screen holds the start lines and the reason.
    EXPECT_EQ(Lines(r.console).size(), 3u) << c.options << r.console;
  }
}

TEST(RefusedValues, UnknownOptionWordIsNamedAfterTheFixedText) {
  TempDir dir;
  WriteScenario("R", "CALX; VOC=1.0;<\n");
  const ProgramResult r = Tavro("R");
  EXPECT_EQ(r.status, 1);
  const std::string tail = " Bad exit - unrecgonized option.\n Err: R.INP line " +
                           std::to_string(ScenarioOptionsLine()) +
                           ": unknown option word \"CALX\"; the option words are ECHO, OFF, "
                           "NOEC, MLI..., NOM..., MOD..., TITL..., TIME, PLAC..., MET, MECH, ZENI, "
                           "BOUN, EMIS, MASS, CALC, DRAV, ISOP, END\n";
  ASSERT_GE(r.console.size(), tail.size()) << r.console;
  EXPECT_EQ(r.console.substr(r.console.size() - tail.size()), tail) << r.console;
}

// The forms of a FILE request a newcomer tries: each stops the run with its message and the
// layout, and leaves no print file behind; the print file of a request read to its end stays.
TEST(RefusedValues, AFileRequestThatStopsTheRunLeavesNoPrintFile) {
  const std::string calc = "CALC; VOC=1.0; NOX=0.12; CO=1.5; ";
  const std::string layout =
      ": CALC FILE takes the number of names in brackets, then = and the names: "
      "FILE[3]=O3,NO2,PAN;";
  struct Case {
    std::string options;
    std::string last_line;  // after " Err: R.INP line N"
  } cases[] = {
      {calc + "FILE=O3,NO2,PAN;<\n", layout},
      {calc + "FILE=[O3,NO2,PAN;<\n", layout},
      {calc + "FILE[O3,NO2,PAN];<\n", layout},
      {calc + "FILE[10]=O3,NO2,PAN;<\n",
       ": CALC FILE[10] is followed by 3 names: the number in brackets counts the names, as in "
       "FILE[3]=O3,NO2,PAN;"},
      {calc + "FILE[21]=O3;<\n", ""},  // the overflow report, with a stop text of its own
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("R", c.options);
    const ProgramResult r = Tavro("R");
    EXPECT_EQ(r.status, 1) << c.options << r.console;
    if (!c.last_line.empty()) {
      EXPECT_EQ(LastLine(r.console),
                " Err: R.INP line " + std::to_string(ScenarioOptionsLine()) + c.last_line)
          << c.options << r.console;
    }
    EXPECT_FALSE(TempDir::Exists("R.PRN")) << c.options;
  }

  // What an earlier request wrote stays when a later one stops the run.
  TempDir dir;
  WriteScenario("R", calc + "PRINT[BRI]; FILE[1]=O3;<\n" + calc + "FILE[2]=O3;<\n");
  const ProgramResult r = Tavro("R");
  EXPECT_EQ(r.status, 1) << r.console;
  ASSERT_TRUE(TempDir::Exists("R.PRN"));
  EXPECT_GT(Lines(TempDir::Read("R.PRN")).size(), 2u);  // the heading and the time series
}

// The examples' lists cover 8:00 to 20:00; a longer day is simulated as before, with a warning
// for each list that ends before it. A day through midnight is a day like any other.
TEST(RefusedValues, ShortHourlyListsAreWarnedOfAndTheRunGoesOn) {
  TempDir dir;
  WriteScenario("R", "TIME=700, 2100<\nCALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  const ProgramResult r = Tavro("R");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string w = " *** WARNING *** ";
  const std::string warnings =
      w +
      "MET TEMP covers 720 of the 840 minutes simulated (13 hourly values): the last "
      "temperature is held for the rest\n" +
      w +
      "MET RH covers 720 of the 840 minutes simulated (13 hourly values): the last water "
      "concentration is held for the rest\n" +
      w +
      "EMIS covers 720 of the 840 minutes simulated (12 hourly values): no emissions after "
      "that\n";
  EXPECT_NE(r.console.find(warnings), std::string::npos) << r.console;
  EXPECT_NE(TempDir::Read("R.OUT").find(warnings), std::string::npos);
  EXPECT_NE(r.console.find("\n Maximum"), std::string::npos) << r.console;

  WriteScenario("N", "TIME=1800, 800<\nCALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  const ProgramResult night = Tavro("N");
  EXPECT_EQ(night.status, 0) << night.console;
  EXPECT_EQ(LastLine(night.console), "-NORMAL TAVRO exit");
  EXPECT_NE(night.console.find("MET TEMP covers 720 of the 840 minutes simulated"),
            std::string::npos)
      << night.console;

  // The examples themselves are warned of nothing.
  WriteScenario("E", "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\n");
  const ProgramResult example = Tavro("E");
  EXPECT_EQ(example.status, 0);
  EXPECT_EQ(example.console.find("WARNING"), std::string::npos) << example.console;
}

}  // namespace
