/*
 * Simulates the base point only if its peak is not supplied, then cuts VOC and NOx separately and
 * compares the two changes in peak ozone.
 */
#include "planning/drav_regime.h"

RegimeMeasure MeasureRegime(const BaseYearSimulation& simulate, float voc, float nox,
                            std::optional<float> basepeak) {
  RegimeMeasure m;
  if (!basepeak) {
    m.base = simulate(voc, nox);
    basepeak = m.base->o3;
  }
  const float keep = 1.0f - regimecut / 100.0f;
  BaseRegime& r = m.regime;
  r.basepeak = *basepeak;
  r.voccut = simulate(keep * voc, nox).o3 - r.basepeak;
  r.noxcut = simulate(voc, keep * nox).o3 - r.basepeak;
  // Equal changes count as NOx-limited.
  r.voclimited = r.voccut < r.noxcut;
  return m;
}
