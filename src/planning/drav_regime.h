#pragma once
// The regime of a control estimate's base point, measured rather than assumed: the peak ozone
// at base-year conditions with 10 percent less VOC and with 10 percent less NOx. Where less VOC
// gives the lower peak the air is VOC-limited and a VOC cut is the control that works; where it
// does not, the air is NOx-limited, and a requirement read off the ratio line falls as the line
// runs further into such air.

#include <functional>
#include <optional>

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
