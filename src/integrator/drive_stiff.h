#pragma once
// The stiff integrator driver: one call advances a simulation's concentrations to a target
// time, in the mode INDEX selects, and keeps the running averages, the error weights and the
// FILE record going around every step. Every failure writes its message to the report file and
// is handed back to the caller, which decides whether the run ends.

#include <cstdint>
#include <string>

#include "common/text_out.h"
#include "integrator/integrator.h"
#include "integrator/stiff_system.h"

// What a call works on: the integrator's state, the equations, and the report file.
struct StiffContext {
  Integrator& ig;
  StiffSystem& system;
  TextOut& report;
};

// INDEX, the mode of a call of DriveStiff, with the codes the messages quote. A call that
// succeeds returns KFLAG's code in it, which is Continue.
enum class StiffIndex : std::int32_t {
  Start = 1,     // check, build the sparse set-up, start, go to TOUT
  Reuse = 4,     // start with the sparse set-up of an earlier start
  Continue = 0,  // go on past TOUT, interpolate the values at TOUT
  Exact = 2,     // stop at TOUT (within a minute past it after 1 min)
  OneStep = 3,   // one step
  Changed = -1,  // continue with a new EPS, N or METHOD
};
static_assert(static_cast<std::int32_t>(Kflag::Success) ==
              static_cast<std::int32_t>(StiffIndex::Continue));

// Advances the N values Y from the integrator's time (T0 at INDEX 1 and 4) towards TOUT. On
// return Y holds the values at TOUT, which is the integrator's own time after INDEX 2 and 3
// (no interpolation), HSTART the last step used, and INDEX 0. At INDEX 1 the sparse solver is set
// up for the system's pattern; at INDEX 4 without a usable set-up of an earlier INDEX 1 call for
// the same N, the call is made as INDEX 1.
// How a call ended. A failed call has written its message to the report; why is the line that
// says, in the user's terms, where the integration stood and why it ended (the stop text of a
// run that ends there). After a failure the integrator is in no state to go on with: the next
// simulation starts it again.
struct [[nodiscard]] StiffOutcome {
  bool failed = false;
  std::string why{};
  explicit operator bool() const { return !failed; }
};

[[nodiscard]] StiffOutcome DriveStiff(StiffContext& c, std::int32_t N, float T0, float& HSTART,
                                      StiffVector& Y, float& TOUT, float EPS, std::int32_t METHOD,
                                      StiffIndex& INDEX);

// //" INSUFFICIENT WORKING STORAGE IN IW2 OR W2"// to the report, then the program stops: the
// integrator's storage cannot hold the problem. Also for a caller that finds a pattern too large
// before its first call (a pattern beyond maxjacentries entries or maxequations columns).
[[noreturn]] void InsufficientStorage(TextOut& report);
