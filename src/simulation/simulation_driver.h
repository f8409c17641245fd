#pragma once
// One simulation of the box, from the initial composition at the start clock time to the end
// time: the integrator is led from event to event (print times, the rise of the mixing height,
// its hourly heights, sunrise and sunset), and the result is the peak running average of the
// first report species.

#include <cstdint>
#include <string>

#include "simulation/model.h"
#include "simulation/result_lines.h"

// What a simulation throws when its model's cancel flag was set.
struct SimulationCancelled {};

// Runs one simulation with the controlled levels voc0 (ppmC), nox0 and co0 (ppm) and returns
// the peak running average of report species 1; the peaks and their times of all report
// species are left in m.averages. printcode selects the result line of a DRAV or ISOP run; a
// single calculation (calcmark set) prints periodically instead.
// A failure of the integrator stops the run (ProgramStop with its text), after its message in
// the report, as a calculation that cannot go on without this simulation needs.
float RunSim(Model& m, float voc0, float nox0, float co0, PrintCode printcode);

// How a simulation ended: its peak, or the integrator's failure, which the caller judges.
struct [[nodiscard]] SimOutcome {
  float peak = 0.0f;
  bool failed = false;
  std::string why{};  // the failure's text, as a run that stops on it ends
  explicit operator bool() const { return !failed; }
};

// RunSim for a caller that goes on after a failed simulation (a member of a batch of
// estimates): the integrator's message still goes to the model's report, and the model starts
// its next simulation from the scenario, as every simulation does.
SimOutcome TrySim(Model& m, float voc0, float nox0, float co0, PrintCode printcode);

// The once-only part of the first simulation of a batch, with its levels, without simulating:
// the pattern and the kernels for it when a rebuild is due, the mechanism listing, the heading
// and the water warning, as that simulation would give them. Copies of the model made after it
// start where every later simulation of the batch starts (each makes its sparse ordering at its
// first simulation), so the first point need not run before the others.
void ComposeFirst(Model& m, float voc0, float nox0, float co0);

// The mechanism listing a calculation asked for, when it is still pending, produced as the
// next simulation would produce it; the request is then cleared.
void ListMechanismIfPending(Model& m);
