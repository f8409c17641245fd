#pragma once
// The isopleths of one plot request as records of the plot-description file: the crossing
// points of each line are collected, thinned, smoothed stretch by stretch with a planar curve
// under tension, resampled at a fixed spacing and written in VOC and NOx with the line's
// opening records.

#include <cstdint>

#include "common/fixed_text.h"
#include "common/table.h"
#include "common/text_out.h"

constexpr int maxlinepoints = 31;    // points of one stretch
constexpr float minspacing = 0.05f;  // plot units, in x or in y
constexpr float samplestep = 0.04f;  // plot units along the smoothed curve
constexpr float mincurve = 0.01f;    // a shorter finishing stretch is not written
constexpr float curvetension = 2.0f;
constexpr float plotstep = 0.25f;   // plot units per grid step
constexpr float gridorigin = 1.0f;  // the grid index at plot unit 0 (VOC or NOx 0)

enum class Stretch : std::uint8_t {
  Open,             // the first stretch of a line that does not close on itself
  OpenContinued,    // a later stretch of such a line
  Closed,           // a whole line in one stretch, ending on its first point
  ClosedContinued,  // the last stretch of a line of several that ends on its first point
};

// Pen codes of AddPoint.
constexpr int penstart = -1;
constexpr int pennext = 0;
constexpr int penend = 1;
constexpr int penbreak = 2;

struct PlotOutput {
  TextOut* plot = nullptr;

  // The plot request being drawn.
  FixedText<4> species;
  FixedText<4> units;
  float factor = 1.0f;  // units per ppm
  bool oneplot = false;
  float vocscale = 0.0f;
  float noxscale = 0.0f;
  bool requestopen = false;  // its opening records are written: a line has been written

  // The line buffer, in plot units.
  Table<float, maxlinepoints> bx;
  Table<float, maxlinepoints> by;
  std::int32_t n = 0;
  Stretch type = Stretch::Open;
  float startangle = 0.0f;  // radians
  float endangle = 0.0f;
  float arclength = 0.0f;

  // The line.
  float firstx = 0.0f;
  float firsty = 0.0f;
  std::int32_t stretches = 0;  // 1 until the first stretch has been written
  float firstangle = 0.0f;     // start angle of the line's first stretch
  float lastangle = 0.0f;      // end angle of the stretch written last
  bool newline = false;        // the next point written opens a line
  float level = 0.0f;          // ppm
};

// Starts the isopleths of one plot request.
void BeginRequest(PlotOutput& out, const FixedText<4>& species, const FixedText<4>& units,
                  float factor);

// One point of an isopleth in grid coordinates (fractional indices 1 to 11) with its pen code:
// penstart, pennext, penend, or penbreak (the point itself is not used). level in ppm.
void AddPoint(PlotOutput& out, float x, float y, int pen, float level);
