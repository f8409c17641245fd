#pragma once
// A command reader on a small command file in a scratch folder, console and echo captured.

#include <gtest/gtest.h>

#include <string>

#include "common/program_stop.h"
#include "reader/command_reader.h"
#include "support/temp_dir.h"

// A reader on a command file holding the given text, with console and echo captured.
struct ReaderOn {
  TempDir dir;
  std::string console_text, report_text;
  TextOut console{&console_text}, report{&report_text};
  Reader r;

  explicit ReaderOn(const std::string& text) {
    TempDir::Write("cmd.INP", text);
    r.console = &console;
    r.report = &report;
    EXPECT_TRUE(r.OpenCommandFile("cmd.INP"));
    GetLine(r);
  }
  // Runs the step and returns its stop text, or "" when it returned normally.
  template <typename F>
  std::string StopOf(F step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      return std::string(stop.StopText());
    }
    return "";
  }
};

inline std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
