#include "isodraw/grid_file.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "isodraw/number_fields.h"

namespace isodraw {

namespace {

constexpr std::size_t headerwidth = 10;  // the F10.5 fields of record 2
constexpr std::size_t namewidth = 4;     // the A4 names of record 3, 2 blanks after each
constexpr std::size_t namestep = 6;
constexpr std::size_t valuewidth = 13;  // the E13.4 fields of a data record, after one blank

std::string ColumnsText(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

float FixedReal(const InputLines& input, std::size_t lineno, std::size_t first, std::size_t width,
                std::string_view what) {
  std::string_view record = input.lines.at(lineno - 1);
  std::string_view field = FixedField(record, first, width);
  if (field.empty())
    StopAtLine(input, lineno,
               std::string(what) + " is missing (" + ColumnsText(first, width) + ")");
  std::optional<double> v = ParseReal(field);
  if (!v || std::fabs(*v) > 3.0e38)
    StopAtLine(input, lineno,
               "bad number " + Quoted(field) + " for " + std::string(what) + " (" +
                   ColumnsText(first, width) + ")");
  return static_cast<float>(*v);
}

void ReadHeaderRecords(const InputLines& input, IsoGrid& grid) {
  constexpr std::size_t headerlines = 3;
  if (input.lines.size() < headerlines)
    StopAtLine(input, input.lines.size() + 1,
               "the file ends before its title, scales and species names");
  grid.title = std::string(UnquotedTitle(input.lines.at(0)));

  float count = FixedReal(input, 2, 1, headerwidth, "the species count");
  grid.vocscale = FixedReal(input, 2, 1 + headerwidth, headerwidth, "the VOC scale");
  grid.noxscale = FixedReal(input, 2, 1 + 2 * headerwidth, headerwidth, "the NOx scale");
  if (count < 0.9f || count > maxgridspecies + 0.1f)
    StopAtLine(input, 2, "the species count must be 1 to " + std::to_string(maxgridspecies));
  if (grid.vocscale <= 0.0f || grid.noxscale <= 0.0f)
    StopAtLine(input, 2, "the VOC and NOx scales must be above 0");
  grid.nspec = static_cast<int>(count + 0.1f);

  std::string_view names = input.lines.at(2);
  for (int s = 1; s <= grid.nspec; ++s) {
    std::size_t first = 1 + (s - 1) * namestep;
    std::string_view name = FixedField(names, first, namewidth);
    if (name.empty())
      StopAtLine(input, 3,
                 "the name of species " + std::to_string(s) + " is missing (" +
                     ColumnsText(first, namewidth) + ")");
    grid.names[s] = name;
  }
}

std::string Short(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

// The level of an index as the grid run computed it, for checking the records' order.
float GridLevel(int index, float scale) {
  return static_cast<float>(index - 1) * scale * 0.1f;
}

void CheckGridPoint(const InputLines& input, std::size_t lineno, int n, float voc, float nox,
                    const IsoGrid& grid, int iv, int ix) {
  // The records carry four significant digits.
  const float voctol = 1e-3f * grid.vocscale;
  const float noxtol = 1e-3f * grid.noxscale;
  if (std::fabs(voc - GridLevel(iv, grid.vocscale)) <= voctol &&
      std::fabs(nox - GridLevel(ix, grid.noxscale)) <= noxtol)
    return;
  StopAtLine(input, lineno,
             "grid point " + std::to_string(n) + " should be at VOC " +
                 Short(GridLevel(iv, grid.vocscale)) + ", NOx " +
                 Short(GridLevel(ix, grid.noxscale)) + " but the record holds " + Short(voc) +
                 ", " + Short(nox));
}

}  // namespace

IsoGrid ReadGridFile(const std::string& filename) {
  return ParseGridFile(ReadInputLines(filename));
}

IsoGrid ParseGridFile(const InputLines& input) {
  IsoGrid grid;
  ReadHeaderRecords(input, grid);
  constexpr std::size_t firstrecord = 4;
  for (int n = 1; n <= gridpoints; ++n) {
    // NOx varies fastest: point n is at NOx index ix and VOC index iv.
    int ix = (n - 1) % gridsize + 1;
    int iv = (n - ix) / gridsize + 1;
    std::size_t lineno = firstrecord + static_cast<std::size_t>(n) - 1;
    // A grid run that was stopped leaves the records of the points it had finished.
    if (lineno > input.lines.size())
      StopAtLine(input, lineno,
                 "the file ends after " + std::to_string(n - 1) + " of the " +
                     std::to_string(gridpoints) + " grid points");
    float voc = FixedReal(input, lineno, 2, valuewidth, "the VOC level");
    float nox = FixedReal(input, lineno, 2 + valuewidth, valuewidth, "the NOx level");
    CheckGridPoint(input, lineno, n, voc, nox, grid, iv, ix);
    for (int s = 1; s <= grid.nspec; ++s) {
      std::size_t first = 2 + static_cast<std::size_t>(s + 1) * valuewidth;
      grid.peak[s][iv][ix] = FixedReal(input, lineno, first, valuewidth,
                                       "the peak of " + std::string(grid.names[s].Trimmed()));
    }
  }
  return grid;
}

int FindGridSpecies(const IsoGrid& grid, std::string_view name) {
  std::string_view wanted = Trimmed(name);
  for (int s = 1; s <= grid.nspec; ++s) {
    if (Trimmed(grid.names[s].View()) == wanted) return s;
  }
  return 0;
}

}  // namespace isodraw
