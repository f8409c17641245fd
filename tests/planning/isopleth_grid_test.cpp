// The grid runner: points in grid order whatever the number of workers (their texts and their
// CSV rows), a stop at one point ends the grid exactly as one point after another would, and
// the model goes on from the state the last point left.

#include "planning/isopleth_grid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "simulation/simulation_driver.h"
#include "tavro/tavro_run.h"

namespace {

constexpr Format kPointLine("(\" point\", I4)");
constexpr Format kStartLine("(\" start at\", I4)");

// The once-only part of the first point, on the calling thread: what every copy then starts
// from.
void GridStart(Model& m, std::int32_t n) {
  Write(m.console, kStartLine, {n});
  m.control.headcode = HeadCode::Isop;
}

struct GridRun {
  std::string console_text;
  std::string iso_text;
  std::string csv_text;
  TextOut console{&console_text};
  TextOut iso{&iso_text};
  TextOut csv{&csv_text};
  std::unique_ptr<TavroRun> run = std::make_unique<TavroRun>(console, [] { return std::tm{}; });
  std::string stop;

  // A point that fails stops with a ProgramStop, or with no room for its memory (outofroom).
  GridRun(std::int32_t first, std::int32_t workers, std::int32_t failat, bool outofroom = false) {
    run->isofile = &iso;
    run->gridcsv = &csv;
    try {
      RunGrid(*run, first, workers, GridStart, [failat, outofroom](Model& m, std::int32_t n) {
        // Every point starts from the state the start left.
        if (m.control.headcode != HeadCode::Isop) throw ProgramStop(" not started");
        // What a simulation leaves in the model, and what it writes where.
        m.sim.t = static_cast<float>(n);
        m.sim.voc0 = static_cast<float>(n);
        m.sim.nox0 = static_cast<float>(n) / 4.0f;
        m.averages.avgpeak[1] = static_cast<float>(n) / 8.0f;
        Write(m.console, kPointLine, {n});
        Write(*m.isofile, kPointLine, {n});
        if (n == failat) {
          m.console.Line(" the integrator gave up");
          if (outofroom) throw std::bad_alloc();
          throw ProgramStop(" stopped at a point");
        }
      });
    } catch (const ProgramStop& s) {
      stop = std::string(s.StopText());
    } catch (const std::bad_alloc&) {
      stop = " no room";
    }
  }
};

std::string Points(std::int32_t first, std::int32_t last) {
  std::string text;
  for (std::int32_t n = first; n <= last; ++n) text += FormatText(kPointLine, {n});
  return text;
}

// The console of points first .. last after the start.
std::string Console(std::int32_t first, std::int32_t last) {
  return FormatText(kStartLine, {first}) + Points(first, last);
}

// The CSV rows of what the points of Points left in their models: VOC n, NOx n/4, O3 n/8.
std::string Rows(std::int32_t first, std::int32_t last) {
  std::string text;
  for (std::int32_t n = first; n <= last; ++n) {
    char row[64];
    std::snprintf(row, sizeof row, "%g,%g,%g\n", n * 1.0, n / 4.0, n / 8.0);
    text += row;
  }
  return text;
}

TEST(RunGrid, GridOrderWhateverTheWorkers) {
  for (std::int32_t workers : {1, 2, 3, 8, 121}) {
    GridRun g(1, workers, 0);
    EXPECT_EQ(g.console_text, Console(1, 121)) << workers;
    EXPECT_EQ(g.iso_text, Points(1, 121)) << workers;
    EXPECT_EQ(g.csv_text, Rows(1, 121)) << workers;
    EXPECT_EQ(g.stop, "");
    // The model goes on from where point 121 left it.
    EXPECT_EQ(g.run->sim.t, 121.0f) << workers;
  }
  GridRun resumed(42, 4, 0);
  EXPECT_EQ(resumed.console_text, Console(42, 121));
  EXPECT_EQ(resumed.csv_text, Rows(42, 121));
}

// Whatever a point throws, a stop or an exception of the program itself such as an allocation
// failure, it is raised in grid order on the calling thread.
TEST(RunGrid, StopAtAPointEndsTheGridThere) {
  for (bool outofroom : {false, true}) {
    for (std::int32_t failat : {1, 2, 57, 121}) {
      for (std::int32_t workers : {1, 3, 8}) {
        GridRun g(1, workers, failat, outofroom);
        EXPECT_EQ(g.stop, outofroom ? " no room" : " stopped at a point");
        EXPECT_EQ(g.console_text, Console(1, failat) + " the integrator gave up\n")
            << failat << " " << workers;
        EXPECT_EQ(g.iso_text, Points(1, failat)) << failat << " " << workers;
        // The stopped point has no result to write.
        EXPECT_EQ(g.csv_text, Rows(1, failat - 1)) << failat << " " << workers;
      }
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
    RunGrid(*run, 1, 4, GridStart, [](Model& m, std::int32_t n) {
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

// The writing of the points in grid order is left by an exception of its own (a write that
// failed): the points under way are cancelled all the same, so the stop is raised at once and
// not after the rest of the grid.
TEST(RunGrid, PointsUnderWayEndWhenTheWritingFails) {
  std::string console_text;
  TextOut console(&console_text);
  auto run = std::make_unique<TavroRun>(console, [] { return std::tm{}; });
  std::atomic<int> uncancelled{0};
  std::string stop;
  try {
    RunGrid(
        *run, 1, 4, GridStart,
        [&uncancelled](Model& m, std::int32_t n) {
          if (n < 3) return;
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(600);
          while (std::chrono::steady_clock::now() < until) {
            if (m.cancel != nullptr && m.cancel->load()) throw SimulationCancelled{};
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          ++uncancelled;
        },
        [](Model&, std::int32_t n) {
          if (n == 2) throw ProgramStop(" the report could not be written");
        });
  } catch (const ProgramStop& s) {
    stop = std::string(s.StopText());
  }
  EXPECT_EQ(stop, " the report could not be written");
  EXPECT_EQ(uncancelled.load(), 0);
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
