#pragma once
// The isopleth data file as the plotter reads it: title, species, the two scales and the grid
// of peak concentrations over the initial VOC and NOx levels.

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/fixed_text.h"
#include "common/table.h"
#include "common/text_out.h"

constexpr int gridsize = 11;  // levels of VOC and of NOx, 0 to the full scale in tenths
// A data record holds the VOC and NOx levels and at most this many species peaks (27X, 10E13.4).
constexpr int maxisospecies = 10;

struct IsoData {
  FixedText<72> title;  // record 1 as read, quotes included
  float count = 0.0f;   // the species count of record 2 as a real
  std::int32_t nspec = 0;
  float vocscale = 0.0f;
  float noxscale = 0.0f;
  Table<FixedText<4>, maxisospecies> names;
  // r[ix][iv][s]: the peak of species s at NOx index ix and VOC index iv (ppm).
  Table<Table<Table<float, maxisospecies>, gridsize>, gridsize> r;
};

// Reads the whole file from f (opened by the caller, who also closes it). A file that ends
// early or holds a value that cannot be read stops with code 0810 after a screen line naming
// the file (path) and the record.
void ReadIsoData(IsoData& iso, std::FILE* f, const std::string& path, TextOut& console);

// The axis maximum for a scale: its leading digit raised by one in the scale's own decade
// (0.14 gives 0.2, 2.0 gives 3.0, 12.0 gives 13.0).
float AxisMaximum(float scale);

// Reads columns first .. first+width-1 of a record as a Fortran real field of the given
// decimals: blanks are ignored, a number without a point has its last decimals digits behind
// it, and the exponent may be written with E or D or as a sign alone (0.1234-100). A field that
// is blank or holds anything else, or a value beyond single precision, does not read.
bool ReadRealField(std::string_view record, int first, int width, int decimals, float& value);
