// The reader of the isopleth data file: the grid order of its records, and the messages for
// files that are broken or cut short.

#include "isodraw/grid_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/program_stop.h"
#include "support/iso_text.h"

namespace {

using namespace isodraw;

// A value that tells its own grid position and species.
float Code(int s, int iv, int ix) {
  // Species sits in the thousands, iv in the tens and ix in the units, so a reader that swaps the
  // two indices gets another value: (1, 3, 7) gives 0.1037, (1, 7, 3) gives 0.1073.
  return static_cast<float>(s * 1000 + iv * 10 + ix) * 1e-4f;
}

std::string TwoSpecies() {
  return IsoText{"Grid run", 2.0f, 0.14f, {"O3", "PAN"}, Code}.Text();
}

IsoGrid Parse(const std::string& text) {
  return ParseGridFile(InputLinesOf("RUN.ISO", text));
}

// Gives back the text of the stop, or "no stop" when the parse succeeds, so a broken file that is
// accepted fails the comparison in the caller. An exception of another type passes through.
std::string StopText(const std::string& text) {
  try {
    Parse(text);
  } catch (const ProgramStop& stop) {
    return std::string(stop.StopText());
  }
  return "no stop";
}

TEST(GridFileReader, RecordsInGridOrderNoxFastest) {
  IsoGrid grid = Parse(TwoSpecies());
  EXPECT_EQ(UnquotedTitle(grid.title.View()), "Grid run");
  EXPECT_FLOAT_EQ(grid.vocscale, 2.0f);
  EXPECT_FLOAT_EQ(grid.noxscale, 0.14f);
  ASSERT_EQ(grid.nspec, 2);
  // Blanks on either side of the name don't count; species are numbered from 1, and 0 means not
  // found.
  EXPECT_EQ(FindGridSpecies(grid, "PAN "), 2);
  EXPECT_EQ(FindGridSpecies(grid, " O3"), 1);
  EXPECT_EQ(FindGridSpecies(grid, "NO2"), 0);
  // Both ends of the grid, and two points whose indices differ, so that a swap of VOC and NOx
  // shows.
  for (auto [s, iv, ix] : {std::array{1, 1, 1}, {1, 3, 7}, {2, 7, 3}, {2, 11, 11}}) {
    // The tolerance is relative: at 0.2121 it is about 0.00002, well below the 0.0001 between
    // neighbours in ix, so a shift by one record fails.
    EXPECT_NEAR(grid.peak[s][iv][ix], Code(s, iv, ix), 1e-4f * Code(s, iv, ix))
        << s << " " << iv << " " << ix;
  }
}

TEST(GridFileReader, BrokenFilesNameTheFileAndTheLine) {
  const std::string good = TwoSpecies();
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"", "RUN.ISO, line 1: the file ends before its title, scales and species names"},
      {EditedRecord(good, 2, "   0.00000   2.00000   0.14000"),
       "RUN.ISO, line 2: the species count must be 1 to 10"},
      {EditedRecord(good, 2, "   1.00000   2.0x000   0.14000"),
       "RUN.ISO, line 2: bad number \"2.0x000\" for the VOC scale (columns 11-20)"},
      {EditedRecord(good, 2, "   1.00000   2.00000   0.14000   8.50000"),
       "RUN.ISO, line 2: the averaging window (columns 31-40) must be a whole number of hours "
       "from 1 to 24"},
      {EditedRecord(good, 2, "   1.00000   2.00000   0.14000   eight"),
       "RUN.ISO, line 2: bad number \"eight\" for the averaging window (columns 31-40)"},
      {EditedRecord(good, 3, "O3"),
       "RUN.ISO, line 3: the name of species 2 is missing (columns 7-10)"},
      // Grid point 57 is the last record kept: the run stopped there.
      {EditedRecord(good, 60, nullptr),
       "RUN.ISO, line 61: the file ends after 57 of the 121 grid points"},
      {EditedRecord(good, 10, "    0.0000E+00   0.8400E-01   0.1000E+00   0.2.00E+00"),
       "RUN.ISO, line 10: bad number \"0.2.00E+00\" for the peak of PAN (columns 41-53)"},
      {EditedRecord(good, 10, "    0.0000E+00   0.8400E-01   0.1000E+00"),
       "RUN.ISO, line 10: the peak of PAN is missing (columns 41-53)"},
      // Two records swapped: point 8 holds the NOx of point 9.
      {EditedRecord(good, 11, "    0.0000E+00   0.1120E+00   0.1000E+00   0.2000E+00"),
       "RUN.ISO, line 11: grid point 8 should be at VOC 0, NOx 0.098 but the record holds 0, "
       "0.112"},
  };
  for (const Case& c : cases) {
    std::string stop = StopText(c.text);
    // The table leaves out the program's name, which goes in front here; the whole text must
    // match.
    EXPECT_EQ(stop, std::string("isodraw: ") + c.expected);
  }
}

}  // namespace
