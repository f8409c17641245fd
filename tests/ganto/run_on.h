#pragma once
// A plotter run on an options file in a scratch folder, with the data of a fixture, the screen,
// the plot-description file and the message file captured.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/program_stop.h"
#include "ganto/ganto_run.h"
#include "iso_fixture.h"
#include "support/temp_dir.h"

struct RunOn {
  TempDir dir;
  std::string screen_text;
  TextOut console{&screen_text};
  GantoRun run{console, nullptr};

  RunOn(const std::string& options, const IsoFixture& data) {
    TempDir::Write("RUN1.INF", options);
    run.infobase = "RUN1";
    run.isobase = "DAY";
    run.iso = data.Data();
    EXPECT_TRUE(run.reader.OpenOptionsFile("RUN1.INF"));
    EXPECT_TRUE(run.plot.Create("RUN1.PRN"));
    EXPECT_TRUE(run.errmes.Create("ErrMes.tmp"));
    run.reader.errmes = &run.errmes;
    run.reader.plot = &run.plot;
    run.reader.infoname = run.infobase;
    run.output.plot = &run.plot;
  }
  // Runs the step and returns the stop text, or "" when it returned normally.
  template <typename F>
  std::string StopOf(F step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      return std::string(stop.StopText());
    }
    return "";
  }
  // The plot-description file as written so far.
  std::string Plot() {
    run.plot.Close();
    return TempDir::Read("RUN1.PRN");
  }
  // The message of the options reader's report: the third line of the message file.
  std::string Message() {
    run.errmes.Close();
    std::string text = TempDir::Read("ErrMes.tmp");
    std::size_t first = text.find('\n') + 1;
    std::size_t second = text.find('\n', first) + 1;
    return text.substr(second, text.find('\n', second) - second);
  }
};

inline IsoFixture OzoneAndNo2() {
  IsoFixture f;
  f.Add("O3", [](int iv, int ix) {
    float x = (iv - 1) / 10.0f, y = (ix - 1) / 10.0f;
    return 0.04f + 0.3f * x * std::exp(-(y - 0.6f * x) * (y - 0.6f * x) / 0.08f);
  });
  f.Add("NO2", [](int iv, int ix) {
    return 0.001f + 0.08f * (ix - 1) / 10.0f * (1.0f - 0.05f * (iv - 1) / 10.0f);
  });
  return f;
}
