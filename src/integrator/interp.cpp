#include "integrator/interp.h"

#include <algorithm>
#include <stdexcept>

// The history is scaled to the step the core last finished with (HPREV). The driver may already
// have chosen another H for the next step (after an exact stop) without rescaling the history,
// so H itself would misplace the values.

void Interp(const Integrator& ig, float TOUT, std::int32_t N, StiffVector& Y) {
  if (N < 0 || N > maxequations) throw std::out_of_range("Interp: N outside 0..maxequations");
  const float s = (TOUT - ig.T) / ig.HPREV;
  const std::int32_t L = std::max(ig.QORD + 1, 2);
  float* out = Y.Origin();
  const float* y1 = ig.YHIST[1].Origin();
  std::copy(y1 + 1, y1 + N + 1, out + 1);
  float f = 1.0f;
  for (std::int32_t j = 2; j <= L; ++j) {
    f = f * s;
    const float* y = ig.YHIST[j].Origin();
    for (std::int32_t i = 1; i <= N; ++i) out[i] = out[i] + f * y[i];
  }
}

float HistoryValue(const Integrator& ig, std::int32_t i, float t) {
  if (i < 1 || i > static_cast<std::int32_t>(StiffVector::capacity)) {
    throw std::out_of_range("HistoryValue: i outside the history's vectors");
  }
  const float s = (t - ig.T) / ig.HPREV;
  const std::int32_t L = std::max(ig.QORD + 1, 2);
  float v = ig.YHIST[1].Origin()[i];
  float f = 1.0f;
  for (std::int32_t j = 2; j <= L; ++j) {
    f = f * s;
    v = v + f * ig.YHIST[j].Origin()[i];
  }
  return v;
}
