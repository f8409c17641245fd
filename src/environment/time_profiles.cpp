#include "environment/time_profiles.h"

#include <algorithm>
#include <cmath>

#include "common/convert.h"

namespace {

// Clock time HHMM plus n minutes, with carry into the hours and no wrap at 24:00.
float ClockPlus(float clock, std::int32_t n) {
  float hours = static_cast<float>(TruncToInt(clock / 100.0f));
  float minutes = clock - 100.0f * hours + static_cast<float>(n);
  float carry = static_cast<float>(TruncToInt(minutes / 60.0f));
  hours = hours + carry;
  return 100.0f * hours + (minutes - 60.0f * carry);
}

// The hourly interpolation of a temperature or water table at t within its span: the parabola
// through the first three values in the first hour, later the mean of the two parabolas through
// the hour's neighbours.
float HourlyValue(const Table<float, metentries>& v, float t) {
  int i = TruncToInt(t / 60.0f) + 1;
  float x = t / 60.0f - static_cast<float>(i - 1);
  if (t < 60.0f) {
    return v[1] + x * (0.5f * v[1] * (x - 3.0f) - v[2] * (x - 2.0f) + 0.5f * v[3] * (x - 1.0f));
  }
  return v[i] + x / 4.0f * (5.0f * v[i + 1] - 3.0f * v[i] - v[i - 1] - v[i + 2]) +
         x * x / 4.0f * (v[i - 1] - v[i] - v[i + 1] + v[i + 2]);
}

}  // namespace

Growth GrowthOnInterval(int j, float f) {
  const GrowthKnot& k = growthcurve[j];
  float d = f - k.x;
  float d2 = d * d;
  return {k.d + k.c * d + k.b * d2 + k.a * (d2 * d), k.c + 2.0f * k.b * d + 3.0f * k.a * d2};
}

Growth GrowthCurve(float f) {
  if (f >= growthend) return {1.0f, 0.0f};
  if (f < 0.0f) f = 0.0f;
  int j = 1;
  while (j < growthknots - 1 && f >= growthcurve[j + 1].x) ++j;
  return GrowthOnInterval(j, f);
}

void BuildDilution(Meteorology& met, Profiles& prof, const Scenario& scen, float firstlight,
                   float declination) {
  float t1 = std::max(firstlight, 600.0f);
  prof.curveknown = false;

  // The reference day is that of a fixed latitude of about 38.6 degrees, whatever the place.
  float delta = declination * 3.14159f / 180.0f;
  float x = -std::tan(0.67399f) * std::tan(delta);
  // At that latitude |x| stays below 0.35 for any declination the sun has; the limits only keep
  // a bad argument from giving no day or no number at all.
  x = std::clamp(x, -1.0f, 1.0f);
  prof.daylen = std::max(std::acos(x) / 3.14159f * 1440.0f, 1.0f);

  prof.curveend = ClockPlus(t1, TruncToInt(0.7f * prof.daylen));
  float h = static_cast<float>(TruncToInt(t1 / 100.0f));
  prof.curvezero = h * 60.0f + (t1 - 100.0f * h);

  // Rise times outside the curve are held at its ends, and a rise of nothing has no slope.
  float f1 = std::clamp((MinutesOfClock(met.tin) - prof.curvezero) / prof.daylen, 0.0f, growthend);
  float f2 = std::clamp((MinutesOfClock(met.tfi) - prof.curvezero) / prof.daylen, 0.0f, growthend);
  float y1 = GrowthCurve(f1).y;
  float y2 = GrowthCurve(f2).y;
  prof.hslope = y2 != y1 ? (met.mhf - met.mhi) / (y2 - y1) : 0.0f;
  prof.hoffset = met.mhi - prof.hslope * y1;

  if (met.tfi > prof.curveend) met.tfi = prof.curveend;

  float endhour = static_cast<float>(scen.endclock - 100);
  std::int32_t t = scen.startclock / 100 * 100;
  prof.nmixhour = 0;
  for (int k = 1; k <= maxmixhour; ++k) {
    float clock = static_cast<float>(t);
    prof.nmixhour = k;
    if (met.tin > clock) {
      prof.mixhour[k] = met.mhi;
    } else if (met.tfi <= clock) {
      prof.mixhour[k] = met.mhf;
    } else {
      float f = std::max(0.0f, (MinutesOfClock(clock) - prof.curvezero) / prof.daylen);
      prof.mixhour[k] = prof.hoffset + prof.hslope * GrowthCurve(f).y;
      if (!(endhour > clock)) break;
    }
    t += 100;
  }
  met.mixinit = prof.mixhour[1];
}

void StartProfiles(const Meteorology& met, Profiles& prof, std::int32_t startclock, float t0) {
  prof.curmix = met.mixitab[1] >= 0.0f ? met.mixitab[1] : prof.mixhour[1];
  prof.mixsegment = 0;
  prof.lasttime = t0;
  prof.simclock = static_cast<float>(startclock);
  prof.curveknown = false;
}

void EvalDilution(const Meteorology& met, Profiles& prof, float t, float tbase, float t0) {
  float first = met.mixitab[1];
  if (t < met.risestart || t0 > met.risestart + met.riselen) {
    prof.dilrate = 0.0f;  // a step begun inside the period dilutes to its end
  } else if (first <= -1.0f) {
    const std::int32_t minute = TruncToInt(t);
    if (!prof.curveknown || minute != prof.curveminute) {
      float clock = ClockPlus(prof.simclock, minute);
      float f = std::max(0.0f, (MinutesOfClock(clock) - prof.curvezero) / prof.daylen);
      Growth g = GrowthCurve(f);
      prof.curvemix = prof.hslope * g.y + prof.hoffset;
      // A height of nothing (from absurd heights) has no dilution rather than an infinite one.
      prof.curverate =
          prof.curvemix > 0.0f ? prof.hslope * g.dydf / (prof.curvemix * prof.daylen) : 0.0f;
      prof.curveminute = minute;
      prof.curveknown = true;
    }
    prof.curmix = prof.curvemix;
    prof.dilrate = prof.curverate;
  } else if (first < 0.0f) {
    // Neither curve nor table: the rate in force stays.
  } else if (met.nmixi < 2) {
    prof.curmix = first;  // a single height does not change
    prof.dilrate = 0.0f;
  } else {
    // The segment follows the integrator's base time, and does not go back while the
    // integrator re-evaluates an earlier time within the step.
    std::int32_t k = TruncToInt(tbase / 60.0f + 1.9999995f);
    if (tbase <= prof.lasttime && k < prof.mixsegment) k = prof.mixsegment;
    // Past the last height (a fractional count, or the step that starts at the period's end)
    // the last hour's slope goes on.
    k = std::clamp(k, 2, met.nmixi);
    prof.mixsegment = k;
    float s = (met.mixitab[k] - met.mixitab[k - 1]) / 60.0f;
    prof.curmix = met.mixitab[k - 1] + s * (t - 60.0f * static_cast<float>(k - 2));
    prof.dilrate = prof.curmix > 0.0f ? s / prof.curmix : 0.0f;
  }
  // A falling mixing height does not concentrate the box.
  if (prof.dilrate < 0.0f) prof.dilrate = 0.0f;
  prof.lasttime = t;
}

float TemperatureAt(const Meteorology& met, float t, float current) {
  // Without a temperature table the table's first entry is no temperature.
  if (!met.tempread || t > met.tempspan) return current;
  return HourlyValue(met.temptab, t);
}

float WaterAt(const Meteorology& met, float t, float current) {
  if (t > met.waterspan) return current;
  return HourlyValue(met.watertab, t);
}

void EvalProfiles(Meteorology& met, Profiles& prof, float t, float tbase, float t0,
                  bool havewater) {
  EvalDilution(met, prof, t, tbase, t0);
  met.curtemp = TemperatureAt(met, t, met.curtemp);
  if (havewater) met.curwater = WaterAt(met, t, met.curwater);
}
