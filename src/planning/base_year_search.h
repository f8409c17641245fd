#pragma once
// The base-year search of the control-strategy estimate: the VOC level on the line of the
// measured VOC/NOx ratio at which one simulation reproduces the design ozone. A secant
// iteration; when a first set of tries does not converge, the ozone maximum among them is
// located, each side of it is interpolated with the spline under tension, the location nearer
// the measured levels is taken, and a second set of tries starts from it.

#include <cstdint>
#include <functional>
#include <span>

#include "common/fixed_text.h"
#include "common/table.h"
#include "common/text_out.h"
#include "reader/source_files.h"

constexpr std::int32_t maxtrys = 10;      // tries of one set of iterations
constexpr float ozonetolerance = 0.002f;  // relative error of a converged peak
constexpr float novoc = -99.0f;           // the previous VOC before the first try of an option
// When both sets fail, the search looks along the whole ratio line, down towards no VOC, with
// at most this many further simulations.
constexpr std::int32_t linetries = 16;
constexpr std::int32_t maxlinepoints = 2 * maxtrys + linetries;

// The peak ozone (ppm) of one simulation with the given VOC (ppmC), NOx and CO (ppm).
using OzoneSimulation = std::function<float(float voc0, float nox0, float co0)>;

// Where the messages of the searches go: the report first, then the screen.
struct SearchOutput {
  TextOut& report;
  TextOut& console;
};

// The last simulation kept by the secant steps, carried from the first set into the second.
struct PreviousTry {
  float voc = novoc;
  float o3 = 0.0f;
};

struct BaseYearInputs {
  float design;       // design ozone T, ppm
  float ratio;        // VOC/NOx of the search line
  float co;           // ppm
  std::int32_t trys;  // 1 .. maxtrys
  float vocm;         // measured levels, to choose between two locations
  float noxm;
  float tension;         // spline tension factor, above 0
  FixedText<4> species;  // the report species whose peak is searched (O3)
  SourceMark where;      // the DRAV option, which the stops of the search name
};

struct BaseYearLocation {
  float voc;
  float nox;
  float o3;  // peak of the converged simulation
};

// The ozone maximum among tries sorted by ascending VOC x with ozone y (n values): X the VOC
// at the maximum, Y the maximum, K the number of tries below X.
struct OzonePeak {
  float X;
  float Y;
  std::int32_t K;
};
OzonePeak FindOzonePeak(std::span<const float> x, std::span<const float> y);

// Runs the whole search. Where the sets of secant tries fail, the search goes on along the
// whole ratio line (below the VOC tried too) and says what it found there; a failure of that
// search too ends the run (ProgramStop) after the message of the set that failed.
BaseYearLocation BaseYearSearch(const BaseYearInputs& in, const OzoneSimulation& simulate,
                                PreviousTry& previous, const SearchOutput& out);
