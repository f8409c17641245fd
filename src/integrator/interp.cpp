#include "integrator/interp.h"

#include <algorithm>

// The history is scaled to the step the core last finished with (HPREV). The driver may already
// have chosen another H for the next step (after an exact stop) without rescaling the history,
// so H itself would misplace the values.

void Interp(const Integrator& ig, float TOUT, std::int32_t N, StiffVector& Y) {
  const float s = (TOUT - ig.T) / ig.HPREV;
  const std::int32_t L = std::max(ig.QORD + 1, 2);
  for (std::int32_t i = 1; i <= N; ++i) Y[i] = ig.YHIST[1][i];
  float f = 1.0f;
  for (std::int32_t j = 2; j <= L; ++j) {
    f = f * s;
    for (std::int32_t i = 1; i <= N; ++i) Y[i] = Y[i] + f * ig.YHIST[j][i];
  }
}

float HistoryValue(const Integrator& ig, std::int32_t i, float t) {
  const float s = (t - ig.T) / ig.HPREV;
  const std::int32_t L = std::max(ig.QORD + 1, 2);
  float v = ig.YHIST[1][i];
  float f = 1.0f;
  for (std::int32_t j = 2; j <= L; ++j) {
    f = f * s;
    v = v + f * ig.YHIST[j][i];
  }
  return v;
}
