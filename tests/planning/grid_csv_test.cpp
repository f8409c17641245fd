// The levels of the grid CSV as the decimals the option means, though the float a level is made
// of carries the rounding of its two multiplications (0.2 x 0.1 gives 0.020000001).

#include "planning/grid_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "isofile/iso_layout.h"

namespace {

TEST(GridCsvLevels, AreTheDecimalsOfTheirScale) {
  struct Case {
    float scale;
    std::int32_t index;  // 1: level 0
    const char* text;
  };
  const Case cases[] = {
      {0.2f, 1, "0"},          {0.2f, 2, "0.02"},       {0.2f, 4, "0.06"},
      {0.2f, 8, "0.14"},       {0.28f, 2, "0.028"},     {0.28f, 11, "0.28"},
      {0.14f, 4, "0.042"},     {2.0f, 9, "1.6"},        {1.5f, 4, "0.45"},
      {20.0f, 11, "20"},       {1.2345f, 8, "0.86415"}, {9.9999f, 10, "8.99991"},
      {0.0005f, 4, "0.00015"},
  };
  for (const Case& c : cases) {
    std::array<char, 32> buffer{};
    EXPECT_EQ(std::string(GridLevelText(GridLevel(c.index, c.scale), buffer)), c.text)
        << "scale " << c.scale << " index " << c.index;
  }
}

// The peaks keep every digit of their float.
TEST(GridCsvLevels, PeaksStayUnrounded) {
  GridPointResult point;
  point.voc = GridLevel(2, 0.2f);
  point.nox = GridLevel(3, 0.14f);
  point.npeaks = 2;
  point.peaks[1] = 0.06430837f;
  point.peaks[2] = 0.00055351964f;
  std::string text;
  TextOut out(&text);
  WriteGridRow(out, point);
  EXPECT_EQ(text, "0.02,0.028,0.06430837,0.00055351964\n");
}

}  // namespace
