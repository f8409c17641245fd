#include "simulation/running_averages.h"

#include <algorithm>
#include <limits>

#include "integrator/interp.h"

namespace {

// After the final division nothing is left to sample.
constexpr float nomoresamples = std::numeric_limits<float>::max();

void Begin(RunningAverages& avg, const ReportSpecies& rep, const Integrator& ig) {
  for (std::int32_t i = 1; i <= rep.nrepspec; ++i) {
    SpeciesAverage& a = avg.species[i];
    a.samples[1] = ig.YHIST[1][rep.repindex[i]];
    a.oldest = 1;
    a.count = 1;
    a.nextsample = ig.T + 1.0f;
    a.sum4 = 0.0f;
    a.sum2 = 0.0f;
    a.lastwindow = 0.0f;
    avg.avgpeak[i] = 0.0f;
    avg.avgtime[i] = 0.0f;
  }
  avg.ended = false;
}

// Sample n of the J just taken, whose pass began at nextsample - J.
void Enter(const AverageSettings& w, SpeciesAverage& a, float& peak, float& peaktime,
           std::int32_t J, std::int32_t n) {
  const float v = a.fresh[n];
  if (a.count <= w.avgwin) {
    ++a.count;
    a.samples[a.count] = v;
    if (a.count < w.avgpts) return;
    a.sum4 = a.samples[w.avgwin];
    a.sum2 = 0.0f;
    for (std::int32_t r = 1; r <= w.avgpairs; ++r) {
      a.sum4 = a.sum4 + a.samples[2 * r];
      a.sum2 = a.sum2 + a.samples[2 * r + 1];
    }
  }
  // The window is the avgwin samples kept and v. Once it has been summed, its oldest sample
  // leaves and v takes its place in the ring; the first time round the ring is samples 2..avgwin
  // and then 1, v being both the first and the last of the full table.
  const std::int32_t second = a.oldest == w.avgwin ? 1 : a.oldest + 1;
  const float S = v + 2.0f * a.sum2 + 4.0f * a.sum4 + a.samples[a.oldest];
  const float sum2 = a.sum2;
  a.sum2 = a.sum4 - a.samples[second];
  a.sum4 = v + sum2;
  a.samples[a.oldest] = v;
  a.oldest = second;
  a.lastwindow = S;
  if (S > peak) {
    peak = S;
    peaktime = a.nextsample - static_cast<float>(J) + static_cast<float>(n) - 1.0f -
               static_cast<float>(w.avgwin / 2);
  }
}

void Sample(RunningAverages& avg, const Integrator& ig, std::int32_t i, std::int32_t k,
            float tend) {
  const AverageSettings& w = avg.settings;
  SpeciesAverage& a = avg.species[i];
  const bool final = ig.T >= tend;
  for (;;) {
    std::int32_t J = 0;
    for (std::int32_t j = 1; j <= w.avgpts; ++j) {
      const float t = a.nextsample + static_cast<float>(j - 1);
      if (t > ig.T || t > tend) break;
      a.fresh[j] = HistoryValue(ig, k, t);
      J = j;
    }
    // The last sample of a full pass is taken again as the first of the next one.
    const bool full = J == w.avgpts;
    if (full) J = w.avgpts - 1;
    a.nextsample = a.nextsample + static_cast<float>(J);
    for (std::int32_t n = 1; n <= J; ++n) Enter(w, a, avg.avgpeak[i], avg.avgtime[i], J, n);
    // A pass holds at most one window of samples. In the final call the samples still due up
    // to tend are all taken, however long the last step was.
    const bool more = final ? full && a.nextsample <= tend : a.nextsample < ig.T;
    if (!more) break;
  }
  if (final) {
    const float divisor = static_cast<float>(w.avgdiv);
    avg.avgpeak[i] = avg.avgpeak[i] / divisor;
    a.lastwindow = a.lastwindow / divisor;
    if (a.lastwindow >= avg.avgpeak[i] && avg.avgpeak[i] > notpassedlevel) {
      avg.avgtime[i] = -avg.avgtime[i];
    }
  }
}

}  // namespace

bool SetAverageWindow(AverageSettings& settings, std::int32_t hours) {
  if (hours < 1 || hours > maxavghours) return false;
  settings.avgwin = 60 * hours;
  settings.avgpts = 60 * hours + 1;
  settings.avgpairs = 30 * hours - 1;
  settings.avgdiv = 180 * hours;
  settings.avgmid = 30 * hours + 1;
  return true;
}

void TrackAverages(RunningAverages& avg, const ReportSpecies& rep, const Integrator& ig, float tend,
                   bool start, float& nextsample) {
  if (start) {
    Begin(avg, rep, ig);
  } else if (!avg.ended) {
    for (std::int32_t i = 1; i <= rep.nrepspec; ++i) Sample(avg, ig, i, rep.repindex[i], tend);
    avg.ended = ig.T >= tend;
  }
  if (avg.ended) {
    nextsample = nomoresamples;
  } else {
    // With an end time between whole minutes the step that reaches it finds no sample due,
    // yet it must still turn the sums into averages.
    nextsample = rep.nrepspec >= 1 ? std::min(avg.species[1].nextsample, tend) : tend;
  }
}
