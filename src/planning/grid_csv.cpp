/*
 * Writes the grid's CSV header and rows, both capped at maxisospecie species, so columns line up
 * when a point's npeaks matches the header's species count.
 */
#include "planning/grid_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "common/csv_out.h"

void WriteGridHeader(TextOut& csv, const ReportSpecies& rep, std::int32_t window) {
  CsvRow row(csv);
  row.Texts({"voc (ppmC)", "nox (ppm)"});
  // The window is named when it is not the hour of the older files.
  const std::string average =
      window != 1 ? std::string(" ").append(std::to_string(window)).append("-hour average")
                  : std::string();
  for (std::int32_t j = 1; j <= std::min(rep.nrepspec, maxisospecie); ++j) {
    std::string column(rep.repname[j].Trimmed());
    column += average;
    column += " (ppm)";
    row.Text(column);
  }
  row.End();
}

// The view points into buffer, so a second call with the same buffer overwrites the first text.
std::string_view GridLevelText(float level, std::array<char, 32>& buffer) {
  // General format drops trailing zeros and turns to an exponent below 0.0001: 0.00005 gives
  // 5e-05.
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), level,
                                       std::chars_format::general, leveldigits);
  // to_chars adds no terminator, so the length comes from end; a failed conversion gives an empty
  // view.
  return {buffer.data(), ec == std::errc() ? static_cast<std::size_t>(end - buffer.data()) : 0};
}

void WriteGridRow(TextOut& csv, const GridPointResult& point) {
  CsvRow row(csv);
  std::array<char, 32> buffer{};
  row.Text(GridLevelText(point.voc, buffer));
  row.Text(GridLevelText(point.nox, buffer));
  for (std::int32_t j = 1; j <= std::min(point.npeaks, maxisospecie); ++j) {
    row.Number(point.peaks[j]);
  }
  row.End();
}
