/*
 * Loads the isopleth data file, a run of fixed-column text records, into an IsoData and derives an
 * axis limit from a scale. ReadIsoData counts records as it goes and hands number fields to
 * ReadRealField, which reports failure by its result. ReadFailed turns that, or an early end of
 * file, into a screen line and an exception, so a stop can leave the grid partly filled.
 */
#include "ganto/iso_data.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/char_class.h"
#include "reader/options_reader.h"
#include "reader/source_files.h"

namespace {

constexpr Format kReadFailed("(A, A, A, I0, A)");

// 157 columns: the tenth species' peak starts at 28 + 9 * 13 = 145 and ends at 157.
constexpr int recordcolumns = 1 + 12 * 13;  // 1X, 12E13.4: the longest record written
constexpr int titlecolumns = 72;
constexpr int namewidth = 4;
constexpr int namestep = 6;     // A4, 2X
constexpr int peaksfirst = 28;  // 27X before the peaks
constexpr int peakwidth = 13;
constexpr int peakdecimals = 4;
constexpr int scalewidth = 10;  // F10.5
constexpr int scaledecimals = 5;

[[noreturn]] void ReadFailed(TextOut& console, const std::string& path, int record,
                             const char* why) {
  Write(console, kReadFailed, {"Error in GANTO reading file: ", path, ", record ", record, why});
  throw ReturnCode(codefile);
}

}  // namespace

bool ReadRealField(std::string_view record, int first, int width, int decimals, float& value) {
  std::string field;
  for (int col = first; col < first + width; ++col) {
    // Columns past the end of a short record count as blanks.
    char c = col >= 1 && static_cast<std::size_t>(col) <= record.size() ? record[col - 1] : ' ';
    if (c != ' ') field += c;
  }
  if (field.empty()) return false;
  std::size_t i = 0;
  std::string number;
  if (field[i] == '+' || field[i] == '-') number += field[i++];
  std::size_t digits = 0;
  bool point = false;
  for (; i < field.size(); ++i) {
    char c = field[i];
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (i < field.size()) {
    char c = field[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    if (i == field.size()) return false;
    for (; i < field.size(); ++i) {
      // Testing before the multiplication keeps the exponent at 99999 or less, so it cannot
      // overflow.
      if (!IsDigit(field[i]) || exponent > 9999) return false;
      exponent = exponent * 10 + (field[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Without a point, 12345 read with 4 decimals becomes 12345E-4, or 1.2345.
  if (!point) exponent -= decimals;
  number += 'E';
  number += std::to_string(exponent);
  // Going through double lets a value too large for float be caught before the cast; one too
  // small, such as 0.1234-100, becomes zero.
  double v = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

void ReadIsoData(IsoData& iso, std::FILE* f, const std::string& path, TextOut& console) {
  int record = 0;
  FixedText<recordcolumns> line;
  auto next = [&] {
    ++record;
    if (!ReadLine(f, line)) ReadFailed(console, path, record, ": the file ends before it");
  };
  auto real = [&](int first, int width, int decimals) {
    float v = 0.0f;
    if (!ReadRealField(line.View(), first, width, decimals, v)) {
      ReadFailed(console, path, record, ": a value cannot be read");
    }
    return v;
  };

  next();
  iso.title = line.Columns(1, titlecolumns);
  next();
  iso.count = real(1, scalewidth, scaledecimals);
  iso.vocscale = real(1 + scalewidth, scalewidth, scaledecimals);
  iso.noxscale = real(1 + 2 * scalewidth, scalewidth, scaledecimals);
  // The 0.1 makes up for a count slightly under a whole number: 2.99999 gives 3.
  iso.nspec = TruncToInt(iso.count + 0.1f);
  if (iso.nspec > maxisospecies) ReadFailed(console, path, record, ": more than 10 species");
  if (iso.nspec < 0) iso.nspec = 0;
  next();
  for (int s = 1; s <= iso.nspec; ++s) {
    int first = 1 + (s - 1) * namestep;
    iso.names[s] = line.Columns(first, first + namewidth - 1);
  }
  // NOx runs fastest: the 121 grid records begin at record 4, and iv = 2, ix = 1 is record 15.
  for (int iv = 1; iv <= gridsize; ++iv) {
    for (int ix = 1; ix <= gridsize; ++ix) {
      next();
      for (int s = 1; s <= iso.nspec; ++s) {
        iso.r[ix][iv][s] = real(peaksfirst + (s - 1) * peakwidth, peakwidth, peakdecimals);
      }
    }
  }
}

float AxisMaximum(float scale) {
  float value = scale;
  float decade = 1.0f;
  // 0.14 has no whole part, so it becomes 1.4 with decade 10 and gives 2 / 10 = 0.2. A scale of
  // zero falls out after ten passes and returns 0.
  for (int k = 0; k < 10; ++k) {
    std::int32_t v = TruncToInt(value);
    if (v != 0) return static_cast<float>(v + 1) / decade;
    value *= 10.0f;
    decade *= 10.0f;
  }
  return value;
}
