#include "ganto/plot_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "common/convert.h"
#include "common/field_format.h"
#include "ganto/tension_curve.h"

namespace {

constexpr Format kNamed("(A, 1X, A)");
constexpr Format kLabelE70("(A, 1P, E7.0)");
constexpr Format kLabelE81("(A, 1P, E8.1)");
constexpr Format kLabelF32("(A, F3.2)");
constexpr Format kLabelF43("(A, F4.3)");
constexpr Format kLabelF21("(A, F2.1)");
constexpr Format kLabelF31("(A, F3.1)");
constexpr Format kLabelI4("(A, I4)");
constexpr Format kLabelE80("(A, 1P, E8.0)");

constexpr const char* kLabel = "ISOPLETH ";
constexpr float endofline = 9.9f;  // the point that ends a line for the plotting program

void WriteLabel(const PlotOutput& out) {
  TextOut& plot = *out.plot;
  float v = out.level * out.factor;
  auto rounded = [v] { return TruncToInt(v + 0.5f); };
  if (v < 0.0099f) {
    Write(plot, out.oneplot ? kLabelE70 : kLabelE81, {kLabel, v});
  } else if (v < 0.099f) {
    Write(plot, out.oneplot ? kLabelF32 : kLabelF43, {kLabel, v});
  } else if (v < 0.99f) {
    Write(plot, out.oneplot ? kLabelF21 : kLabelF32, {kLabel, v});
  } else if (v < 9.9f) {
    if (out.oneplot) {
      Write(plot, kLabelI4, {kLabel, rounded()});
    } else {
      Write(plot, kLabelF31, {kLabel, v});
    }
  } else if (v < 9990.0f) {
    Write(plot, kLabelI4, {kLabel, rounded()});
  } else {
    Write(plot, out.oneplot ? kLabelE80 : kLabelE81, {kLabel, v});
  }
}

// How far past a scale the product of a plot unit and the scale may come out by rounding
// alone: a point on the far edge of the grid (2.5 plot units) can land a few ulps beyond it.
constexpr float edgerounding = 4.0f * std::numeric_limits<float>::epsilon();

// A value within the rounding of its scale is on the edge; one past it lies outside the grid.
bool OnOrInside(float& v, float scale) {
  if (v < 0.0f || v > scale + scale * edgerounding) return false;
  v = std::min(v, scale);
  return true;
}

// The record writer: one point in plot units, with the opening records of its line when it is
// the line's first point within the diagram. The points on the right and top edges are
// written, so that an isopleth reaches the frame of the diagram.
void WritePoint(PlotOutput& out, float px, float py) {
  float voc = px * out.vocscale * 0.4f;
  float nox = py * out.noxscale * 0.4f;
  if (!OnOrInside(voc, out.vocscale) || !OnOrInside(nox, out.noxscale)) return;
  TextOut& plot = *out.plot;
  if (out.newline) {
    out.newline = false;
    if (!out.requestopen) {
      Write(plot, kNamed, {"BEGIN   ", out.species});
      Write(plot, kNamed, {out.units});
      out.requestopen = true;
    } else {
      WriteList(plot, {endofline, endofline});
    }
    WriteLabel(out);
  }
  WriteList(plot, {voc, nox});
}

float Distance(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

float AngleOf(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return 0.0f;
  return std::atan2(dy, dx);
}

// The direction at the first of three points (a, b, c) from the parabola through them in chord
// length; with only two points, or points that coincide, the direction of the chord.
float StartAngle(float ax, float ay, float bx, float by, float cx, float cy, bool three) {
  float d1 = Distance(ax, ay, bx, by);
  float d2 = three ? Distance(bx, by, cx, cy) : 0.0f;
  if (!three || d1 == 0.0f || d2 == 0.0f) return AngleOf(bx - ax, by - ay);
  float w1 = -(2.0f * d1 + d2) / ((d1 + d2) * d1);
  float w2 = (d1 + d2) / (d1 * d2);
  float w3 = -d1 / ((d1 + d2) * d2);
  return AngleOf(w1 * ax + w2 * bx + w3 * cx, w1 * ay + w2 * by + w3 * cy);
}

// The direction at the last of three points (a, b, c), c being the last.
float EndAngle(float ax, float ay, float bx, float by, float cx, float cy, bool three) {
  float d1 = Distance(bx, by, cx, cy);
  float d2 = three ? Distance(ax, ay, bx, by) : 0.0f;
  if (!three || d1 == 0.0f || d2 == 0.0f) return AngleOf(cx - bx, cy - by);
  float w3 = (2.0f * d1 + d2) / ((d1 + d2) * d1);
  float w2 = -(d1 + d2) / (d1 * d2);
  float w1 = d1 / ((d1 + d2) * d2);
  return AngleOf(w1 * ax + w2 * bx + w3 * cx, w1 * ay + w2 * by + w3 * cy);
}

// The direction at the closing point of a closed line, from the last-but-one, the first and
// the second point.
float ClosingAngle(const PlotOutput& out) {
  const std::int32_t n = out.n;
  float x0 = out.bx[n - 1], y0 = out.by[n - 1];
  float x1 = out.bx[1], y1 = out.by[1];
  float x2 = out.bx[2], y2 = out.by[2];
  float d0 = Distance(x0, y0, x1, y1);
  float d1 = Distance(x1, y1, x2, y2);
  if (d0 == 0.0f || d1 == 0.0f) return AngleOf(x2 - x0, y2 - y0);
  float w0 = -d1 / (d0 * (d0 + d1));
  float w1 = (d1 - d0) / (d0 * d1);
  float w2 = d0 / ((d0 + d1) * d1);
  return AngleOf(w0 * x0 + w1 * x1 + w2 * x2, w0 * y0 + w1 * y1 + w2 * y2);
}

// Smooths the buffered stretch and writes its samples and its end point; its start point is
// already written. A finishing stretch too short to draw is dropped.
void WriteStretch(PlotOutput& out, Stretch type, bool finishing) {
  const std::int32_t n = out.n;
  std::array<float, maxlinepoints> s{}, x{}, y{}, xp{}, yp{}, temp{};
  for (std::int32_t k = 1; k <= n; ++k) {
    x[k - 1] = out.bx[k];
    y[k - 1] = out.by[k];
    s[k - 1] = k == 1 ? 0.0f : s[k - 2] + Distance(x[k - 2], y[k - 2], x[k - 1], y[k - 1]);
  }
  out.type = type;
  out.arclength = s[n - 1];
  if (finishing && out.arclength <= mincurve) return;
  bool three = n >= 3;
  float tail = EndAngle(x[n >= 3 ? n - 3 : 0], y[n >= 3 ? n - 3 : 0], x[n - 2], y[n - 2], x[n - 1],
                        y[n - 1], three);
  switch (type) {
    case Stretch::Open:
      out.startangle =
          StartAngle(x[0], y[0], x[1], y[1], x[three ? 2 : 1], y[three ? 2 : 1], three);
      out.endangle = tail;
      break;
    case Stretch::OpenContinued:
      out.startangle = out.lastangle;
      out.endangle = tail;
      break;
    case Stretch::Closed:
      out.startangle = ClosingAngle(out);
      out.endangle = out.startangle;
      break;
    case Stretch::ClosedContinued:
      out.startangle = out.lastangle;
      out.endangle = out.firstangle;
      break;
  }
  if (out.stretches == 1) out.firstangle = out.startangle;
  out.lastangle = out.endangle;

  std::span<const float> sp(s.data(), n);
  FitCurveCoordinate(n, sp, std::span<const float>(x.data(), n), std::cos(out.startangle),
                     std::cos(out.endangle), curvetension, xp, temp);
  FitCurveCoordinate(n, sp, std::span<const float>(y.data(), n), std::sin(out.startangle),
                     std::sin(out.endangle), curvetension, yp, temp);
  std::int32_t samples = TruncToInt(out.arclength / samplestep - 1.0f);
  std::int32_t xi = 2, yi = 2;
  for (std::int32_t k = 1; k <= samples; ++k) {
    float t = static_cast<float>(k) * samplestep;
    float px =
        EvalCurveCoordinate(t, n, sp, std::span<const float>(x.data(), n), xp, curvetension, xi);
    float py =
        EvalCurveCoordinate(t, n, sp, std::span<const float>(y.data(), n), yp, curvetension, yi);
    WritePoint(out, px, py);
  }
  WritePoint(out, x[n - 1], y[n - 1]);
}

void Append(PlotOutput& out, float px, float py) {
  ++out.n;
  out.bx[out.n] = px;
  out.by[out.n] = py;
}

void FinishLine(PlotOutput& out) {
  const std::int32_t n = out.n;
  if (n <= 1) {
    out.n = 0;
    return;
  }
  bool closes = out.bx[n] == out.firstx && out.by[n] == out.firsty;
  if (out.stretches == 1 && n <= 2) {
    WritePoint(out, out.bx[1], out.by[1]);
    WritePoint(out, out.bx[2], out.by[2]);
  } else if (out.stretches == 1) {
    WriteStretch(out, closes ? Stretch::Closed : Stretch::Open, true);
  } else {
    WriteStretch(out, closes ? Stretch::ClosedContinued : Stretch::OpenContinued, true);
  }
  out.n = 0;
}

}  // namespace

void BeginRequest(PlotOutput& out, const FixedText<4>& species, const FixedText<4>& units,
                  float factor) {
  out.species = species;
  out.units = units;
  out.factor = factor;
  out.requestopen = false;
  out.n = 0;
  out.newline = false;
}

void AddPoint(PlotOutput& out, float x, float y, int pen, float level) {
  float px = (x - gridorigin) * plotstep;
  float py = (y - gridorigin) * plotstep;
  switch (pen) {
    case penstart:
      out.stretches = 1;
      out.newline = true;
      out.level = level;
      WritePoint(out, px, py);
      out.firstx = px;
      out.firsty = py;
      out.n = 0;
      Append(out, px, py);
      break;
    case pennext:
      if (out.n > 0 && std::fabs(px - out.bx[out.n]) < minspacing &&
          std::fabs(py - out.by[out.n]) < minspacing) {
        return;
      }
      Append(out, px, py);
      if (out.n == maxlinepoints) {
        WriteStretch(out, out.stretches == 1 ? Stretch::Open : Stretch::OpenContinued, false);
        out.bx[1] = out.bx[maxlinepoints];
        out.by[1] = out.by[maxlinepoints];
        out.n = 1;
        ++out.stretches;
      }
      break;
    case penend:
      if (out.n == 0 || px != out.bx[out.n] || py != out.by[out.n]) Append(out, px, py);
      FinishLine(out);
      break;
    case penbreak:
      if (out.n <= 1) out.n = 0;
      FinishLine(out);
      break;
    default:
      break;
  }
}
