#pragma once
// Reading the isopleth data file: each record on its own (the resume of a grid run copies them
// one by one) or the whole file into the grid (the plotter and the drawing). Nothing here
// writes a message: a record that does not read comes back as a failure saying where and what,
// and each program tells its user in its own words.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "common/fixed_text.h"
#include "common/table.h"
#include "isofile/iso_field.h"
#include "isofile/iso_layout.h"

using IsoName = FixedText<namewidth>;       // a species name as record 3 holds it
using GridColumn = Table<float, gridsize>;  // one species at one VOC level, by NOx index

// The whole file.
struct IsoGrid {
  FixedText<titlecolumns> title;  // record 1 as read, quotes included
  float count = 0.0f;             // the species count of record 2, a real
  std::int32_t nspec = 0;         // the count rounded (count + 0.1 truncated), 0 if below
  float vocscale = 0.0f;          // ppmC: VOC index iv stands for (iv - 1) x vocscale x 0.1
  float noxscale = 0.0f;          // ppm: NOx index ix stands for (ix - 1) x noxscale x 0.1
  std::int32_t window = onehour;  // hours each peak is averaged over
  Table<IsoName, maxisospecies> names;
  // peak[s][iv][ix]: the peak (ppm) of species s at VOC index iv and NOx index ix.
  Table<Table<GridColumn, gridsize>, maxisospecies> peak;
};

// One data record.
struct DataRecord {
  float voc = 0.0f;
  float nox = 0.0f;
  Table<float, maxisospecies> peaks;
};

enum class IsoProblem : std::uint8_t {
  FileEnds,        // the file has no record here
  Blank,           // the field is blank
  BadNumber,       // the field holds no number, or the record was cut inside it
  TooManySpecies,  // more species than a data record holds
  NoSpecies,       // a count below 1, where species are wanted
  NotPositive,     // a scale of 0 or below, where an axis is drawn from it
  OutOfOrder,      // the levels of a data record are not those of its grid point
  BadWindow,       // an averaging window that is no whole number of hours, 1 to maxwindowhours
};

struct IsoFailure {
  std::int32_t record = 0;
  IsoProblem problem = IsoProblem::FileEnds;
  IsoItem item = IsoItem::Count;
  std::int32_t species = 0;  // of a Name or Peak
  FieldPlace place;          // the columns of the field
  // A record that ends before the last column of the field (a cut record): the column of its
  // last character that is not a blank; 0 when the record reaches past the field.
  std::int32_t recordend = 0;
  // OutOfOrder: the grid point of the record and the levels it holds.
  std::int32_t point = 0;
  float voc = 0.0f;
  float nox = 0.0f;
};

// What a program wants of a file beyond numbers that read. The plotter takes the file as its
// format has it; the drawing also wants the axes and the order of the grid to be sound.
struct ReadRules {
  bool levels = true;        // the VOC and NOx levels of the data records are read
  bool gridorder = false;    // ... and must be those of the record's grid point
  bool wantspecies = false;  // a species count below 1 fails
  bool positive = false;     // a scale of 0 or below fails
  bool named = false;        // a blank species name fails
};

// A number of record 2 or of a data record at its columns. A number fills its field up to the
// field's last column, as the grid run writes it; a record whose text ends inside a field,
// before its last column, was cut there ("0.1538E-0" of "0.1538E-01", "0." of "0.1234E+00"),
// and the field is refused as no number rather than read as another one.
std::optional<IsoFailure> ReadItem(std::string_view record, std::int32_t recordno, IsoItem item,
                                   std::int32_t species, float& value);

// The species name s of record 3, blank-padded.
IsoName NameOf(std::string_view record, std::int32_t s);

// The averaging window of record 2: onehour when the record does not give one.
std::optional<IsoFailure> ReadWindow(std::string_view record, std::int32_t& hours);

// Record 2 into the grid's count, nspec, scales and window.
std::optional<IsoFailure> ReadCountRecord(std::string_view record, const ReadRules& rules,
                                          IsoGrid& grid);
// Record 3: the grid's nspec names.
std::optional<IsoFailure> ReadNamesRecord(std::string_view record, const ReadRules& rules,
                                          IsoGrid& grid);
// A data record with its levels and npeaks peaks, as the resume copies it.
std::optional<IsoFailure> ReadDataRecord(std::string_view record, std::int32_t recordno,
                                         std::int32_t npeaks, DataRecord& out);
// The data record of grid point n into the grid (its levels when the rules want them).
std::optional<IsoFailure> ReadGridRecord(std::string_view record, std::int32_t n,
                                         const ReadRules& rules, IsoGrid& grid);

// The records of a file, one after another; false once there are no more.
using NextRecord = std::function<bool(std::string_view& record)>;

// The whole file: title, counts, names and the 121 data records, in that order.
std::optional<IsoFailure> ReadIsoFile(const NextRecord& next, const ReadRules& rules,
                                      IsoGrid& grid);
