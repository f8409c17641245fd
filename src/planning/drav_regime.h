#pragma once
// The regime of a control estimate's base point, measured rather than assumed: the peak ozone
// at base-year conditions with 10 percent less VOC and with 10 percent less NOx. Where less NOx
// raises the peak the air is NOx-saturated; elsewhere, where less VOC gives the lower peak, it
// is VOC-limited and a VOC cut is the control that works; where it does not, the air is
// NOx-limited, and a requirement read off the ratio line falls as the line runs further into
// such air. isodraw draws the same zones from the grid (common/regime_zone.h).

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "planning/drav_outcome.h"

// One simulation at base-year conditions with the given VOC (ppmC) and NOx (ppm).
using BaseYearSimulation = std::function<DravRun(float voc, float nox)>;

struct RegimeMeasure {
  BaseRegime regime;
  std::optional<DravRun> base;  // the base point's own simulation, when one had to be made
};

// basepeak: the peak at the base point when a simulation of the base-year search gave it;
// without it the base point is simulated first. A simulation that stops (its ProgramStop) ends
// the measure with the regime not known, naming that simulation and its stop text: the regime
// is an addition to the answer, which stands without it.
RegimeMeasure MeasureRegime(const BaseYearSimulation& simulate, float voc, float nox,
                            std::optional<float> basepeak);

// Each peak is only as good as the integration's tolerance, EPS times the peak, so a change of
// the peak is given to the power of ten just below that figure and no finer: 4 decimals (1E-4
// ppm) for a peak of 0.12 ppm at the default EPS of 0.003; from 1 to 7 decimals.
int RegimeDecimals(const BaseRegime& r);

// The zone of the two changes, and the boundary they put the point nearer to than nearshare of
// its peak, if any.
void ClassifyRegime(BaseRegime& r);

// A change of the peak rounded to decimals places, in a field of width columns, right-aligned
// (width 0: no blanks); a change that rounds to zero is written without a sign.
std::string_view RegimeChangeText(float change, int decimals, int width,
                                  std::array<char, 32>& buffer);
