#pragma once
// The CSV twin of the isopleth data file: one row per grid point with the levels and the peaks
// as the program holds them, before the data file rounds them to four digits.

#include <cstdint>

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

// The header: the two levels and one column per report species, O3 first.
void WriteGridHeader(TextOut& csv, const ReportSpecies& rep);

void WriteGridRow(TextOut& csv, const GridPointResult& point);
