// The ISOP option of the built tavro on the example design day: the isopleth data file in its
// layout, the same output for every number of workers, resuming from an already-done file, and
// the option's errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult Tavro(const std::string& args) {
  return RunProgram(KESTO_TAVRO_BIN, args);
}

const char* kGrid = "ISOP; VOC=2.0; NOX=0.28; CO=1.5; PLOT=O3,NO2; <\n";

TEST(IsopProgram, DataFileLayout) {
  TempDir dir;
  WriteScenario("G", "TITLE=Grid;\nISOP; PLOT=O3,NO2,O3; <\n");
  ProgramResult r = Tavro("-j 1 G");
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> iso = Lines(TempDir::Read("G.ISO"));
  ASSERT_EQ(iso.size(), 124u);
  EXPECT_EQ(iso[0], "   \"Grid\"");
  // The default scales; O3 is listed once.
  EXPECT_EQ(iso[1], "   2.00000   2.00000   0.14000");
  EXPECT_EQ(iso[2], "O3    NO2 ");
  // Point 1 is VOC 0 and NOx 0, point 2 the next NOx level, point 121 the two scales.
  EXPECT_EQ(iso[3].substr(0, 27), "    0.0000E+00   0.0000E+00");
  EXPECT_EQ(iso[4].substr(0, 27), "    0.0000E+00   0.1400E-01");
  EXPECT_EQ(iso[14].substr(0, 27), "    0.2000E+00   0.0000E+00");
  EXPECT_EQ(iso[123].substr(0, 27), "    0.2000E+01   0.1400E+00");
  for (std::size_t k = 3; k < iso.size(); ++k) {
    ASSERT_EQ(iso[k].size(), 1u + 4 * 13) << k;
    for (std::size_t f = 0; f < 4; ++f) {
      const std::string field = iso[k].substr(1 + 13 * f, 13);
      EXPECT_EQ(field.substr(3, 2), "0.") << k << ": " << field;
      EXPECT_EQ(field[9], 'E') << k << ": " << field;
    }
  }
  // The listing of the grid, one line per point after the heading.
  std::string report = TempDir::Read("G.OUT");
  EXPECT_NE(report.find("Multiple Calculations Performed for ISOPLETH Diagram\n"
                        "   All Calculations use:  CO =   0.0000 ppm"),
            std::string::npos);
  EXPECT_NE(report.find("The Following Simulations were Done."), std::string::npos);
}

// Also when the grid's once-only lines (the listing asked for, the heading) come after a single
// calculation, and for a second grid that starts from the state the first one left.
TEST(IsopProgram, SameOutputForEveryNumberOfWorkers) {
  const std::string runs[] = {
      kGrid,
      std::string("CALC; VOC=1.0; NOX=0.12; CO=1.5;<\nMLIST;\n") + kGrid + kGrid,
  };
  for (const std::string& options : runs) {
    TempDir dir;
    WriteScenario("G", options);
    std::string console, report, iso;
    for (const char* workers : {"-j 1", "-j 3", "-j3", ""}) {
      ProgramResult r = Tavro(std::string(workers) + " G");
      ASSERT_EQ(r.status, 0) << workers << r.console;
      if (console.empty()) {
        console = WithoutClock(r.console);
        report = WithoutClock(TempDir::Read("G.OUT"));
        iso = TempDir::Read("G.ISO");
        EXPECT_EQ(Lines(iso).size(), 124u);
        continue;
      }
      EXPECT_EQ(WithoutClock(r.console), console) << workers << options;
      EXPECT_EQ(WithoutClock(TempDir::Read("G.OUT")), report) << workers << options;
      EXPECT_EQ(TempDir::Read("G.ISO"), iso) << workers << options;
    }
    if (options != kGrid) {
      // The listing once, before the first grid's heading; each grid has its heading.
      EXPECT_NE(report.find("MECHANISM LISTING"), std::string::npos);
      std::size_t headings = 0;
      for (std::size_t at = report.find("Multiple Calculations Performed for ISOPLETH");
           at != std::string::npos;
           at = report.find("Multiple Calculations Performed for ISOPLETH", at + 1)) {
        ++headings;
      }
      EXPECT_EQ(headings, 2u);
    }
  }
}

// Resuming from any prefix of a grid gives the same data file as the whole grid.
TEST(IsopProgram, ResumeFromAlreadyDoneFile) {
  TempDir dir;
  WriteScenario("G", kGrid);
  ASSERT_EQ(Tavro("G").status, 0);
  const std::string whole = TempDir::Read("G.ISO");
  const std::vector<std::string> lines = Lines(whole);
  struct Case {
    const char* nalr;
    std::size_t records;  // data records in the already-done file
    std::size_t simulated;
  } cases[] = {{"1", 1, 120},
               {"41", 41, 80},
               {"77", 80, 44},
               // NALR is cut as the value plus 0.1: 40.95 takes 41 points, 41.05 still 41.
               {"40.95", 41, 80},
               {"41.05", 41, 80},
               {"120", 120, 1},
               {"121", 121, 0},
               {"500", 121, 0}};
  for (const Case& c : cases) {
    std::string alr;
    for (std::size_t k = 0; k < 3 + c.records; ++k) alr += lines[k] + "\n";
    TempDir::Write("G.ALR", alr);
    WriteScenario(
        "G", std::string("ISOP; VOC=2.0; NOX=0.28; CO=1.5; PLOT=O3,NO2; NALR=") + c.nalr + "; <\n");
    ProgramResult r = Tavro("-j 4 G");
    ASSERT_EQ(r.status, 0) << c.nalr << r.console;
    EXPECT_EQ(TempDir::Read("G.ISO"), whole) << c.nalr;
    const std::string report = TempDir::Read("G.OUT");
    EXPECT_NE(report.find("The following results were READ in."), std::string::npos);
    // Only the points after the already-done ones are simulated and listed on the screen.
    std::size_t listed = 0;
    for (const std::string& l : Lines(r.console)) {
      if (l.size() > 6 && l.compare(0, 5, "     ") == 0 && l[5] >= '0' && l[5] <= '9') ++listed;
    }
    EXPECT_EQ(listed, c.simulated) << c.nalr;
  }
}

// The example's grid with the times of the maxima: at every point the ozone passes its peak
// before the day ends, so the grid does not depend on the end time (a peak still rising at the
// end shows the end time).
TEST(IsopProgram, OzonePeaksWithinTheDayOfTheExample) {
  TempDir dir;
  CopyExamples({"cb4.mec", "light.zen"});
  std::string isop = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/examples/ISOP.INP");
  const std::size_t plot = isop.find("PLOT=O3,NO2,PAN;");
  ASSERT_NE(plot, std::string::npos);
  isop.insert(plot, "MAXT; ");
  const std::size_t time = isop.find("TIME=");
  ASSERT_NE(time, std::string::npos);
  const float end = std::stof(isop.substr(isop.find(',', time) + 1));
  TempDir::Write("G.INP", isop);
  ProgramResult r = Tavro("G");
  ASSERT_EQ(r.status, 0) << r.console;
  // Rows: VOC, NOx, ratio, then each species' peak and the clock time of its maximum.
  std::size_t points = 0;
  for (const std::string& l : Lines(r.console)) {
    std::istringstream row(l);
    std::string voc, nox, ratio, o3, peaktime;
    if (!(row >> voc >> nox >> ratio >> o3 >> peaktime)) continue;
    if (!std::isdigit(static_cast<unsigned char>(voc[0])) || peaktime.back() != '.') continue;
    ++points;
    EXPECT_LT(std::stof(peaktime), end) << l;
  }
  EXPECT_EQ(points, 121u) << r.console;
}

TEST(IsopProgram, ListingVariants) {
  TempDir dir;
  // After a CALC the grid is listed without a heading; MAXT lists the times of the maxima; an
  // ISOP without keywords keeps the scales of the one before.
  WriteScenario("G",
                "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\nISOP; NOX=0.28; <\nISOP; MAXT; <\nISOP<\n");
  ProgramResult r = Tavro("G");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string report = TempDir::Read("G.OUT");
  const std::size_t timed = report.find("VOC      NOx    Ratio    O3       Time");
  ASSERT_NE(timed, std::string::npos) << report;
  // Headings for the second and third grids only.
  std::size_t headings = 0;
  for (std::size_t at = report.find("The Following Simulations were Done.");
       at != std::string::npos; at = report.find("The Following Simulations were Done.", at + 1)) {
    ++headings;
    EXPECT_GT(at, report.find("Multiple Calculations Performed"));
  }
  EXPECT_EQ(headings, 2u);
  EXPECT_EQ(Lines(TempDir::Read("G.ISO")).at(1), "   1.00000   2.00000   0.28000");
}

TEST(IsopProgram, ErrorsEndWithTheirMessage) {
  const std::string line = std::to_string(ScenarioOptionsLine());
  const std::string at = " Err: G.INP line " + line + ": ";
  // The NALR that asked for the record, after what is wrong with it.
  const auto asked = [&](const char* n) {
    return std::string("; read for ISOP NALR=") + n + " at G.INP line " + line;
  };
  struct Case {
    std::string options;
    std::string alr;  // written as G.ALR when not empty
    std::string stop;
    std::string console_part;
  } cases[] = {
      {"ISOP; SCAL=1; <\n", "",
       " Err: G.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": ISOP takes VOC..., NOX..., CO, MAXT, PLOT, NALR, not \"SCAL\"",
       " Word read was SCAL\n Unrecognized command read in ISOP option\n"},
      {"ISOP; PLOT=O3,NO2< \n", "",
       " Err: G.INP line " + std::to_string(ScenarioOptionsLine()) +
           ": the ISOP PLOT names are separated by \",\" and end with \";\"; found \"<\"",
       " Character read was <\n Bad chr read while reading species in ISOP\n"},
      {"ISOP; PLOT=O3,NO2,NO,PAN,HNO3,H2O2,FORM,ALD2,OH,HO2; <\n", "",
       at + "ISOP PLOT names 9 species besides O3: the grid records at most 9 species, O3 and 8 "
            "PLOT names besides it",
       "\n- increase maxisospecie\n"},
      {"ISOP; PLOT=O3,ABCD; <\n", "", "", "ABCD"},
      {"ISOP; NALR=3; <\n", "",
       at + "the already-done file \"G.ALR\" of ISOP NALR=3 cannot be opened: No such file or "
            "directory",
       " ERROR: Creating FileG.ALR\n Error in MAIN, ISOP option\n"},
      {"CALC; VOC=1.0; NOX=0.12; CO=1.5;<\nEMIS=2,[CO,0.1,0.1;<\n"
       "CALC; VOC=1.0; NOX=0.12; CO=1.5;<\nISOP; CO=1.6; <\n",
       "",
       " Err: G.INP line " + std::to_string(ScenarioOptionsLine() + 3) +
           ": ISOP CO=1.6 is not the CO level of the MASS emissions, 1.5 ppm",
       " ERR:  6-9 [CO] mismatch betw. ISOP & EMIS\n"},
      {"ISOP; NALR=3; <\n", "   \"x\"\n   1.00000   2.10000   0.14000\nO3    \n", "", ""},
      {"ISOP; NALR=1; <\n", "   \"x\"\n   1.00000   2.00000   0.15000\nO3    \n",
       " Err: G.ALR record 2, columns 21-30: the NOx scale 0.15 differs from ISOP NOX=0.14 by more "
       "than 0.2 percent" +
           asked("1"),
       "\n ERR:  ALR NOx scales not same as ISOP scales\n"},
      {"ISOP; NALR=1; <\n", "   \"x\"\n   1.00000   1.90000   0.14000\nO3    \n",
       " Err: G.ALR record 2, columns 11-20: the VOC scale 1.9 differs from ISOP VOC=2 by more "
       "than 0.2 percent" +
           asked("1"),
       "\n ERR:  ALR VOC scales not same as ISOP scales\n"},
      {"ISOP; PLOT=O3,NO2; NALR=1; <\n", "   \"x\"\n   2.00000   2.00000   0.14000\nNO2   O3    \n",
       " Err: G.ALR record 3, columns 1-4: species 1 is \"NO2\", where ISOP has \"O3\": O3 first, "
       "then the PLOT names in their order" +
           asked("1"),
       "\n ERR:  Order of ALR species not same as ISOP\n"},
      {"ISOP; NALR=2; <\n",
       "   \"x\"\n   1.00000   2.00000   0.14000\nO3    \n    0.0000E+00   0.0000E+00   "
       "0.6411E-01\n",
       " Err: G.ALR record 5: the file ends after 1 grid point, where 2 are asked for" + asked("2"),
       " ERR:  ALR file ended before record 5\n  File:G.ALR\n ERR:  ALR file too short\n"},
      {"ISOP; NALR=1; <\n",
       "   \"x\"\n   1.00000   2.00000   0.14000\nO3    \n    0.0000E+00   0.0000E+0x\n",
       " Err: G.ALR record 4, columns 15-27: \"0.0000E+0x\" is no number" + asked("1"),
       " ERR:  Unreadable number in ALR record 4\n  File:G.ALR\n ERR:  ALR file cannot be read\n"},
      // A record cut inside a field is never read as another number: 0.1538E-0 is not
      // 0.1538E+00, 0. is not 0.
      {"ISOP; NALR=2; <\n",
       "   \"x\"\n   1.00000   2.00000   0.14000\nO3    \n    0.0000E+00   0.0000E+00   "
       "0.6411E-01\n    0.0000E+00   0.1400E-01   0.1538E-0\n",
       " Err: G.ALR record 5, columns 28-40: the record ends at column 39, inside the field: it "
       "was "
       "cut there" +
           asked("2"),
       ""},
      {"ISOP; NALR=1; <\n",
       "   \"x\"\n   1.00000   2.00000   0.14000\nO3    \n    0.0000E+00   0.0000E+00   0.\n",
       " Err: G.ALR record 4, columns 28-40: the record ends at column 32, inside the field: it "
       "was "
       "cut there" +
           asked("1"),
       ""},
      {"ISOP; NALR=1; <\n",
       "   \"x\"\n   1.00000   2.00000   0.14000\nO3    \n    0.0000E+00   0.0000E+00   ****\n",
       " Err: G.ALR record 4, columns 28-40: the record ends at column 34, inside the field: it "
       "was "
       "cut there" +
           asked("1"),
       ""},
      {"ISOP; VOC=-2.0; <\n", "", "", "ISOP VOC"},
  };
  // The data file of an earlier grid, 124 records.
  std::string earlier;
  for (int k = 1; k <= 124; ++k) earlier += "record " + std::to_string(k) + " of an earlier grid\n";
  for (const Case& c : cases) {
    TempDir dir;
    WriteScenario("G", c.options);
    if (!c.alr.empty()) TempDir::Write("G.ALR", c.alr);
    TempDir::Write("G.ISO", earlier);
    ProgramResult r = Tavro("G");
    if (c.stop.empty() && c.console_part.empty()) {
      // The VOC scale of the file is 2.1 against 2.0: beyond the 0.2 percent allowed.
      EXPECT_EQ(LastLine(r.console),
                " Err: G.ALR record 2, columns 11-20: the VOC scale 2.1 differs from ISOP VOC=2 by "
                "more than 0.2 percent" +
                    asked("3"));
      continue;
    }
    EXPECT_EQ(r.status, 1) << c.options;
    if (!c.stop.empty()) {
      EXPECT_EQ(LastLine(r.console), c.stop) << c.options << r.console;
    }
    EXPECT_NE(r.console.find(c.console_part), std::string::npos) << c.options << r.console;
    // Refused before anything was written: the data file of the earlier grid is as it was.
    EXPECT_EQ(TempDir::Read("G.ISO"), earlier) << c.options << c.alr;
  }
}

}  // namespace
