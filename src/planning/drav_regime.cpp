#include "planning/drav_regime.h"

#include "common/program_stop.h"

RegimeMeasure MeasureRegime(const BaseYearSimulation& simulate, float voc, float nox,
                            std::optional<float> basepeak) {
  RegimeMeasure m;
  const float keep = 1.0f - regimecut / 100.0f;
  BaseRegime& r = m.regime;
  RegimeRun at = RegimeRun::Base;
  try {
    if (!basepeak) {
      m.base = simulate(voc, nox);
      basepeak = m.base->o3;
    }
    r.basepeak = *basepeak;
    at = RegimeRun::VocCut;
    r.voccut = simulate(keep * voc, nox).o3 - r.basepeak;
    at = RegimeRun::NoxCut;
    r.noxcut = simulate(voc, keep * nox).o3 - r.basepeak;
    r.voclimited = r.voccut < r.noxcut;
  } catch (const ProgramStop& stop) {
    r.failed = at;
    r.why = std::string(stop.StopText());
  }
  return m;
}
