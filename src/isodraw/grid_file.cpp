/*
 * Reads an isopleth data file into an IsoGrid and turns a failure of the reading into a message
 * with the file's name and line. ParseGridFile hands the lines one by one to ReadIsoFile together
 * with the rules the drawing sets. When an IsoFailure comes back, Message words it with the help
 * of What, and StopAtLine ends the run. FindGridSpecies then looks up a species in a grid that was
 * read whole.
 */
#include "isodraw/grid_file.h"

#include <cstdio>
#include <optional>

namespace isodraw {

namespace {

// The ridge line needs a species to run on, axes of some length and the records where the
// grid puts them; a file without them draws nothing true.
constexpr ReadRules kGridRules{
    .levels = true, .gridorder = true, .wantspecies = true, .positive = true, .named = true};

std::string ColumnsText(const FieldPlace& place) {
  return "columns " + std::to_string(place.first) + "-" + std::to_string(place.Last());
}

// Four significant digits, so 0.123456 becomes 0.1235; the longest such text, with sign and
// exponent, fits well within the buffer.
std::string Short(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

// The grid may be only partly filled here, as the failed read left it. The peak's text therefore
// relies on the species names having been read before any peak.
std::string What(const IsoFailure& f, const IsoGrid& grid) {
  switch (f.item) {
    case IsoItem::Count:
      return "the species count";
    case IsoItem::VocScale:
      return "the VOC scale";
    case IsoItem::NoxScale:
      return "the NOx scale";
    case IsoItem::Window:
      return "the averaging window";
    case IsoItem::Name:
      return "the name of species " + std::to_string(f.species);
    case IsoItem::VocLevel:
      return "the VOC level";
    case IsoItem::NoxLevel:
      return "the NOx level";
    case IsoItem::Peak:
      break;
  }
  return "the peak of " + std::string(Trimmed(grid.names[f.species].View()));
}

std::string Message(const IsoFailure& f, const IsoGrid& grid, const InputLines& input) {
  switch (f.problem) {
    case IsoProblem::FileEnds:
      // The record of this failure is the first one the file lacks. If it is firstdatarecord + 5,
      // five grid points were finished; if it is firstdatarecord itself, none were.
      if (f.record < firstdatarecord) {
        return "the file ends before its title, scales and species names";
      }
      // A grid run that was stopped leaves the records of the points it had finished.
      return "the file ends after " + std::to_string(f.record - firstdatarecord) + " of the " +
             std::to_string(gridpoints) + " grid points";
    case IsoProblem::Blank:
      return What(f, grid) + " is missing (" + ColumnsText(f.place) + ")";
    case IsoProblem::BadNumber: {
      // Records count from 1 and lines are indexed from 0, hence the 1 taken off.
      const std::string_view record = input.lines.at(static_cast<std::size_t>(f.record) - 1);
      return "bad number " + Quoted(FieldText(record, f.place)) + " for " + What(f, grid) + " (" +
             ColumnsText(f.place) + ")";
    }
    case IsoProblem::TooManySpecies:
    case IsoProblem::NoSpecies:
      return "the species count must be 1 to " + std::to_string(maxisospecies);
    case IsoProblem::NotPositive:
      return "the VOC and NOx scales must be above 0";
    case IsoProblem::BadWindow:
      return "the averaging window (" + ColumnsText(f.place) +
             ") must be a whole number of hours from 1 to " + std::to_string(maxwindowhours);
    case IsoProblem::OutOfOrder:
      break;
  }
  // The point's number gives its place in the grid, and the scales give the levels that belong
  // there, to be shown beside those the record holds.
  const GridIndex at = GridIndexOf(f.point);
  return "grid point " + std::to_string(f.point) + " should be at VOC " +
         Short(GridLevel(at.iv, grid.vocscale)) + ", NOx " +
         Short(GridLevel(at.ix, grid.noxscale)) + " but the record holds " + Short(f.voc) + ", " +
         Short(f.nox);
}

}  // namespace

IsoGrid ReadGridFile(const std::string& filename) {
  return ParseGridFile(ReadInputLines(filename));
}

IsoGrid ParseGridFile(const InputLines& input) {
  if (input.lines.size() < static_cast<std::size_t>(namesrecord)) {
    StopAtLine(input, input.lines.size() + 1,
               "the file ends before its title, scales and species names");
  }
  IsoGrid grid;
  std::size_t taken = 0;
  const std::optional<IsoFailure> failure = ReadIsoFile(
      [&](std::string_view& record) {
        // Each line is handed over, blank ones included, so that the reader's record number is
        // also the line number in the file. The views stay valid as long as the input's text does.
        if (taken == input.lines.size()) return false;
        record = input.lines[taken++];
        return true;
      },
      kGridRules, grid);
  if (failure) {
    StopAtLine(input, static_cast<std::size_t>(failure->record), Message(*failure, grid, input));
  }
  return grid;
}

// Upper and lower case count as different, and the first of two equal names wins. Species are
// numbered from 1, which leaves 0 free to mean absent.
int FindGridSpecies(const IsoGrid& grid, std::string_view name) {
  std::string_view wanted = Trimmed(name);
  for (int s = 1; s <= grid.nspec; ++s) {
    if (Trimmed(grid.names[s].View()) == wanted) return s;
  }
  return 0;
}

}  // namespace isodraw
