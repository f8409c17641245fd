#pragma once
// Running averages of the report species: every whole minute of a simulation each report
// species is sampled from the integrator's history, a window of samples is integrated with
// Simpson's rule, and the highest window average and the time its window is centred on are
// kept. Standards are stated as such averages, so these are the results a calculation reports.

#include <cstdint>

#include "common/table.h"
#include "integrator/integrator.h"
#include "mechanism/report_species.h"

constexpr std::int32_t maxavghours = 8;                   // longest window, hours
constexpr std::int32_t maxavgwindow = 60 * maxavghours;   // ... in minutes
constexpr std::int32_t maxavgsamples = maxavgwindow + 1;  // samples of the longest window
constexpr float notpassedlevel = 1.0e-5f;  // peaks above it may count as still rising

// The window, from the averaging time of the CALC option; one hour until it is given.
struct AverageSettings {
  std::int32_t avgwin = 60;    // minutes
  std::int32_t avgpts = 61;    // samples per window
  std::int32_t avgpairs = 29;  // interior sample pairs
  std::int32_t avgdiv = 180;   // turns a Simpson sum into an average
  std::int32_t avgmid = 31;    // the centre, in samples from the newest plus one
};

// A window of hours whole hours; false, with the settings unchanged, unless hours is 1 to 8.
bool SetAverageWindow(AverageSettings& settings, std::int32_t hours);

// The samples and sums of one report species.
struct SpeciesAverage {
  // The window: oldest first while it fills; once full, a ring of avgwin samples whose oldest is
  // at position oldest.
  Table<float, maxavgsamples> samples;
  std::int32_t oldest = 1;
  Table<float, maxavgsamples> fresh;  // samples of the current pass
  float nextsample = 1.0f;            // time of the next whole-minute sample
  std::int32_t count = 0;             // samples in the window (at most avgpts)
  float sum4 = 0.0f;                  // window samples of Simpson weight 4
  float sum2 = 0.0f;                  // ... of weight 2
  float lastwindow = 0.0f;            // Simpson sum of the newest window; average at the end
};

struct RunningAverages {
  AverageSettings settings;
  Table<SpeciesAverage, maxisospecie> species;
  // Per report species: the highest Simpson sum, an average once the simulation has ended, and
  // the centre time (minutes) of its window, negated at the end when the average was still at
  // its highest (the peak was not passed).
  Table<float, maxisospecie> avgpeak;
  Table<float, maxisospecie> avgtime;
  bool ended = false;  // the final division is made
};

// With start set: the averages of a new simulation begin at the integrator's values at its
// time T (0). Otherwise: the samples due up to the step that has just ended at T (and not after
// tend) are taken from the history and enter the windows; at T >= tend the peaks become
// averages, once. nextsample is the time of the next call that will find something to do.
void TrackAverages(RunningAverages& avg, const ReportSpecies& rep, const Integrator& ig, float tend,
                   bool start, float& nextsample);
