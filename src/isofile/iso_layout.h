#pragma once
// The isopleth data file of a grid run (NAME.ISO, and NAME.ALR, a copy of a stopped one): its
// grid, its records and the columns of each field, the same for the program that writes it and
// every program that reads it.
//
//   record 1        the title between double quotes, after three blanks
//   record 2        species count (a real), VOC scale, NOx scale, and the averaging window
//                   (hours) of the peaks when it is not one hour
//   record 3        the species names, report order
//   record 3 + n    grid point n: VOC level, NOx level, the peak of each species

#include <cstdint>

#include "common/field_format.h"

constexpr std::int32_t gridsize = 11;  // levels of VOC and of NOx, 0 to the full scale in tenths
constexpr std::int32_t gridpoints = gridsize * gridsize;
// The twelve fields of a data record hold VOC, NOx and at most this many species peaks.
constexpr std::int32_t maxisospecies = 10;
// The peaks are running averages over a window of whole hours. A file of 1-hour peaks leaves
// the window out of record 2, so that it reads as the files written before the window was
// recorded; a reader that takes only the first three fields of record 2 passes over it.
constexpr std::int32_t onehour = 1;
constexpr std::int32_t maxwindowhours = 24;  // a day: the longest window any reader takes

inline constexpr Format kIsoTitleRecord(R"(3X, A, A, A)");
inline constexpr Format kIsoCountRecord("(7F10.5)");
inline constexpr Format kIsoNamesRecord("(10(A4, 2X))");
inline constexpr Format kIsoDataRecord("(1X, 12E13.4)");

constexpr std::int32_t titlerecord = 1;
constexpr std::int32_t countrecord = 2;
constexpr std::int32_t namesrecord = 3;
constexpr std::int32_t firstdatarecord = 4;  // the record of grid point 1

// The title as the plotter takes it: the first columns of record 1, quotes and all.
constexpr std::int32_t titlecolumns = 72;
constexpr std::int32_t namewidth = 4;

// The fields of the file, as the messages of the readers name them.
enum class IsoItem : std::uint8_t {
  Count,
  VocScale,
  NoxScale,
  Window,
  Name,
  VocLevel,
  NoxLevel,
  Peak
};

// Columns first .. first + width - 1 (1-based) of a field; a field without a decimal point
// takes decimals from its format, as F and E input does.
struct FieldPlace {
  std::int32_t first = 1;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  constexpr std::int32_t Last() const { return first + width - 1; }
};

// The field of item in its record; species (1-based) picks a name of record 3 or a peak.
constexpr FieldPlace PlaceOf(IsoItem item, std::int32_t species = 1) {
  constexpr std::int32_t countwidth = 10;  // F10.5
  constexpr std::int32_t countdecimals = 5;
  constexpr std::int32_t namestep = namewidth + 2;  // A4, 2X
  constexpr std::int32_t datafirst = 2;             // after 1X
  constexpr std::int32_t datawidth = 13;            // E13.4
  constexpr std::int32_t datadecimals = 4;
  switch (item) {
    case IsoItem::Count:
      return {1, countwidth, countdecimals};
    case IsoItem::VocScale:
      return {1 + countwidth, countwidth, countdecimals};
    case IsoItem::NoxScale:
      return {1 + 2 * countwidth, countwidth, countdecimals};
    case IsoItem::Window:
      return {1 + 3 * countwidth, countwidth, countdecimals};
    case IsoItem::Name:
      return {1 + (species - 1) * namestep, namewidth, 0};
    case IsoItem::VocLevel:
      return {datafirst, datawidth, datadecimals};
    case IsoItem::NoxLevel:
      return {datafirst + datawidth, datawidth, datadecimals};
    case IsoItem::Peak:
      break;
  }
  return {datafirst + (species + 1) * datawidth, datawidth, datadecimals};
}

// Grid point n (1 .. 121) lies at VOC index iv and NOx index ix; NOx varies fastest, so point
// 1 is (VOC 0, NOx 0), point 11 (0, the NOx scale), point 121 both scales.
struct GridIndex {
  std::int32_t iv = 1;
  std::int32_t ix = 1;
};
constexpr GridIndex GridIndexOf(std::int32_t n) {
  const std::int32_t ix = (n - 1) % gridsize + 1;
  return {(n - ix) / gridsize + 1, ix};
}

// The level of index 1 .. 11 on an axis of the given scale, as the grid run computes it.
constexpr float GridLevel(std::int32_t index, float scale) {
  return static_cast<float>(index - 1) * scale * 0.1f;
}
