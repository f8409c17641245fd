#pragma once
// Writing the isopleth data file, record by record as the grid run gets to them: the title, the
// counts and the names once the option has been read, then one data record per grid point as
// it finishes.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_out.h"
#include "isofile/iso_reader.h"

// Record 1: the title without its trailing blanks, between double quotes.
void WriteTitleRecord(TextOut& out, std::string_view title);

// Record 2: the number of species (as a real), the two scales and, unless it is one hour, the
// averaging window of the peaks.
void WriteCountRecord(TextOut& out, float count, float vocscale, float noxscale,
                      std::int32_t window);

// Record 3: the species names.
void WriteNamesRecord(TextOut& out, std::span<const IsoName> names);

// The data record of one grid point.
void WriteDataRecord(TextOut& out, float voc, float nox, std::span<const float> peaks);
