#include "planning/lever_search.h"

#include <cmath>

#include "common/program_stop.h"
#include "planning/base_year_search.h"

namespace {

bool AtTarget(float o3, float T) {
  return std::fabs(o3 - T) / T <= ozonetolerance;
}

// Within the step from a (peak above the target) to b (below it): regula falsi, with the
// weight of an end that stays halved (so a curved peak does not pin the estimate to one end),
// and a bisection where the estimate would leave the step.
void Refine(float T, float a, float oa, float b, float ob, const std::function<float(float)>& run,
            LeverResult& r) {
  float fa = oa - T;
  float fb = ob - T;
  int kept = 0;  // which end stayed on the last step: -1 a, +1 b
  for (std::int32_t k = 0; k < levertries; ++k) {
    float c = b - fb * (b - a) / (fb - fa);
    if (!std::isfinite(c) || !(c > a && c < b)) c = 0.5f * (a + b);
    const float oc = run(c);
    if (AtTarget(oc, T)) {
      r.end = LeverEnd::Requirement;
      r.cut = c;
      r.o3 = oc;
      return;
    }
    const float fc = oc - T;
    if (fc > 0.0f) {
      a = c;
      fa = fc;
      if (kept == 1) fb *= 0.5f;
      kept = 1;
    } else {
      b = c;
      fb = fc;
      if (kept == -1) fa *= 0.5f;
      kept = -1;
    }
  }
  r.end = LeverEnd::OutOfTries;
  r.low = a;
  r.high = b;
}

}  // namespace

LeverResult SearchLever(float T, const LeverSimulation& simulate) {
  LeverResult r;
  float at = 0.0f;  // the cut being simulated, for a failure
  const std::function<float(float)> run = [&](float cut) {
    at = cut;
    ++r.made;
    return simulate(cut);
  };
  try {
    float a = 0.0f;
    float oa = run(a);
    r.uncut = oa;
    if (oa <= T || AtTarget(oa, T)) {
      r.end = LeverEnd::AlreadyMet;
      r.o3 = oa;
      return r;
    }
    r.highest = oa;
    for (std::int32_t k = 1; k <= leversteps; ++k) {
      const float b = leverstep * static_cast<float>(k);
      const float ob = run(b);
      if (ob > r.highest) {
        r.highest = ob;
        r.highestcut = b;
      }
      if (ob > r.uncut) r.rosefirst = true;
      if (AtTarget(ob, T)) {
        r.end = LeverEnd::Requirement;
        r.cut = b;
        r.o3 = ob;
        return r;
      }
      if (ob < T) {
        Refine(T, a, oa, b, ob, run, r);
        return r;
      }
      a = b;
      oa = ob;
    }
    r.end = r.rosefirst ? LeverEnd::RisesFirst : LeverEnd::NotReached;
    r.cut = a;
    r.o3 = oa;
  } catch (const ProgramStop& stop) {
    r.end = LeverEnd::Failed;
    r.cut = at;
    r.why = std::string(stop.StopText());
  }
  return r;
}

std::string_view LeverEndCode(LeverEnd end) {
  switch (end) {
    case LeverEnd::Requirement:
      break;
    case LeverEnd::AlreadyMet:
      return "already_met";
    case LeverEnd::RisesFirst:
      return "rises_first_not_reached";
    case LeverEnd::NotReached:
      return "not_reached_at_100_percent";
    case LeverEnd::OutOfTries:
      return "search_not_met";
    case LeverEnd::Failed:
      return "simulation_failed";
  }
  return "";
}
