#pragma once
// The state of one simulation, rebuilt at every start, and the few values carried from one
// simulation to the next.

#include <cstdint>

#include "chemistry/species_rates.h"
#include "common/table.h"
#include "integrator/drive_stiff.h"
#include "mechanism/mechanism.h"

constexpr float initialstep = 1.0e-10f;   // minutes
constexpr float defaultwater = 20000.0f;  // ppm
constexpr float nolightstop = 2000.0f;    // minutes: no further light stop
constexpr float referencetemp = 298.15f;

struct SimulationState {
  SpeciesVector conc;
  SpeciesVector dcdt;
  float t = 0.0f;
  float tout = 0.0f;
  float step = initialstep;
  StiffIndex INDEX = StiffIndex::Start;
  float epscopy = 0.0f;
  float nexthour = 0.0f;
  float E1 = 0.0f;
  float E2 = nolightstop;
  float nextlight = nolightstop;
  float nextprint = 0.0f;
  float printint = 60.0f;
  float voc0 = 0.0f;
  float nox0 = 0.0f;
  float co0 = 0.0f;
  bool rowsuppress = false;  // DRAV prints its own table rows
  float vocl = 0.0f;         // the DRAV VOCL percentage, for its heading
  // Kept between simulations: the end time captured when the pattern was last rebuilt.
  float savedtend = 600.0f;
};
