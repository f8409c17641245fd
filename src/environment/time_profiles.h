#pragma once
// The meteorology at any time of a simulation: the standard mixing-height growth curve built
// from the DILUTION parameters, and the dilution rate, mixing height, temperature and water
// evaluated from it and from the hourly tables.

#include <cstdint>

#include "common/scenario.h"
#include "common/table.h"
#include "environment/meteorology.h"

constexpr int maxmixhour = 26;     // mixing heights at full clock hours
constexpr int growthknots = 6;     // knots of the growth curve
constexpr float growthend = 0.7f;  // fraction of the reference day at which the rise is complete

// One interval of the growth curve: from x on, Y = d + c (f - x) + b (f - x)^2 + a (f - x)^3.
struct GrowthKnot {
  float x, d, c, b, a;
};

// The fraction of the total rise against the fraction of the reference day elapsed since the
// curve's zero time, a piecewise cubic; the last knot only closes the fifth interval.
constexpr Table<GrowthKnot, growthknots> growthcurve = [] {
  Table<GrowthKnot, growthknots> t;
  t[1] = {0.00f, 0.00f, 0.1251f, 0.0f, 32.7892f};
  t[2] = {0.07f, 0.02f, 0.6071f, 6.8857f, 10.9811f};
  t[3] = {0.14f, 0.10f, 1.7325f, 9.1918f, -26.3876f};
  t[4] = {0.33f, 0.58f, 2.3676f, -5.8492f, 7.4405f};
  t[5] = {0.50f, 0.85f, 1.0239f, -2.0545f, 3.4242f};
  t[6] = {0.70f, 1.00f, 0.0f, 0.0f, 0.0f};
  return t;
}();

struct Growth {
  float y;     // fraction of the rise
  float dydf;  // its slope per fraction of the day
};

// The cubic of interval j (1 to 5) at f, whether or not f lies in that interval.
Growth GrowthOnInterval(int j, float f);
// The growth curve at f: 0 below f = 0 is taken as 0, from 0.7 on the rise is complete.
Growth GrowthCurve(float f);

struct Profiles {
  // Built by BuildDilution.
  float curvezero = 0.0f;  // zero time of the growth curve, minutes after midnight
  float daylen = 0.0f;     // reference day length, minutes
  float curveend = 0.0f;   // clock HHMM at which the curve reaches its top
  float hslope = 0.0f;     // the mixing height is hoffset + hslope * Y
  float hoffset = 0.0f;
  Table<float, maxmixhour> mixhour;  // m, at full clock hours from the start hour on
  std::int32_t nmixhour = 0;
  // Evaluated.
  float dilrate = 0.0f;  // 1/min
  float curmix = 0.0f;   // m
  // Kept between evaluations of one simulation.
  float simclock = 800.0f;      // start clock of the simulation, HHMM
  std::int32_t mixsegment = 0;  // hour segment of the hourly heights at the last evaluation
  float lasttime = 0.0f;        // time of the last evaluation
  // The growth curve at the last whole minute it was evaluated for (StartProfiles forgets it):
  // the curve's height and rate change only from one whole minute to the next.
  bool curveknown = false;
  std::int32_t curveminute = 0;
  float curvemix = 0.0f;
  float curverate = 0.0f;
};

// The zero time of the growth curve (clock HHMM): the first time from 04:00 on, in steps of 5
// minutes, at which elevation(clock HHMM) gives 1 degree or more, and not before 06:00. The
// search ends at midnight: a day on which the sun stays low (polar night) also starts at 06:00.
template <typename ElevationAt>
float FirstLight(ElevationAt&& elevation) {
  for (int minutes = 4 * 60; minutes < 24 * 60; minutes += 5) {
    float clock = static_cast<float>(100 * (minutes / 60) + minutes % 60);
    if (elevation(clock) >= 1.0f) return clock < 600.0f ? 600.0f : clock;
  }
  return 600.0f;
}

// The profile build before a calculation. firstlight is the curve's zero time (FirstLight);
// declination is the solar declination in degrees at 12:00 of the simulated date. May move
// met.tfi back to the curve's end and sets met.mixinit.
void BuildDilution(Meteorology& met, Profiles& prof, const Scenario& scen, float firstlight,
                   float declination);

// At the start of each simulation (t0 its start time).
void StartProfiles(const Meteorology& met, Profiles& prof, std::int32_t startclock, float t0);

// Dilution rate and mixing height at t (minutes): tbase is the integrator's base time, which
// selects the hour of an hourly table; t0 the start of the current step, against which the end
// of the dilution period is tested.
void EvalDilution(const Meteorology& met, Profiles& prof, float t, float tbase, float t0);
// The temperature and the water at t; beyond their tables' spans, the value in force (current).
float TemperatureAt(const Meteorology& met, float t, float current);
float WaterAt(const Meteorology& met, float t, float current);

// All of them at t: dilrate, curmix, curtemp and (when the mechanism holds water) curwater.
void EvalProfiles(Meteorology& met, Profiles& prof, float t, float tbase, float t0, bool havewater);
