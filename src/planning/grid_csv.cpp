/*
 * Writes the grid CSV's header and rows; both cap their species columns at maxisospecie, the size
 * of a row's peaks table, so neither reads past it and names and values line up.
 */
#include "planning/grid_csv.h"

#include <algorithm>
#include <string>

#include "common/csv_out.h"

void WriteGridHeader(TextOut& csv, const ReportSpecies& rep) {
  CsvRow row(csv);
  row.Texts({"voc (ppmC)", "nox (ppm)"});
  for (std::int32_t j = 1; j <= std::min(rep.nrepspec, maxisospecie); ++j) {
    std::string column(rep.repname[j].Trimmed());
    column += " (ppm)";
    row.Text(column);
  }
  row.End();
}

void WriteGridRow(TextOut& csv, const GridPointResult& point) {
  CsvRow row(csv);
  row.Number(point.voc).Number(point.nox);
  for (std::int32_t j = 1; j <= std::min(point.npeaks, maxisospecie); ++j) {
    row.Number(point.peaks[j]);
  }
  row.End();
}
