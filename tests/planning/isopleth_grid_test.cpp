// The grid runner: points in grid order whatever the number of workers, a stop at one point
// ends the grid exactly as one point after another would, and the model goes on from the
// state the last point left.

#include "planning/isopleth_grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "simulation/simulation_driver.h"
#include "tavro/tavro_run.h"

namespace {

constexpr Format kPointLine("(\" point\", I4)");

struct GridRun {
  std::string console_text;
  std::string iso_text;
  TextOut console{&console_text};
  TextOut iso{&iso_text};
  std::unique_ptr<TavroRun> run = std::make_unique<TavroRun>(console, [] { return std::tm{}; });
  std::string stop;

  GridRun(std::int32_t first, std::int32_t workers, std::int32_t failat) {
    run->isofile = &iso;
    try {
      RunGrid(*run, first, workers, [failat](Model& m, std::int32_t n) {
        // What a simulation leaves in the model, and what it writes where.
        m.sim.t = static_cast<float>(n);
        m.control.headcode = 0;
        Write(m.console, kPointLine, {n});
        Write(*m.isofile, kPointLine, {n});
        if (n == failat) {
          m.console.Line(" the integrator gave up");
          throw ProgramStop(" stopped at a point");
        }
      });
    } catch (const ProgramStop& s) {
      stop = std::string(s.StopText());
    }
  }
};

std::string Points(std::int32_t first, std::int32_t last) {
  std::string text;
  for (std::int32_t n = first; n <= last; ++n) text += FormatText(kPointLine, {n});
  return text;
}

TEST(RunGrid, GridOrderWhateverTheWorkers) {
  for (std::int32_t workers : {1, 2, 3, 8, 121}) {
    GridRun g(1, workers, 0);
    EXPECT_EQ(g.console_text, Points(1, 121)) << workers;
    EXPECT_EQ(g.iso_text, Points(1, 121)) << workers;
    EXPECT_EQ(g.stop, "");
    // The model goes on from where point 121 left it.
    EXPECT_EQ(g.run->sim.t, 121.0f) << workers;
  }
  GridRun resumed(42, 4, 0);
  EXPECT_EQ(resumed.console_text, Points(42, 121));
}

TEST(RunGrid, StopAtAPointEndsTheGridThere) {
  for (std::int32_t failat : {1, 2, 57, 121}) {
    for (std::int32_t workers : {1, 3, 8}) {
      GridRun g(1, workers, failat);
      EXPECT_EQ(g.stop, " stopped at a point");
      EXPECT_EQ(g.console_text, Points(1, failat) + " the integrator gave up\n")
          << failat << " " << workers;
      EXPECT_EQ(g.iso_text, Points(1, failat)) << failat << " " << workers;
    }
  }
}

// Points still being simulated when the run stops are told to end: a grid whose later points
// would take very long ends as soon as the stopped point is reached.
TEST(RunGrid, PointsUnderWayEndWhenTheRunStops) {
  std::string console_text;
  TextOut console(&console_text);
  auto run = std::make_unique<TavroRun>(console, [] { return std::tm{}; });
  std::string stop;
  try {
    RunGrid(*run, 1, 4, [](Model& m, std::int32_t n) {
      if (n == 3) throw ProgramStop(" stopped at a point");
      if (n < 3) return;
      // Much longer than the test may take, unless the grid lets it go.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(600);
      while (std::chrono::steady_clock::now() < until) {
        if (m.cancel != nullptr && m.cancel->load()) throw SimulationCancelled{};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  } catch (const ProgramStop& s) {
    stop = std::string(s.StopText());
  }
  EXPECT_EQ(stop, " stopped at a point");
}

TEST(GridPointLevels, NoxVariesFastest) {
  struct Case {
    std::int32_t n;
    float voc, nox;
  } cases[] = {{1, 0.0f, 0.0f},
               {11, 0.0f, 10.0f * 0.14f * 0.1f},
               {12, 2.0f * 0.1f, 0.0f},
               {42, 3.0f * 2.0f * 0.1f, 8.0f * 0.14f * 0.1f},
               {121, 10.0f * 2.0f * 0.1f, 10.0f * 0.14f * 0.1f}};
  for (const Case& c : cases) {
    GridLevels g = GridPointLevels(c.n, 2.0f, 0.14f);
    EXPECT_EQ(g.voc, c.voc) << c.n;
    EXPECT_EQ(g.nox, c.nox) << c.n;
  }
}

}  // namespace
