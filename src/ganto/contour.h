#pragma once
// The isopleths of one species on the grid: for each level the boundary of the region at or
// above it is followed from grid point to grid point, and each crossing of that boundary with
// a grid line is placed by inverse interpolation along the line. Open isopleths start and end
// on the edges of the grid; closed ones are found by scanning its interior.

#include <cstdint>
#include <span>

#include "common/table.h"
#include "isofile/iso_reader.h"

constexpr int maxvisited = 1000;     // crossings remembered per level
constexpr float gridtension = 2.0f;  // tension factor of the crossing placement

// Where the traced points go (the plot output, or a test's record): x, y in grid coordinates,
// the pen code of AddPoint, the level in ppm.
class IsoplethSink {
 public:
  virtual void Point(float x, float y, int pen, float level) = 0;

 protected:
  ~IsoplethSink() = default;
};

struct Contour {
  // z[i][j]: the species at VOC index i (x) and NOx index j (y), ppm.
  Table<Table<float, gridsize>, gridsize> z;
  // Crossings already passed westward, as i * 1000 + j of the point at or above the level:
  // not used again as the start of a closed isopleth.
  Table<std::int32_t, maxvisited> visited;
  std::int32_t nvisited = 0;
  bool interior = false;  // tracing isopleths that started inside the grid
};

// Draws the levels (ppm) of species s of the data that lie strictly between the grid's
// smallest and largest value, in the order given.
void DrawSpecies(Contour& c, const IsoGrid& iso, std::int32_t s, std::span<const float> levels,
                 IsoplethSink& sink);

// Finds the starts of the isopleths of one level on the edges, then inside, and traces each.
void TraceLevel(Contour& c, float level, IsoplethSink& sink);

// Follows one isopleth from the grid point (i, j) at or above the level whose neighbour in
// direction k (1 west, then clockwise to 8 south-west) is below it.
void TraceIsopleth(Contour& c, float level, std::int32_t i, std::int32_t j, std::int32_t k,
                   IsoplethSink& sink);
