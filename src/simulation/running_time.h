#pragma once
// The running time of the simulations on the screen: the time the integration has reached, as
// one status text that overwrites itself, on a terminal only, so that redirected output never
// carries it. A day takes hundreds of steps and a planning run hundreds of days, far more than
// anyone can read, so one display serves all simulations of a run and writes at most ten times a
// second; the clock is read once per step, and not at all where nothing is shown.

#include <chrono>

#include "common/text_out.h"

class RunningTime {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration interval = std::chrono::milliseconds(100);

  // Shown on console when terminal is set (console.IsTerminal() for the screen), the first time
  // an interval after start.
  RunningTime(TextOut& console, bool terminal, Clock::time_point start = Clock::now())
      : console_(console), shown_(terminal), last_(start) {}

  // After a step that reached T (minutes).
  void Step(float T) {
    if (shown_) Show(T, Clock::now());
  }

  // T at the time now: written when the last text (or the start) is at least interval old. True
  // when it was written.
  bool Show(float T, Clock::time_point now);

 private:
  TextOut& console_;
  const bool shown_;
  Clock::time_point last_;
};
