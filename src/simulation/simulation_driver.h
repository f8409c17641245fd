#pragma once
// One simulation of the box, from the initial composition at the start clock time to the end
// time: the integrator is led from event to event (print times, the rise of the mixing height,
// its hourly heights, sunrise and sunset), and the result is the peak running average of the
// first report species.

#include <cstdint>

#include "simulation/model.h"
#include "simulation/result_lines.h"

// What a simulation throws when its model's cancel flag was set.
struct SimulationCancelled {};

// Runs one simulation with the controlled levels voc0 (ppmC), nox0 and co0 (ppm) and returns
// the peak running average of report species 1; the peaks and their times of all report
// species are left in m.averages. printcode selects the result line of a DRAV or ISOP run; a
// single calculation (calcmark set) prints periodically instead.
float RunSim(Model& m, float voc0, float nox0, float co0, PrintCode printcode);

// The mechanism listing a calculation asked for, when it is still pending, produced as the
// next simulation would produce it; the request is then cleared.
void ListMechanismIfPending(Model& m);
