// The averaging window of a peak against the hour after sunset.

#include "simulation/peak_window.h"

#include <gtest/gtest.h>

namespace {

// A run from 8:00 with its sunset at 20:03 (720 + 3 minutes after the start), as on the
// example's day.
TEST(PeakWindow, EndsMoreThanAnHourAfterSunset) {
  const struct {
    const char* name;
    float start, centre;
    std::int32_t window;
    bool known, night;
    float from, to;
  } cases[] = {
      {"8 hours ending at 21:03, the hour's grace", 800, 543, 480, true, false, 1303, 2103},
      {"8 hours ending at 21:04", 800, 544, 480, true, true, 1304, 2104},
      {"8 hours ending at 22:00", 800, 600, 480, true, true, 1400, 2200},
      {"1 hour centred on 18:54", 800, 654, 60, true, false, 1824, 1924},
      {"1 hour ending at 21:30", 800, 780, 60, true, true, 2030, 2130},
      {"a window never filled", 800, 0, 480, false, false, 0, 0},
      {"a run that starts after sunset", 2200, 240, 480, true, true, 2200, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PeakWindow w = PeakWindowAt(c.centre, c.start, 2003.0f, c.window);
    EXPECT_EQ(w.known, c.known);
    EXPECT_EQ(w.night, c.night);
    EXPECT_EQ(w.from, c.from);
    EXPECT_EQ(w.to, c.to);
  }
}

}  // namespace
