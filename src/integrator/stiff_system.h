#pragma once
// What the stiff integrator knows of the equations it integrates. The Jacobian comes from the
// reaction table (newton_matrix.h); everything else the integrator needs from the chemistry and
// from the simulation around it passes through this interface, so the integrator depends on
// neither. The simulation layer implements it over the species-rate function; tests implement
// it over small systems with known solutions.

#include <cstdint>

#include "common/table.h"
#include "mechanism/mechanism.h"

// Concentrations or their rates, indexed like spname. Of the same type as the species-rate
// function's vectors, so the integrator's history columns are handed to it as they stand.
using StiffVector = Table<float, maxspname>;

struct Integrator;

class StiffSystem {
 public:
  // dydt (ppm/min) of species 1..n at time t; t0 is the time at the start of the current step.
  // Entries of y the system holds fixed may be overwritten with their fixed values.
  virtual void Rates(std::int32_t n, float t, StiffVector& y, StiffVector& dydt, float t0) = 0;

  // The dilution rate D (1/min) the last Rates call applied to every diluted species.
  virtual float DilutionRate() const = 0;

  // The deposition loss rate (1/min) the last Rates call applied to species i (its rate lost
  // y(i) times this value); 0 for a species that is not deposited.
  virtual float DepositionRate(std::int32_t i) const = 0;

  // Running averages: called with start set when a simulation is initialised, then after each
  // successful step whose time has reached the time this call returned; returns the time at
  // which it wants the next call. Reads the history, T, HPREV and QORD of ig.
  virtual float TrackAverages(const Integrator& ig, bool start) = 0;

  // After every successful step, with the step's time and values (the FILE record).
  virtual void StepTaken(float T, const StiffVector& Y) = 0;

 protected:
  ~StiffSystem() = default;
};
