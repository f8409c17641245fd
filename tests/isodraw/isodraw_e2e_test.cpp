// Runs the built isodraw on the design-day fixture and on broken files, and checks what a user
// sees: the console, the pictures left behind and the exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "isodraw/xml_check.h"
#include "support/iso_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Result = ProgramResult;

Result RunIsodraw(const std::string& args) {
  return RunProgram(KESTO_ISODRAW_BIN, args);
}

std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/tests/isodraw/data/" + name);
}

// Call it after the test's TempDir exists, as each test here does. The two files have different
// base names, so "O3 RUN" shows that the first word is completed with .PRN and the second with
// .ISO.
void DesignDay() {
  TempDir::Write("O3.PRN", Fixture("design_day.prn"));
  TempDir::Write("RUN.ISO", Fixture("design_day.iso"));
}

TEST(IsodrawProgram, DrawsTheDesignDayWithItsRidge) {
  TempDir dir;
  DesignDay();
  Result r = RunIsodraw("O3 RUN");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths, ridge and equal-cut lines)\n");
  std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_NE(svg.find("Design day 1 July: peak ozone over the VOC/NOx grid"), std::string::npos);
  EXPECT_NE(svg.find("VOC-limited"), std::string::npos);
  EXPECT_FALSE(TempDir::Exists("O3-O3.svg.tmp"));
  if (HaveXmllint()) {
    EXPECT_TRUE(XmllintAccepts("O3-O3.svg"));
  }

  // Typed with their extensions, in a folder: the picture goes next to the plot file.
  TempDir::Write("runs/O3.PRN", Fixture("design_day.prn"));
  r = RunIsodraw("runs/O3.PRN RUN.ISO");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(TempDir::Read("runs/O3-O3.svg"), svg);
}

// The turns of the texts of a picture, in degrees, with the text each turns.
std::vector<std::pair<double, std::string>> TextTurns(const std::string& svg) {
  std::vector<std::pair<double, std::string>> turns;
  const std::string rotate = "transform=\"rotate(";
  for (std::size_t at = svg.find(rotate); at != std::string::npos; at = svg.find(rotate, at + 1)) {
    const double degrees = std::strtod(svg.c_str() + at + rotate.size(), nullptr);
    const std::size_t open = svg.find('>', at);
    const std::size_t close = svg.find('<', open);
    turns.emplace_back(degrees, svg.substr(open + 1, close - open - 1));
  }
  return turns;
}

// The example's diagrams: no text is turned past the vertical, so none reads upside down; the
// NO2 diagram's steep "80" reads upwards along its line, as its neighbours do.
TEST(IsodrawProgram, NoTextOfTheExampleReadsUpsideDown) {
  TempDir dir;
  TempDir::Write("EX.PRN", Fixture("example.prn"));
  TempDir::Write("EX.ISO", Fixture("example.iso"));
  Result r = RunIsodraw("EX EX");
  ASSERT_EQ(r.status, 0) << r.console;
  bool steep = false;
  for (const char* picture : {"EX-O3.svg", "EX-NO2.svg"}) {
    const auto turns = TextTurns(TempDir::Read(picture));
    EXPECT_GT(turns.size(), 3u) << picture;
    for (const auto& [degrees, text] : turns) {
      EXPECT_GE(degrees, -90.0) << picture << ": " << text;
      EXPECT_LE(degrees, 90.0) << picture << ": " << text;
      if (std::string(picture) == "EX-NO2.svg" && text == "80" && std::fabs(degrees) > 60.0)
        steep = true;
    }
  }
  EXPECT_TRUE(steep) << "the NO2 diagram no longer has a steep label of 80";
}

// Under a file-size limit smaller than the picture, the write fails with its reason and the
// earlier picture stays as it was; the signal of the limit does not end the program unheard.
TEST(IsodrawProgram, AFileSizeLimitLeavesTheEarlierPicture) {
  TempDir dir;
  DesignDay();
  TempDir::Write("O3-O3.svg", "earlier picture\n");
  Result r = RunProgram("sh -c '(ulimit -f 4; exec \"$0\" \"$@\"); echo $? > status.txt'",
                        std::string(KESTO_ISODRAW_BIN) + " O3 RUN");
  EXPECT_EQ(TempDir::Read("status.txt"), "1\n") << r.console;
  EXPECT_NE(
      r.console.find("cannot write O3-O3.svg.tmp: File too large; O3-O3.svg is left as it was"),
      std::string::npos)
      << r.console;
  EXPECT_EQ(TempDir::Read("O3-O3.svg"), "earlier picture\n");
  EXPECT_FALSE(std::filesystem::exists("O3-O3.svg.tmp"));
}

TEST(IsodrawProgram, WithoutTheGridOrItsSpeciesThereIsNoRidge) {
  TempDir dir;
  DesignDay();
  Result r = RunIsodraw("O3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths)\n");
  EXPECT_EQ(TempDir::Read("O3-O3.svg").find("ridge-line"), std::string::npos);
  std::string grid = Fixture("design_day.iso");
  grid.replace(grid.find("\nO3  "), 5, "\nPAN ");
  TempDir::Write("PAN.ISO", grid);
  r = RunIsodraw("O3 PAN");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "Wrote O3-O3.svg (O3: 10 isopleths; no regime lines: O3 is not in PAN.ISO)\n");
}

TEST(IsodrawProgram, CommandLine) {
  TempDir dir;
  Result none = RunIsodraw("");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.console,
            "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]] [--drav DRAVNAME [--future "
            "FUTURENAME]]\n"
            "       isodraw --series SERIESNAME [SERIESNAME ...]\n");
  for (const char* args :
       {"A B C", "--drav", "A --drav", "A --drav D --drav D", "A --drav=", "--drav D", "A -x",
        "A --drav D --future", "A --drav D --future=", "A --future F --drav D --future F"}) {
    Result r = RunIsodraw(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.console, none.console) << args;
  }
}

TEST(IsodrawProgram, MissingAndBrokenFilesStopWithStatusOneAndNoPicture) {
  TempDir dir;
  DesignDay();
  // An earlier picture stays as it was when a run fails.
  TempDir::Write("O3-O3.svg", "earlier");
  struct Case {
    const char* args;
    const char* console;
  };
  std::string prn = Fixture("design_day.prn");
  std::string broken = prn;
  broken.replace(broken.find("   1.95940590"), 13, "   1.95940590x");
  TempDir::Write("BAD.PRN", broken);
  TempDir::Write("CUT.PRN", prn.substr(0, prn.rfind("DONE")));
  std::string far = prn;
  far.replace(far.find("   1.95940590"), 13, "   1E308");
  TempDir::Write("FAR.PRN", far);
  // Axes so short that the grid's ridge line lies beyond any page.
  TempDir::Write("TINY.PRN",
                 "ISOPLOTDATA\n   \"t\"\n  1.00E-300  1.00E-300\nOPTIONS\nXMAX=1E-300\n"
                 "YMAX=1E-300\nEND_OPTIONS\n"
                 "BEGIN    O3  \nPPB \nEND       O3  \nDONE\n");
  std::string iso = Fixture("design_day.iso");
  std::size_t fifteen = 0;
  for (int i = 0; i < 15; ++i) fifteen = iso.find('\n', fifteen) + 1;
  TempDir::Write("CUT.ISO", iso.substr(0, fifteen));  // the title, scales, names, 12 points
  const Case cases[] = {
      {"NONE", "isodraw: cannot open NONE.PRN: No such file or directory\n"},
      {"O3 NONE", "isodraw: cannot open NONE.ISO: No such file or directory\n"},
      {"BAD",
       "isodraw: BAD.PRN, line 14: bad number \"1.95940590x\" in \"1.95940590x       "
       "9.89099964E-03\"\n"},
      {"CUT", "isodraw: CUT.PRN, line 713: the file ends before DONE\n"},
      {"O3 CUT", "isodraw: CUT.ISO, line 16: the file ends after 12 of the 121 grid points\n"},
      {"FAR",
       "isodraw: FAR.PRN, line 14: the point \"1E308       9.89099964E-03\" lies too far "
       "outside the axes to be drawn (VOC to 2, NOx to 0.14)\n"},
      {"TINY RUN",
       "isodraw: RUN.ISO, line 2: the grid's scales put its regime lines too far outside the "
       "axes of the plot file to be drawn\n"},
  };
  for (const Case& c : cases) {
    Result r = RunIsodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, c.console) << c.args;
  }
  EXPECT_EQ(TempDir::Read("O3-O3.svg"), "earlier");
  for (const char* name :
       {"BAD-O3.svg", "CUT-O3.svg", "FAR-O3.svg", "TINY-O3.svg", "O3-O3.svg.tmp"})
    EXPECT_FALSE(TempDir::Exists(name)) << name;
}

const std::string summary =
    "table,quantity,value,unit\n"
    "summary,design_o3,0.2,ppm\n"
    "summary,target,0.12,ppm\n"
    "summary,window,1,hours\n"
    "summary,base_voc,1.2,ppmC\n"
    "summary,base_nox,0.1,ppm\n"
    "summary,base_ratio,12,ppmC/ppm\n"
    "summary,future_nox,0.08,ppm\n"
    "summary,future_co,1.5,ppm\n"
    "summary,future_voc,0.7,ppmC\n"
    "summary,requirement,41.7,percent\n"
    "summary,regime,VOC-limited,\n"
    "simulations,voc,nox,o3\n"
    "simulations,1.2,0.1,0.2\n";

// The control estimate on the ozone diagram, its name before, between or after the others; on
// the other species' diagrams neither it nor the ridge, whose regimes are ozone's.
TEST(IsodrawProgram, DrawsTheControlPathOnTheOzoneDiagram) {
  TempDir dir;
  DesignDay();
  TempDir::Write("DAY-drav.csv", summary);
  std::string two = Fixture("design_day.prn");
  std::string no2 = two.substr(two.find("BEGIN"), two.find("DONE") - two.find("BEGIN"));
  for (const char* from : {"BEGIN    O3", "END       O3"})
    no2.replace(no2.find(from) + 9, 3, "NO2");
  two.insert(two.find("DONE"), no2);
  TempDir::Write("TWO.PRN", two);
  std::string iso = Fixture("design_day.iso");
  TempDir::Write("RUN.ISO", iso);
  for (const char* args :
       {"TWO RUN --drav DAY", "--drav DAY TWO RUN", "TWO --drav=DAY-drav.csv RUN"}) {
    std::filesystem::remove("TWO-O3.svg");
    Result r = RunIsodraw(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.console,
              "Wrote TWO-O3.svg (O3: 10 isopleths, ridge and equal-cut lines, control path)\n"
              "Wrote TWO-NO2.svg (NO2: 10 isopleths; no regime lines: the regimes are ozone's)\n")
        << args;
    std::string svg = TempDir::Read("TWO-O3.svg");
    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_NE(svg.find("VOC control requirement 41.7 % for a target of 120 ppb (1-hour)"),
              std::string::npos);
    EXPECT_NE(svg.find(">design 200 ppb</text>"), std::string::npos);
  }
  std::string other = TempDir::Read("TWO-NO2.svg");
  EXPECT_EQ(other.find("control-path"), std::string::npos);
  EXPECT_EQ(other.find("ridge-line"), std::string::npos);
  EXPECT_EQ(other.find("VOC-limited"), std::string::npos);

  // Without the grid the path is drawn all the same; a plot file without ozone says so.
  Result r = RunIsodraw("O3 --drav DAY");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "Wrote O3-O3.svg (O3: 10 isopleths, control path)\n");
  TempDir::Write("NOOZ.PRN", two.substr(0, two.find("BEGIN")) + no2 + "DONE\n");
  r = RunIsodraw("NOOZ --drav DAY");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "Wrote NOOZ-NO2.svg (NO2: 10 isopleths)\n"
            "isodraw: DAY-drav.csv is not drawn: the control path goes on the ozone diagram, and "
            "NOOZ.PRN has no O3\n");
}

TEST(IsodrawProgram, PointsOfTheEstimateOutsideTheAxesAreSaidNotDrawn) {
  TempDir dir;
  DesignDay();
  std::string far = summary;
  far.replace(far.find("future_voc,0.7"), 14, "future_voc,2.7");
  TempDir::Write("FAR-drav.csv", far);
  Result r = RunIsodraw("O3 RUN --drav FAR");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "isodraw: FAR-drav.csv: the future point (VOC 2.7 ppmC, NOx 0.08 ppm) lies outside the "
            "axes (VOC to 2 ppmC, NOx to 0.14 ppm); it is not drawn, nor the arrow to it\n"
            "Wrote O3-O3.svg (O3: 10 isopleths, ridge and equal-cut lines, control path)\n");
  std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_EQ(svg.find("future year"), std::string::npos);
  EXPECT_EQ(svg.find("fill=\"#fff\" stroke-width=\"1.6\"/>"), std::string::npos);  // no mark
}

// A future year's plot file of the fixture's axes: the O3 isopleths at these levels, each one
// line of the given points.
std::string FuturePlot(const std::string& header,
                       const std::vector<std::pair<std::string, std::string>>& levels,
                       const std::string& species = "O3  ") {
  std::string prn = "ISOPLOTDATA\n   \"Future year\"\n" + header +
                    "\nOPTIONS\nXMAX= 2.00\nYMAX= 0.14\nEND_OPTIONS\nBEGIN    " + species +
                    "\nPPB \n";
  for (const auto& [level, points] : levels)
    prn += "ISOPLETH " + level + "\n" + points + " 9.9 9.9\n";
  return prn + "END       " + species + "\nDONE\n";
}

// The future year's isopleth at the estimate's target goes on the ozone diagram with a key of
// the years; its other levels and species are said not to be drawn, and the base year's
// isopleth at the target is drawn heavier.
TEST(IsodrawProgram, TheFutureYearsTargetLineOnTheOzoneDiagram) {
  TempDir dir;
  DesignDay();
  TempDir::Write("DAY-drav.csv", summary);
  const std::string line = " 2.0 0.02\n 1.0 0.03\n 0.7 0.08\n 0.6 0.14\n";
  std::string future = FuturePlot("  3.00E+00  2.00E-01", {{" 100", line}, {" 120", line}});
  future.insert(future.find("DONE"),
                "BEGIN    PAN \nPPB \nISOPLETH  1.0\n" + line + " 9.9 9.9\nEND       PAN \n");
  TempDir::Write("FUT.PRN", future);
  Result r = RunIsodraw("O3 RUN --drav DAY --future FUT.PRN");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console,
            "isodraw: FUT.PRN: only the O3 isopleth at the target is drawn, not its other levels "
            "(100)\n"
            "isodraw: FUT.PRN: only O3 is drawn from it; PAN is not\n"
            "Wrote O3-O3.svg (O3: 10 isopleths, ridge and equal-cut lines, control path, future "
            "year's target "
            "line)\n");
  const std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_EQ(XmlProblem(svg), "");
  const std::size_t group = svg.find("<g id=\"future-line\"");
  ASSERT_NE(group, std::string::npos);
  const std::string drawn = svg.substr(group, svg.find("</g>", group) - group);
  // One line, as its black edges and white core.
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 3) << drawn;
  for (const char* text : {">base-year isopleths</text>", ">base-year target 120 ppb</text>",
                           ">future-year target 120 ppb</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;

  // Without --future there is no key, but the target isopleth is drawn heavier all the same.
  r = RunIsodraw("O3 RUN --drav DAY");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string plain = TempDir::Read("O3-O3.svg");
  EXPECT_EQ(plain.find("future-line"), std::string::npos);
  EXPECT_EQ(plain.find("id=\"key\""), std::string::npos);
  EXPECT_NE(plain.find("stroke-width=\"2.8\""), std::string::npos);
}

// A future year's file that cannot give the target line stops before any picture, naming the
// files and what differs.
TEST(IsodrawProgram, AFutureYearsFileThatDoesNotFitIsRefused) {
  TempDir dir;
  DesignDay();
  TempDir::Write("DAY-drav.csv", summary);
  const std::string line = " 2.0 0.02\n 1.0 0.03\n 0.7 0.08\n";
  const std::string header = "  3.00E+00  2.00E-01";
  TempDir::Write("SCALE.PRN", FuturePlot("  2.00E+00  2.00E-01", {{" 120", line}}));
  std::string xmax = FuturePlot(header, {{" 120", line}});
  xmax.replace(xmax.find("XMAX= 2.00"), 10, "XMAX= 1.50");
  TempDir::Write("XMAX.PRN", xmax);
  TempDir::Write("NOOZ.PRN", FuturePlot(header, {{" 120", line}}, "NO2 "));
  TempDir::Write("LEVEL.PRN", FuturePlot(header, {{" 100", line}, {" 140", line}}));
  TempDir::Write("WIDE.PRN", FuturePlot(header, {{" 120", " 2.5 0.02\n 1.0 0.03\n"}}));
  struct Case {
    const char* args;
    const char* console;
  } cases[] = {
      {"O3 RUN --future SCALE",
       "isodraw: --future SCALE needs --drav: the future year's line is the O3 isopleth at the "
       "control estimate's target"},
      {"O3 RUN --drav DAY --future SCALE",
       "isodraw: SCALE.PRN and O3.PRN have axes of other scales (SCALE.PRN: VOC to 2 ppmC, NOx to "
       "0.2 ppm; O3.PRN: VOC to 3 ppmC, NOx to 0.2 ppm): the future year's grid must be simulated "
       "over the base year's VOC and NOx and traced with the same XMAX and YMAX"},
      {"O3 RUN --drav DAY --future XMAX",
       "isodraw: XMAX.PRN and O3.PRN have other axis maxima (XMAX.PRN: XMAX 1.5, YMAX 0.14; "
       "O3.PRN: XMAX 2, YMAX 0.14): the future year's grid must be simulated over the base "
       "year's VOC and NOx and traced with the same XMAX and YMAX"},
      {"O3 RUN --drav DAY --future NOOZ",
       "isodraw: NOOZ.PRN has no O3: the future year's target line is an ozone isopleth; trace "
       "the future year's grid with PLOT=O3 PPB"},
      {"O3 RUN --drav DAY --future LEVEL",
       "isodraw: LEVEL.PRN has no O3 isopleth at the target of 0.12 ppm of DAY-drav.csv (its O3 "
       "levels: 100 PPB, 140 PPB); trace the future year's grid at the target, PLOT=O3 PPB 120;"},
      {"O3 RUN --drav DAY --future WIDE",
       "isodraw: WIDE.PRN: the future year's target line reaches beyond the scales of RUN.ISO "
       "(VOC 2 ppmC, NOx 0.14 ppm): the future year's grid must be simulated over the base "
       "year's VOC and NOx"},
      {"O3 RUN --drav DAY --future NONE",
       "isodraw: cannot open NONE.PRN: No such file or directory"},
  };
  for (const Case& c : cases) {
    Result r = RunIsodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, std::string(c.console) + "\n") << c.args;
    EXPECT_FALSE(TempDir::Exists("O3-O3.svg")) << c.args;
  }
}

TEST(IsodrawProgram, AMissingOrBrokenEstimateStopsWithNoPicture) {
  TempDir dir;
  DesignDay();
  std::string broken = summary;
  broken.replace(broken.find("0.1,ppm"), 7, "0.1,ppb");
  TempDir::Write("BAD-drav.csv", broken);
  struct Case {
    const char* args;
    const char* console;
  } cases[] = {
      {"O3 RUN --drav NONE", "isodraw: cannot open NONE-drav.csv: No such file or directory\n"},
      {"O3 RUN --drav BAD",
       "isodraw: BAD-drav.csv, line 6: field 4 (unit): base_nox must be in ppm; found \"ppb\"\n"},
  };
  for (const Case& c : cases) {
    Result r = RunIsodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, c.console) << c.args;
    EXPECT_FALSE(TempDir::Exists("O3-O3.svg")) << c.args;
  }
}

// A folder or a device in place of any of the three files is refused as a missing file is, with
// the system's reason, and nothing is read from it.
TEST(IsodrawProgram, AFolderOrADeviceInPlaceOfAFileIsRefusedAsAMissingOneIs) {
  TempDir dir;
  DesignDay();
  TempDir::Write("DAY-drav.csv", summary);
  std::filesystem::create_directory("DIR.PRN");
  std::filesystem::create_directory("DIR.ISO");
  std::filesystem::create_directory("DIR-drav.csv");
  for (const char* name : {"ZERO.PRN", "ZERO.ISO", "ZERO-drav.csv"})
    std::filesystem::create_symlink("/dev/zero", name);
  ASSERT_EQ(mkfifo("PIPE.PRN", 0600), 0);
  const std::string folder = ": Is a directory\n";
  const std::string device = ": not a file but a device, a pipe or a socket\n";
  struct Case {
    const char* args;
    std::string console;
  };
  const Case cases[] = {
      {"DIR", "isodraw: cannot open DIR.PRN" + folder},
      {"O3 DIR", "isodraw: cannot open DIR.ISO" + folder},
      {"O3 RUN --drav DIR", "isodraw: cannot open DIR-drav.csv" + folder},
      {"ZERO", "isodraw: cannot open ZERO.PRN" + device},
      {"O3 ZERO", "isodraw: cannot open ZERO.ISO" + device},
      {"O3 RUN --drav ZERO", "isodraw: cannot open ZERO-drav.csv" + device},
      {"PIPE", "isodraw: cannot open PIPE.PRN" + device},
  };
  for (const Case& c : cases) {
    const Result r = RunIsodraw(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.console, c.console) << c.args;
  }
  EXPECT_FALSE(TempDir::Exists("O3-O3.svg"));
}

// A byte-order mark at the start of any of the files, as an editor or a spreadsheet may save
// one, is passed over, and the screen says so.
TEST(IsodrawProgram, AByteOrderMarkIsPassedOverAndSaid) {
  TempDir dir;
  const std::string mark = "\xEF\xBB\xBF";
  TempDir::Write("O3.PRN", mark + Fixture("design_day.prn"));
  TempDir::Write("RUN.ISO", mark + Fixture("design_day.iso"));
  TempDir::Write("DAY-drav.csv", mark + summary);
  const Result r = RunIsodraw("O3 RUN --drav DAY");
  EXPECT_EQ(r.status, 0);
  const std::string passed =
      ", line 1: the file begins with a byte-order mark (the bytes EF BB BF that some editors "
      "write); it is passed over\n";
  EXPECT_EQ(r.console,
            "isodraw: O3.PRN" + passed + "isodraw: RUN.ISO" + passed + "isodraw: DAY-drav.csv" +
                passed +
                "Wrote O3-O3.svg (O3: 10 isopleths, ridge and equal-cut lines, control path)\n");
}

// With the grid the axes end at its scales: 2.0 and 0.30 for the 3.00 and 0.40 of the header.
TEST(IsodrawProgram, TheGridEndsTheAxes) {
  TempDir dir;
  std::string prn = Fixture("design_day.prn");
  prn.replace(prn.find("  3.00E+00  2.00E-01"), 20, "  3.00E+00  4.00E-01");
  // With both options gone the header's 3.00 and 0.40 would set the axes if the grid did not.
  prn.erase(prn.find("XMAX= 2.00\n"), 11);
  prn.erase(prn.find("YMAX= 0.14\n"), 11);
  TempDir::Write("O3.PRN", prn);
  std::string iso = Fixture("design_day.iso");
  TempDir::Write("RUN.ISO", iso);
  ASSERT_EQ(RunIsodraw("O3 RUN").status, 0);
  std::string svg = TempDir::Read("O3-O3.svg");
  EXPECT_NE(svg.find(">2.0</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">3.0</text>"), std::string::npos);
  EXPECT_NE(svg.find(">0.14</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">0.40</text>"), std::string::npos);
  // A grid of another run, whose scales would cut the isopleths off, leaves the file's axes.
  TempDir::Write("SMALL.ISO",
                 IsoText{"small",
                         1.0f,
                         0.14f,
                         {"O3"},
                         [](int, int iv, int ix) { return 0.01f * static_cast<float>(iv + ix); }}
                     .Text());
  // The fixture has isopleth points out at VOC 1.9594, beyond this grid's 1, so its scales are not
  // taken and the axes go back to the header's.
  Result r = RunIsodraw("O3 SMALL");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.substr(0, r.console.find('\n')),
            "isodraw: SMALL.ISO: the isopleths of O3 reach beyond the grid's scales (VOC 1 ppmC, "
            "NOx 0.14 ppm), so the grid is another run's; the axes are the plot file's");
  svg = TempDir::Read("O3-O3.svg");
  EXPECT_NE(svg.find(">3.00</text>"), std::string::npos);  // XTIC=4: steps of 0.75
}

// The plot files that once kept isodraw placing labels for minutes each end at once: in each a
// number gone wrong puts a point far beyond the axes, and the file is refused at its line.
TEST(IsodrawProgram, PlotFilesThatOnceCrawledAreRefusedAtTheirLine) {
  TempDir dir;
  const struct {
    int n;
    int line;
    const char* point;
  } cases[] = {{1, 17, "142108785 0.27531692"}, {2, 32, "3341321 0.25491974"},
               {3, 23, "171139506 0.25211456"}, {4, 23, "9031.1156 0.25211456"},
               {5, 14, "1.9040148 08442"},      {6, 33, "063884 0.18271883"}};
  for (const auto& c : cases) {
    const std::string name = "slow" + std::to_string(c.n);
    TempDir::Write(name + ".PRN", Fixture("label-search/" + name + ".prn"));
    const Result r = RunIsodraw(name);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.console.rfind("isodraw: " + name + ".PRN, line " + std::to_string(c.line) +
                                  ": the point \"" + c.point +
                                  "\" lies too far outside the axes to be drawn",
                              0),
              0u)
        << r.console;
    EXPECT_FALSE(TempDir::Exists(name + "-O3.svg")) << name;
  }
}

// A megabyte of short lines, far more than any grid gives: drawn with the labels the search
// has room for, and the screen says how many are left out.
TEST(IsodrawProgram, AMegabyteOfLinesIsDrawnWithTheLabelsThereIsRoomFor) {
  TempDir dir;
  std::string prn =
      "ISOPLOTDATA\n   \"t\"\n  3.00E+00  3.00E-01\nOPTIONS\nXMAX= 2.00\n"
      "YMAX= 0.28\nEND_OPTIONS\nBEGIN    O3  \nPPB \n";
  unsigned int random = 24;
  auto next = [&random](double scale) {
    random = random * 1103515245u + 12345u;
    return scale * static_cast<double>((random >> 8) % 100000u) / 100000.0;
  };
  int lines = 0;
  while (prn.size() < 1000000) {
    const double voc = next(2.0);
    const double nox = next(0.28);
    prn += "ISOPLETH 120\n " + std::to_string(voc) + " " + std::to_string(nox) + "\n " +
           std::to_string(voc + 0.01) + " " + std::to_string(nox + 0.001) + "\n 9.9 9.9\n";
    ++lines;
  }
  TempDir::Write("BIG.PRN", prn + "END       O3  \nDONE\n");
  const Result r = RunIsodraw("BIG");
  EXPECT_EQ(r.status, 0);
  const std::string left = "isodraw: BIG.PRN: ";
  ASSERT_EQ(r.console.rfind(left, 0), 0u) << r.console;
  const std::size_t count = std::stoul(r.console.substr(left.size()));
  EXPECT_GT(count, 0u);
  EXPECT_LT(count, static_cast<std::size_t>(lines));
  EXPECT_EQ(r.console.substr(r.console.find(':', left.size())),
            ": the file has too many lines to place all their labels in a second\nWrote BIG-O3.svg "
            "(O3: " +
                std::to_string(lines) + " isopleths)\n");
  EXPECT_EQ(XmlProblem(TempDir::Read("BIG-O3.svg")), "");
}

TEST(IsodrawProgram, AFileWithoutIsoplethsDrawsNothing) {
  TempDir dir;
  TempDir::Write("EMPTY.PRN",
                 "ISOPLOTDATA\n   \"t\"\n  3.00E+00  2.00E-01\nOPTIONS\nEND_OPTIONS\nDONE\n");
  Result r = RunIsodraw("EMPTY");
  // The file is complete but has no BEGIN, which counts as an empty result and not as an error.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "isodraw: EMPTY.PRN holds no isopleths; nothing to draw\n");
  EXPECT_FALSE(TempDir::Exists("EMPTY-.svg"));
}

}  // namespace
