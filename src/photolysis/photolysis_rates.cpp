#include "photolysis/photolysis_rates.h"

#include <algorithm>

#include "common/convert.h"
#include "photolysis/natural_spline.h"
#include "photolysis/photolysis_report.h"

namespace {

constexpr float minperhour = 60.0f;

// A light table whose value at 0 degrees is 0 or below (also one never given, still at the
// cleared -3.0) keeps its reaction dark all day.
bool LightOff(const Mechanism& mech, int i) {
  return mech.lighttab[i][1] <= 0.0f;
}

// The zenith-angle spline at z; past the last node (86 to 90 degrees) the last interval's cubic
// goes on beyond its end.
float ZenithSplineAt(const SplineCoefs& coef, const Table<float, nzennodes>& y, float z) {
  int m = 1;
  while (m < nzennodes - 1 && zennode[m + 1] <= z) ++m;
  const float s = (z - zennode[m]) / (zennode[m + 1] - zennode[m]);
  return y[m] + coef.c1[m] * s + coef.c2[m] * s * s + coef.c3[m] * s * s * s;
}

}  // namespace

void BuildPhotTables(Photolysis& phot, const Mechanism& mech, const SolarTables& sol) {
  SplineNodes x;
  SplineNodes y;
  SplineCoefs coef;
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    const Table<float, nzennodes>& light = mech.lighttab[i];
    for (int m = 1; m <= nzennodes; ++m) {
      x[m] = zennode[m];
      y[m] = light[m];
    }
    FitNaturalSpline(nzennodes, x, y, coef);
    for (int h = 1; h <= nhournodes; ++h) {
      const float z = sol.zenith[h];
      float value = 0.0f;
      if (!(z > horizonzen)) value = std::max(ZenithSplineAt(coef, light, z), 0.0f);
      phot.hourphot[h][i] = value;
    }

    // The time spline ends at the node after the last hour of daylight, so that it does not
    // carry the day into the hours of darkness that follow.
    int p = 2;
    for (int h = nhourspans; h >= 1; --h) {
      if (phot.hourphot[h][i] > 0.0f) {
        p = h + 1;
        break;
      }
    }
    for (int h = 1; h <= p; ++h) {
      x[h] = minperhour * static_cast<float>(h - 1);
      y[h] = phot.hourphot[h][i];
    }
    FitNaturalSpline(p, x, y, coef);
    for (int h = 1; h <= nhourspans; ++h) {
      const bool fitted = h < p;
      phot.photspl[1][h][i] = fitted ? coef.c1[h] : 0.0f;
      phot.photspl[2][h][i] = fitted ? coef.c2[h] : 0.0f;
      phot.photspl[3][h][i] = fitted ? coef.c3[h] : 0.0f;
    }
  }
}

void StartPhot(Photolysis& phot, const Mechanism& mech, SolarTables& sol, const RunControl& control,
               const Scenario& scenario, TextOut& console, TextOut& report, float t) {
  phot.prevtime = t;
  if (mech.nphotoreact > 0 && phot.refdue && control.calcmark == 1) {
    phot.refdue = false;
    WriteRefPhotReport(report, console, mech, scenario.width);
  }
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    phot.photrate[i] = LightOff(mech, i) ? 0.0f : phot.hourphot[1][i];
  }
  sol.curzen = sol.zenith[1];
}

void UpdatePhot(Photolysis& phot, const Mechanism& mech, SolarTables& sol, float t) {
  if (t == phot.prevtime) return;
  phot.prevtime = t;
  if (mech.nphotoreact <= 0) return;

  // The angle of the previous evaluation decides. It is recomputed on every call, also in the
  // dark, so photolysis comes back once the sun is above the horizon again.
  if (sol.curzen >= horizonzen) {
    for (int i = 1; i <= mech.nphotoreact; ++i) phot.photrate[i] = 0.0f;
  } else {
    const float hours = t / minperhour;
    const int j = std::clamp(TruncToInt(hours) + 1, 1, nhourspans);
    // Beyond the last interval the value at its end holds.
    const float f = std::clamp(hours - static_cast<float>(j - 1), 0.0f, 1.0f);
    for (int i = 1; i <= mech.nphotoreact; ++i) {
      float value = 0.0f;
      if (!LightOff(mech, i)) {
        const float c1 = phot.photspl[1][j][i];
        const float c2 = phot.photspl[2][j][i];
        const float c3 = phot.photspl[3][j][i];
        value = phot.hourphot[j][i] + f * (c1 + f * (c2 + f * c3));
      }
      phot.photrate[i] = std::max(value, 0.0f);
    }
  }
  // Below the horizon the angle is shown as 90: the printouts say "beyond 90.0".
  sol.curzen = std::min(ZenithAt(sol, t), horizonzen);
}
