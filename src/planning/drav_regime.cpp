/*
 * Measures how the base point's peak answers to less VOC and to less NOx, and prepares the two
 * changes for printing. MeasureRegime runs the simulations and passes the differences to
 * ClassifyRegime. RegimeDecimals and RegimeChangeText then set the digits in which a change is
 * shown.
 */
#include "planning/drav_regime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    // The marker moves on before the call it names, so the catch below records the right
    // simulation. RegimeRun's order must match, because Measured compares with failed.
    at = RegimeRun::VocCut;
    r.voccut = simulate(keep * voc, nox).o3 - r.basepeak;
    at = RegimeRun::NoxCut;
    r.noxcut = simulate(voc, keep * nox).o3 - r.basepeak;
    ClassifyRegime(r);
  } catch (const ProgramStop& stop) {
    r.failed = at;
    r.why = std::string(stop.StopText());
  }
  return m;
}

void ClassifyRegime(BaseRegime& r) {
  r.zone = ZoneOfChanges(r.voccut, r.noxcut);
  r.near = NearBoundary(r.voccut, r.noxcut, r.basepeak);
}

int RegimeDecimals(const BaseRegime& r) {
  constexpr int fewest = 1;
  constexpr int most = 7;
  const double held = static_cast<double>(r.eps) * std::fabs(static_cast<double>(r.basepeak));
  if (!(held > 0.0) || !std::isfinite(held)) return most;
  return std::clamp(static_cast<int>(-std::floor(std::log10(held))), fewest, most);
}

std::string_view RegimeChangeText(float change, int decimals, int width,
                                  std::array<char, 32>& buffer) {
  double value = static_cast<double>(change);
  // A change of -0.00003 at 4 decimals scales to -0.3 and rounds to zero; unchanged it would print
  // as -0.0000.
  if (std::round(value * std::pow(10.0, decimals)) == 0.0) value = 0.0;
  const int n = std::snprintf(buffer.data(), buffer.size(), "%*.*f", width, decimals, value);
  if (n < 0) return {};
  return {buffer.data(), std::min(static_cast<std::size_t>(n), buffer.size() - 1)};
}
