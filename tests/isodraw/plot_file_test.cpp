// The reader of the plot-description file: what a well-formed file gives, and the message that
// names the file and the line for each way a file can be broken.

#include "isodraw/plot_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/program_stop.h"

namespace {

using namespace isodraw;

// A small file as the tracer writes it: two lines of O3, the line-end pair between them and
// before END.
const std::vector<std::string> goodlines = {
    "ISOPLOTDATA",                                                 // 1
    "   \"Basin day\"                                          ",  // 2
    "  3.00E+00  2.00E-01",                                        // 3
    "OPTIONS",                                                     // 4
    "XMAX= 2.00",                                                  // 5
    "YTIC=  7",                                                    // 6
    "SAVEPRNFILE",                                                 // 7
    "END_OPTIONS",                                                 // 8
    "BEGIN    O3  ",                                               // 9
    "PPB ",                                                        // 10
    "ISOPLETH   80",                                               // 11
    "   1.99847925       9.85599961E-03",                          // 12
    "   1.50000000       1.20000001E-02",                          // 13
    "   9.89999962       9.89999962    ",                          // 14
    "ISOPLETH .12",                                                // 15
    "  0.500000000      0.140000001    ",                          // 16
    "   9.89999962       9.89999962    ",                          // 17
    "END       O3  ",                                              // 18
    "DONE",                                                        // 19
};

// Puts end after each line, the last one included, so the text closes with a line end and an empty
// list gives an empty text. Passing "\r\n" turns the same lines into a DOS file.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& l : lines) text += l + end;
  return text;
}

PlotFile Parse(const std::string& text) {
  return ParsePlotFile(InputLinesOf("O3.PRN", text));
}

// Gives the text of the stop, or "no stop" where the file is read through, so that a broken file
// the reader accepts shows up as a mismatch in the caller. The status is checked here for each
// file that stops. The result is a string of its own because the exception object ends with its
// handler.
std::string StopText(const std::string& text) {
  try {
    Parse(text);
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.Status(), 1);
    return std::string(stop.StopText());
  }
  return "no stop";
}

TEST(PlotFileReader, ReadsHeaderOptionsAndLines) {
  PlotFile plot = Parse(Join(goodlines));
  EXPECT_EQ(plot.title, "Basin day");
  EXPECT_DOUBLE_EQ(plot.vocaxis, 3.0);
  EXPECT_DOUBLE_EQ(plot.noxaxis, 0.2);
  EXPECT_EQ(plot.options.xmax, 2.0);
  EXPECT_FALSE(plot.options.ymax.has_value());
  EXPECT_FALSE(plot.options.xtic.has_value());
  EXPECT_EQ(plot.options.ytic, 7);
  EXPECT_TRUE(plot.options.saveprnfile);
  EXPECT_TRUE(plot.notes.empty());
  ASSERT_EQ(plot.species.size(), 1u);
  const SpeciesPlot& o3 = plot.species[0];
  EXPECT_EQ(o3.name, "O3");
  EXPECT_EQ(o3.units, "PPB");
  ASSERT_EQ(o3.lines.size(), 2u);
  // The label stays the text of the record without the blanks before it: ".12" below is not turned
  // into 0.12.
  EXPECT_EQ(o3.lines[0].label, "80");
  EXPECT_EQ(o3.lines[0].lineno, 11u);
  // The line-end pairs are not points.
  ASSERT_EQ(o3.lines[0].points.size(), 2u);
  EXPECT_NEAR(o3.lines[0].points[0].voc, 1.99847925, 1e-9);
  EXPECT_NEAR(o3.lines[0].points[0].nox, 9.85599961e-3, 1e-12);
  EXPECT_EQ(o3.lines[1].label, ".12");
  ASSERT_EQ(o3.lines[1].points.size(), 1u);
  EXPECT_NEAR(o3.lines[1].points[0].nox, 0.14, 1e-7);
}

TEST(PlotFileReader, DosLineEndsAndSeveralSpecies) {
  std::vector<std::string> lines = goodlines;
  // end() - 1 is the DONE line, so the six new lines go between the END of O3 and DONE, where a
  // further species section is still read.
  lines.insert(lines.end() - 1, {"BEGIN    NO2 ", "PPM ", "ISOPLETH .05", "  0.2  0.01",
                                 "   9.89999962       9.89999962    ", "END       NO2 "});
  PlotFile plot = Parse(Join(lines, "\r\n"));
  ASSERT_EQ(plot.species.size(), 2u);
  EXPECT_EQ(plot.species[0].units, "PPB");
  EXPECT_EQ(plot.species[1].name, "NO2");
  EXPECT_EQ(plot.species[1].lines.at(0).points.size(), 1u);
}

TEST(PlotFileReader, OptionsThatCannotBeUsedAreNotedAndLeftOut) {
  std::vector<std::string> lines = goodlines;
  lines[4] = "XMAX=*****";
  lines[5] = "YTIC=  0";
  lines.insert(lines.begin() + 6, {"YMAX= 0.00", "XTIC=999"});
  PlotFile plot = Parse(Join(lines));
  EXPECT_FALSE(plot.options.xmax.has_value());
  EXPECT_FALSE(plot.options.ymax.has_value());
  EXPECT_FALSE(plot.options.ytic.has_value());
  // The 999 is brought down to 20, not left out as the other three options are, yet it gives a
  // note too; that makes the four notes.
  EXPECT_EQ(plot.options.xtic, 20);
  ASSERT_EQ(plot.notes.size(), 4u);
  EXPECT_EQ(plot.notes[0],
            "O3.PRN, line 5: XMAX did not fit its field; the axis maximum of the header is used");
}

// One way to break the file: edit changes a fresh copy of goodlines, line is where the stop must
// point in the edited file, counted from 1, and message is a piece of the text expected there. The
// field what serves the failure output alone.
struct Broken {
  const char* what;
  std::function<void(std::vector<std::string>&)> edit;
  int line;
  const char* message;
};

void Replace(std::vector<std::string>& l, int lineno, const std::string& text) {
  l.at(lineno - 1) = text;
}
void Erase(std::vector<std::string>& l, int lineno) {
  l.erase(l.begin() + (lineno - 1));
}

TEST(PlotFileReader, BrokenFilesNameTheFileAndTheLine) {
  const std::vector<Broken> cases = {
      {"empty file", [](auto& l) { l.clear(); }, 1, "the file ends where the first line"},
      {"missing header", [](auto& l) { Erase(l, 1); }, 1, "expected ISOPLOTDATA"},
      {"one axis maximum", [](auto& l) { Replace(l, 3, "  3.00E+00"); }, 3,
       "expected the two axis maxima"},
      {"axis maximum zero", [](auto& l) { Replace(l, 3, "  0.00E+00  2.00E-01"); }, 3,
       "must be above 0"},
      {"no OPTIONS", [](auto& l) { Erase(l, 4); }, 4, "expected OPTIONS"},
      {"unknown option", [](auto& l) { Replace(l, 6, "ZTIC=  3"); }, 6, "unknown option"},
      {"bad XMAX", [](auto& l) { Replace(l, 5, "XMAX= 2,0x"); }, 5, "XMAX needs a number"},
      {"no END_OPTIONS", [](auto& l) { l.resize(7); }, 8, "no END_OPTIONS"},
      {"bad number", [](auto& l) { Replace(l, 13, "   1.5000O000       1.20000001E-02"); }, 13,
       "bad number \"1.5000O000\""},
      {"one value", [](auto& l) { Replace(l, 13, "   1.50000000"); }, 13,
       "a point needs two numbers, VOC and NOx; found one"},
      {"three values", [](auto& l) { Replace(l, 13, "  1.5  0.012  0.3"); }, 13, "found 3"},
      // Off the page by more than any number the SVG can hold.
      {"point beyond any page", [](auto& l) { Replace(l, 13, "   1E308   0.012"); }, 13,
       "the point \"1E308   0.012\" lies too far outside the axes to be drawn (VOC to 2, NOx "
       "to 0.2)"},
      {"point against a tiny axis",
       [](auto& l) {
         Replace(l, 5, "XMAX=1E-300");
         Replace(l, 12, "   1E-301   0.012");
         Replace(l, 13, "   1E300   0.012");
       },
       13, "lies too far outside the axes to be drawn (VOC to 1e-300, NOx to 0.2)"},
      // A number gone wrong: more than a thousand axis maxima out, on either side.
      {"point beyond a thousand axes", [](auto& l) { Replace(l, 13, "   2000.01   0.012"); }, 13,
       "the point \"2000.01   0.012\" lies too far outside the axes to be drawn (VOC to 2, NOx "
       "to 0.2)"},
      {"point below a thousand axes", [](auto& l) { Replace(l, 13, "   1.5   -200.01"); }, 13,
       "lies too far outside the axes"},
      {"line too long", [](auto& l) { Replace(l, 13, std::string(70000, '1')); }, 13,
       "the line is longer than 65536 characters"},
      {"point before ISOPLETH", [](auto& l) { Erase(l, 11); }, 11,
       "a point before the first ISOPLETH record"},
      {"point after line end", [](auto& l) { Erase(l, 15); }, 15,
       "a point after the end of a line"},
      {"units line missing", [](auto& l) { Erase(l, 10); }, 10, "expected the units line"},
      {"missing END, DONE follows", [](auto& l) { Erase(l, 18); }, 18,
       "DONE inside species O3, whose END is missing"},
      {"missing END, file ends", [](auto& l) { l.resize(17); }, 18, "no END line"},
      {"END of another species", [](auto& l) { Replace(l, 18, "END       NO2 "); }, 18,
       "END of NO2 closes species O3"},
      {"missing DONE", [](auto& l) { l.resize(18); }, 19, "the file ends before DONE"},
      {"text after END", [](auto& l) { Replace(l, 19, "FINISHED"); }, 19,
       "expected BEGIN of a species or DONE"},
      {"window of half an hour", [](auto& l) { l.push_back("WINDOW=0.5"); }, 20,
       "WINDOW needs the averaging window, a whole number of hours from 1 to 24; found "
       "\"0.5\""},
      {"window beyond a day", [](auto& l) { l.push_back("WINDOW= 25"); }, 20, "found \"25\""},
      {"window without hours", [](auto& l) { l.push_back("WINDOW="); }, 20, "found \"\""},
      {"window twice",
       [](auto& l) {
         // goodlines has 19 lines, so these two become 20 and 21. The second is refused even
         // though it gives the same hours, and the stop points at it while naming the first.
         l.push_back("WINDOW=  8");
         l.push_back("WINDOW=  8");
       },
       21, "WINDOW is given twice (first on line 20)"},
  };
  for (const Broken& c : cases) {
    std::vector<std::string> lines = goodlines;
    c.edit(lines);
    std::string stop = StopText(Join(lines));
    std::string where = "isodraw: O3.PRN, line " + std::to_string(c.line) + ": ";
    // With a start of 0, rfind can match only at the beginning of the text, so the result is 0
    // exactly when the stop opens with the program, file and line. The piece checked next may
    // stand further on.
    EXPECT_EQ(stop.rfind(where, 0), 0u) << c.what << ": " << stop;
    EXPECT_NE(stop.find(c.message), std::string::npos) << c.what << ": " << stop;
  }
}

// The window follows DONE, where a reader of the plots alone stops; without it the peaks are
// 1-hour peaks, and what else follows DONE is no concern of the drawing.
TEST(PlotFileReader, TheWindowAfterDone) {
  // The field line is the number of the line WINDOW stands on, or 0 when there is none. It tells
  // the first case from the last, as both give 1 hour. In the third case the blank line is 20 and
  // WINDOW is 21, and the blanks around its name and value do no harm.
  struct Case {
    std::vector<std::string> after;
    int window;
    std::size_t line;
  } cases[] = {
      {{}, 1, 0},
      {{"WINDOW=  8"}, 8, 20},
      {{"", "  WINDOW = 3 ", "a note of someone's own"}, 3, 21},
      {{"WINDOW=  1"}, 1, 20},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = goodlines;
    lines.insert(lines.end(), c.after.begin(), c.after.end());
    const PlotFile plot = Parse(Join(lines));
    EXPECT_EQ(plot.window, c.window) << Join(c.after);
    EXPECT_EQ(plot.windowline, c.line) << Join(c.after);
    EXPECT_EQ(plot.species.size(), 1u);
  }
}

// Points outside the axes are kept up to a thousand axis maxima out; a file has at most as many
// species sections as ganto can write.
TEST(PlotFileReader, PointsOutsideTheAxesAndTheNumberOfSpecies) {
  std::vector<std::string> lines = goodlines;
  // The limit is a thousand times the maximum in use, which for VOC is the XMAX of 2.00 and not
  // the header's 3.0: 2000 for VOC and 200 for NOx. These values lie exactly on it and are kept,
  // while 2000.01 and -200.01 among the broken files stop.
  Replace(lines, 12, "   2000   -200");
  Replace(lines, 13, "   -2000   200");
  const PlotFile plot = Parse(Join(lines));
  ASSERT_EQ(plot.species.at(0).lines.at(0).points.size(), 2u);
  EXPECT_EQ(plot.species[0].lines[0].points[0].voc, 2000.0);
  EXPECT_EQ(plot.species[0].lines[0].points[1].nox, 200.0);

  std::string sections;
  for (int k = 0; k < 500; ++k) sections += "BEGIN    O3  \nPPB \nEND       O3  \n";
  const std::string head = Join({goodlines.begin(), goodlines.begin() + 8});
  EXPECT_EQ(Parse(head + sections + "DONE\n").species.size(), 500u);
  EXPECT_EQ(StopText(head + sections + "BEGIN    NO2 \nPPB \nEND       NO2 \nDONE\n"),
            "isodraw: O3.PRN, line 1509: more than 500 species sections; ganto writes one for each "
            "plot request (at most 50) and each species of its name in the grid (at most 10)");
}

// 9.89999962 is 9.9 in single precision, written with nine digits. The comparison has to allow for
// that rounding but not for 9.89, and both numbers must match: a point with VOC 9.9 and another
// NOx stays a point.
TEST(PlotFileReader, LineEndMarkerIsTheSinglePrecisionPair) {
  EXPECT_TRUE(IsLineEndMarker(9.89999962, 9.89999962));
  EXPECT_TRUE(IsLineEndMarker(9.9, 9.9));
  EXPECT_FALSE(IsLineEndMarker(9.9, 0.099));
  EXPECT_FALSE(IsLineEndMarker(9.89, 9.9));
}

}  // namespace
