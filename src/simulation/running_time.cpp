/*
 * Limits how often the running time is written: a call sooner than interval after the last text
 * does nothing.
 */
#include "simulation/running_time.h"

#include "common/field_format.h"

namespace {

constexpr Format kRunningTime(R"("T=", F7.2, \)");

}  // namespace

bool RunningTime::Show(float T, Clock::time_point now) {
  if (now - last_ < interval) return false;
  last_ = now;
  console_.StatusBegin();
  Write(console_, kRunningTime, {T});
  console_.StatusEnd();
  return true;
}
