/*
 * Checks CSV file names and rows, writing each row to a string through TextOut, closing it with
 * End and comparing the result.
 */
#include "common/csv_out.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

TEST(CsvOut, FileNamesNumberTheSecondTableOfAKind) {
  EXPECT_EQ(CsvFileName("runs/la", "series", 1), "runs/la-series.csv");
  EXPECT_EQ(CsvFileName("RUN", "grid", 2), "RUN-grid-2.csv");
}

TEST(CsvOut, NumbersReadBackAsTheSameValue) {
  const std::array<float, 6> floats{0.12f, 1.0f / 3.0f, 1.2345678e-9f, 0.0f, -250.5f, 3.4e38f};
  for (float v : floats) {
    std::string text;
    TextOut out(&text);
    // The text must give back the identical float; strtof stops at the newline that End adds.
    CsvRow(out).Number(v).End();
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  std::string text;
  TextOut out(&text);
  CsvRow(out).Number(0.1).Number(1.0 / 3.0).End();
  EXPECT_EQ(text, "0.1,0.3333333333333333\n");
}

TEST(CsvOut, RowsOfTextsNumbersAndClockTimes) {
  std::string text;
  TextOut out(&text);
  CsvRow(out).Texts({"time", "O3 (ppm)", "say \"hi\", then", "x"}).End();
  const std::array<float, 2> values{0.25f, 1e-5f};
  // Clock takes hours times 100 plus minutes, so 830 becomes 08:30.
  CsvRow(out).Clock(830).Numbers(values).Integer(-7).End();
  CsvRow(out).Clock(1805).End();
  EXPECT_EQ(text, "time,O3 (ppm),\"say \"\"hi\"\", then\",x\n08:30,0.25,1e-05,-7\n18:05\n");
}
