#pragma once
// The CSV twin of the isopleth data file: one row per grid point with its levels as decimals
// and its peaks as the program holds them, before the data file rounds them to four digits.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/table.h"
#include "common/text_out.h"
#include "mechanism/report_species.h"

// What a grid point produced: its initial levels and the peak of each report species, the
// values of its record in the isopleth data file.
struct GridPointResult {
  float voc = 0.0f;  // ppmC
  float nox = 0.0f;  // ppm
  std::int32_t npeaks = 0;
  Table<float, maxisospecie> peaks;
};

// A level is k/10 of the scale, made in single precision by two multiplications, which leave
// it up to about two units of the float's last place off the decimal the option means
// (0.2 x 0.1 gives 0.020000001). Six significant digits are more than that error and fewer than
// the float holds, so they give the decimal itself for every scale of up to five significant
// digits, and a level within a millionth of it for longer ones.
constexpr int leveldigits = 6;

// The level as that decimal (0.02, 0.028, 1.6), written into buffer.
std::string_view GridLevelText(float level, std::array<char, 32>& buffer);

// The header: the two levels and one column per report species, O3 first. The peaks of a
// window other than one hour say so in their column names ("O3 8-hour average (ppm)"), so that
// a script that looks for the 1-hour column "O3 (ppm)" does not take them for 1-hour peaks.
void WriteGridHeader(TextOut& csv, const ReportSpecies& rep, std::int32_t window);

void WriteGridRow(TextOut& csv, const GridPointResult& point);
