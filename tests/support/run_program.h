#pragma once
// Runs a built program in the current folder and keeps what a user sees: the console and the
// exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

struct ProgramResult {
  int status;  // -1 when the program did not end by itself
  std::string console;
};

// In the sanitizer build a program that meets a fault must not end like one that stops on bad
// input (tavro's error stops end with 1, as the sanitizers' reports do by default): every report
// aborts the program, and the report itself fails the test that ran it, whatever that test
// looks at. Options the caller has set in the environment come first, so these win.
inline constexpr const char* kSanitizerEnvironment =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}halt_on_error=1:abort_on_error=1:"
    "detect_leaks=1\" "
    "UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:abort_on_error=1:"
    "print_stacktrace=1\" ";

inline bool HasSanitizerReport(const std::string& console) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           ": runtime error: ", "WARNING: ThreadSanitizer"}) {
    if (console.find(mark) != std::string::npos) return true;
  }
  return false;
}

inline ProgramResult RunProgram(const std::string& binary, const std::string& args) {
  std::string command =
      std::string(kSanitizerEnvironment) + binary + " " + args + " > console.txt 2>&1 < /dev/null";
  int raw = std::system(command.c_str());
  // The shell reports a program ended by a signal as 128 + the signal's number.
  int status = WIFEXITED(raw) && WEXITSTATUS(raw) < 128 ? WEXITSTATUS(raw) : -1;
  ProgramResult result{status, TempDir::Read("console.txt")};
  if (HasSanitizerReport(result.console)) {
    ADD_FAILURE() << "sanitizer report from " << binary << " " << args << ":\n" << result.console;
  }
  return result;
}

inline std::string LastLine(const std::string& text) {
  if (text.empty()) return "";
  std::string t = text.substr(0, text.size() - 1);
  return t.substr(t.rfind('\n') + 1);
}
