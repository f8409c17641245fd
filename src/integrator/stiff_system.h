#pragma once
// What the stiff integrator knows of the equations it integrates: their rates, the sparsity
// pattern of their Newton matrix and the matrix itself, and what the simulation around the
// integration wants to hear after a step. The problem implements this interface (the simulation
// over the chemistry, tests over small systems with known solutions), so the integrator depends
// on nothing but common/.

#include <cstdint>
#include <span>

#include "common/table.h"

// The most equations the integrator's tables hold.
constexpr std::int32_t maxequations = 65;

// Concentrations or their rates of equations 1..N. One entry more than the equations: a
// problem may keep a value beside them (the chemistry keeps its third body there), and its own
// vectors are then of this very type, so the history columns are handed to it as they stand.
using StiffVector = Table<float, maxequations + 1>;

// The sparsity pattern of a Newton matrix of N equations, column by column: column j holds the
// rows JA(IA(j))..JA(IA(j + 1) - 1), where IA and JA count from 1 (IA[0] is IA(1)). IA has
// N + 1 entries and IA(N + 1) - 1 is the number of entries, the length of JA.
struct SparsePattern {
  std::int32_t N = 0;
  std::span<const std::int32_t> IA;
  std::span<const std::int32_t> JA;
};

struct Integrator;
struct CompiledLDU;

class StiffSystem {
 public:
  // dydt of equations 1..n at time t; t0 is the time at the start of the current step.
  // Entries of y the system holds fixed may be overwritten with their fixed values.
  virtual void Rates(std::int32_t n, float t, StiffVector& y, StiffVector& dydt, float t0) = 0;

  // The pattern of the Newton matrix, asked for when the integrator sets up its sparse solver
  // (the first call of a simulation that does not reuse an earlier set-up). It must hold every
  // entry NewtonMatrix writes and stay as it is while the set-up is in use.
  virtual SparsePattern Pattern() const = 0;

  // Factorisation and solve compiled for the pattern, which the solver takes when they were
  // made for the structure it set up for the pattern; null: the general code.
  virtual const CompiledLDU* CompiledSolver() const { return nullptr; }

  // The Newton matrix I - H*l1*J at the concentrations y, J the Jacobian of the rates as the
  // last Rates call evaluated them: values[p - 1] is entry p of the pattern's JA.
  virtual void NewtonMatrix(const StiffVector& y, float H, float l1, std::span<float> values) = 0;

  // Running averages: called with start set when a simulation is initialised, then after each
  // successful step whose time has reached the time this call returned; returns the time at
  // which it wants the next call. Reads the history, T, HPREV and QORD of ig.
  virtual float TrackAverages(const Integrator& ig, bool start) = 0;

  // After every successful step, with the step's time and values (the FILE record).
  virtual void StepTaken(float T, const StiffVector& Y) = 0;

 protected:
  ~StiffSystem() = default;
};
