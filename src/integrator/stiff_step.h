#pragma once
// One step of the stiff integration: backward differentiation formulas of orders 1 to 5 in
// Nordsieck form, a Newton corrector on the problem's sparse Newton matrix, the error test, and
// the choice of the order and the step size of the next step.

#include "integrator/integrator.h"
#include "integrator/stiff_system.h"

// Advances ig.YHIST from ig.T to ig.T + ig.H. On return ig.KFLAG is Success (step taken: T
// advanced, HLAST the step used, H the step proposed for the next call), ErrorTestAtHlow (the
// error test failed at the smallest step HLOW), ErrorTooSmall (the error test failed nine times
// in this call) or CorrectorAtHlow (the corrector did not converge, or the positivity guard or a
// zero pivot rejected the step, at HLOW); after a failure T and YHIST are as on entry, the
// history scaled to the last step tried. ig.RESTART is read on entry and is Continue on return.
// The sparse solver must be set up for the system's pattern.
void StiffStep(Integrator& ig, StiffSystem& system);
