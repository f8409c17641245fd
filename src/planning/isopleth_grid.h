#pragma once
// The simulations of an isopleth grid. Each grid point starts from the scenario alone, so the
// points can be simulated side by side on worker threads, each with a copy of the model; what
// they write is handed on in grid order, so the run's files and screen are the same whatever
// the number of workers.

#include <cstdint>
#include <functional>

#include "isofile/iso_layout.h"
#include "simulation/model.h"

// VOC (ppmC) and NOx (ppm) of grid point n (1 .. 121, NOx varying fastest).
struct GridLevels {
  float voc;
  float nox;
};
GridLevels GridPointLevels(std::int32_t n, float vocscale, float noxscale);

// What is done for grid point n on a model: one simulation that writes its lines to the
// model's console and report and its record to the model's isofile. The levels and peaks it
// leaves in the model become the point's row of the model's gridcsv, when there is one.
using GridSimulation = std::function<void(Model&, std::int32_t n)>;

// What follows the output of grid point n once it is written out in grid order while workers
// run the grid.
using GridWritten = std::function<void(Model&, std::int32_t n)>;

// On a terminal, the points written so far, as one line that wipes itself before the next
// output.
void ShowGridProgress(Model& m, std::int32_t n);

// Runs grid points first .. 121 in order on up to workers threads (1: on the calling thread).
// start(m, first) is done on the calling thread before any point: the once-only part of the
// first point's simulation, after which a copy of m starts any point as m would start the
// second one. A stop at point n ends the grid as it would end one point after another: the
// output of points first .. n, then the stop is raised. Afterwards m holds the state left by
// point 121, as after a run one point after another.
void RunGrid(Model& m, std::int32_t first, std::int32_t workers, const GridSimulation& start,
             const GridSimulation& simulate, const GridWritten& written = ShowGridProgress);

// The grid of an ISOP option: the simulation of each point with the CO level co0 and the
// isopleth result line, so that its listing line goes out, and then its data record.
void RunIsoGrid(Model& m, std::int32_t first, float vocscale, float noxscale, float co0,
                std::int32_t workers);

// The processors this process may run on, at most 121 (one per grid point).
std::int32_t DefaultWorkers();
