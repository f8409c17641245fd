/*
 * Decodes the isopleth file record by record, returning the first failure, or nothing on success.
 * Numbers go through ReadItem, which takes the columns from PlaceOf and refuses a field the record
 * was cut in. The count record has to come first among the readers that fill the grid, because its
 * species count bounds the name and peak loops and its scales give the levels that grid points are
 * checked against. Values are stored as they are read, so after a failure the grid is partly
 * filled.
 */
#include "isofile/iso_reader.h"

#include <cmath>

#include "common/convert.h"

namespace {

// Species 0 marks a field that belongs to no species; PlaceOf counts from 1, so it is given 1
// instead.
IsoFailure At(std::int32_t record, IsoProblem problem, IsoItem item, std::int32_t species = 0) {
  IsoFailure f;
  f.record = record;
  f.problem = problem;
  f.item = item;
  f.species = species;
  f.place = PlaceOf(item, species > 0 ? species : 1);
  return f;
}

// The records carry four significant digits.
constexpr float leveltolerance = 1e-3f;

// The tolerance is a share of the full scale, so it also works at level 0. With scale 2.0, index 4
// stands for 0.6 and about 0.598 to 0.602 is accepted; levels lie 0.2 apart, so a neighbour cannot
// pass.
bool AtLevel(float read, std::int32_t index, float scale) {
  return std::fabs(read - GridLevel(index, scale)) <= leveltolerance * scale;
}

// The column of the last character of record that is not a blank (0 for a blank record).
std::int32_t TextEnd(std::string_view record) {
  // The index plus one is a 1-based column, comparable with FieldPlace's first and Last().
  const std::size_t last = record.find_last_not_of(" \t");
  return last == std::string_view::npos ? 0 : static_cast<std::int32_t>(last + 1);
}

bool IsBlank(const IsoName& name) {
  for (char c : name.View()) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

}  // namespace

// Sets value only on success. The species matters for a Name or Peak alone; callers pass 0 for the
// other items.
std::optional<IsoFailure> ReadItem(std::string_view record, std::int32_t recordno, IsoItem item,
                                   std::int32_t species, float& value) {
  const FieldPlace place = PlaceOf(item, species);
  const std::int32_t end = TextEnd(record);
  const auto failure = [&](IsoProblem problem) {
    IsoFailure f = At(recordno, problem, item, species);
    if (end < place.Last()) f.recordend = end;
    return f;
  };
  // This must precede the parsing, which would take a cut "0." as a number. The VOC scale fills
  // columns 11 to 20: text ending at column 14 is cut, while text ending at column 10 leaves the
  // field out and it reads as blank.
  if (end >= place.first && end < place.Last()) return failure(IsoProblem::BadNumber);
  const IsoNumber v = ReadIsoNumber(FieldText(record, place), place.decimals);
  switch (v.status) {
    case FieldStatus::Read:
      value = v.value;
      return std::nullopt;
    case FieldStatus::Blank:
      return failure(IsoProblem::Blank);
    case FieldStatus::Bad:
      break;
  }
  return failure(IsoProblem::BadNumber);
}

IsoName NameOf(std::string_view record, std::int32_t s) {
  return IsoName(FieldText(record, PlaceOf(IsoItem::Name, s)));
}

std::optional<IsoFailure> ReadWindow(std::string_view record, std::int32_t& hours) {
  float v = 0.0f;
  // Only a blank field means the default; a cut or unreadable window is passed on as a failure.
  if (auto f = ReadItem(record, countrecord, IsoItem::Window, 0, v)) {
    // A record of three fields, as every file of 1-hour peaks has it.
    if (f->problem != IsoProblem::Blank) return f;
    hours = onehour;
    return std::nullopt;
  }
  // 8.0 passes; 0, 8.5 and 25 fail. What passes is a small whole number, so the conversion below
  // is exact.
  if (!(v >= static_cast<float>(onehour) && v <= static_cast<float>(maxwindowhours)) ||
      v != std::floor(v)) {
    return At(countrecord, IsoProblem::BadWindow, IsoItem::Window);
  }
  hours = static_cast<std::int32_t>(v);
  return std::nullopt;
}

std::optional<IsoFailure> ReadCountRecord(std::string_view record, const ReadRules& rules,
                                          IsoGrid& grid) {
  if (auto f = ReadItem(record, countrecord, IsoItem::Count, 0, grid.count)) return f;
  if (auto f = ReadItem(record, countrecord, IsoItem::VocScale, 0, grid.vocscale)) return f;
  if (auto f = ReadItem(record, countrecord, IsoItem::NoxScale, 0, grid.noxscale)) return f;
  // The 0.1 absorbs a real just under a whole number: 2.9999 gives 3, but 2.8 gives 2.
  const std::int32_t nspec = TruncToInt(grid.count + 0.1f);
  // The names and peak tables hold maxisospecies entries and are indexed up to nspec, so this
  // limit keeps later reads inside them.
  if (nspec > maxisospecies) return At(countrecord, IsoProblem::TooManySpecies, IsoItem::Count);
  if (rules.wantspecies && nspec < 1) {
    return At(countrecord, IsoProblem::NoSpecies, IsoItem::Count);
  }
  // Where no species are required, a negative count becomes 0 and the species loops do not run.
  grid.nspec = nspec < 0 ? 0 : nspec;
  if (rules.positive) {
    if (!(grid.vocscale > 0.0f)) return At(countrecord, IsoProblem::NotPositive, IsoItem::VocScale);
    if (!(grid.noxscale > 0.0f)) return At(countrecord, IsoProblem::NotPositive, IsoItem::NoxScale);
  }
  return ReadWindow(record, grid.window);
}

std::optional<IsoFailure> ReadNamesRecord(std::string_view record, const ReadRules& rules,
                                          IsoGrid& grid) {
  for (std::int32_t s = 1; s <= grid.nspec; ++s) {
    grid.names[s] = NameOf(record, s);
    // A names record that ends early yields blank names, so it fails here at the first species
    // without one.
    if (rules.named && IsBlank(grid.names[s])) {
      return At(namesrecord, IsoProblem::Blank, IsoItem::Name, s);
    }
  }
  return std::nullopt;
}

// The levels are read but not compared with a grid point. npeaks must not exceed maxisospecies,
// the size of out.peaks.
std::optional<IsoFailure> ReadDataRecord(std::string_view record, std::int32_t recordno,
                                         std::int32_t npeaks, DataRecord& out) {
  if (auto f = ReadItem(record, recordno, IsoItem::VocLevel, 0, out.voc)) return f;
  if (auto f = ReadItem(record, recordno, IsoItem::NoxLevel, 0, out.nox)) return f;
  for (std::int32_t s = 1; s <= npeaks; ++s) {
    if (auto f = ReadItem(record, recordno, IsoItem::Peak, s, out.peaks[s])) return f;
  }
  return std::nullopt;
}

std::optional<IsoFailure> ReadGridRecord(std::string_view record, std::int32_t n,
                                         const ReadRules& rules, IsoGrid& grid) {
  const std::int32_t recordno = firstdatarecord + n - 1;
  // The position comes from n, not from the levels in the record: point 13 has NOx index 2 and VOC
  // index 2.
  const GridIndex at = GridIndexOf(n);
  // With levels off, these two fields are not looked at, and gridorder has no effect.
  if (rules.levels) {
    float voc = 0.0f;
    float nox = 0.0f;
    if (auto f = ReadItem(record, recordno, IsoItem::VocLevel, 0, voc)) return f;
    if (auto f = ReadItem(record, recordno, IsoItem::NoxLevel, 0, nox)) return f;
    if (rules.gridorder &&
        !(AtLevel(voc, at.iv, grid.vocscale) && AtLevel(nox, at.ix, grid.noxscale))) {
      // The item is VocLevel even if only NOx is off; both levels go along so that a message can
      // show them.
      IsoFailure f = At(recordno, IsoProblem::OutOfOrder, IsoItem::VocLevel);
      f.point = n;
      f.voc = voc;
      f.nox = nox;
      return f;
    }
  }
  for (std::int32_t s = 1; s <= grid.nspec; ++s) {
    if (auto f = ReadItem(record, recordno, IsoItem::Peak, s, grid.peak[s][at.iv][at.ix])) {
      return f;
    }
  }
  return std::nullopt;
}

std::optional<IsoFailure> ReadIsoFile(const NextRecord& next, const ReadRules& rules,
                                      IsoGrid& grid) {
  std::string_view record;
  // For a missing record only the number and the problem mean anything; Count merely fills the
  // item.
  auto ended = [](std::int32_t recordno) {
    return At(recordno, IsoProblem::FileEnds, IsoItem::Count);
  };
  if (!next(record)) return ended(titlerecord);
  grid.title = FieldText(record, {1, titlecolumns, 0});
  if (!next(record)) return ended(countrecord);
  if (auto f = ReadCountRecord(record, rules, grid)) return f;
  // The names record must be present even when the species count is 0, since the data records
  // follow it by position.
  if (!next(record)) return ended(namesrecord);
  if (auto f = ReadNamesRecord(record, rules, grid)) return f;
  // Exactly 121 data records are asked for, records 4 to 124; whatever follows them is not read.
  for (std::int32_t n = 1; n <= gridpoints; ++n) {
    if (!next(record)) return ended(firstdatarecord + n - 1);
    if (auto f = ReadGridRecord(record, n, rules, grid)) return f;
  }
  return std::nullopt;
}
