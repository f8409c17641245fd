#pragma once
// How a program's run ends: the text of its last console line and its exit status, whether it
// ran to its end, stopped on an error, or met a fault of its own.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "common/program_stop.h"
#include "common/text_out.h"

struct RunEnd {
  std::string stop_text;
  int status = 0;
};

// Runs a program's work. A ProgramStop ends it with the stop's text and status; any other
// exception is a fault of the program itself, which ends the run as an error stop with what is
// known, so that no run ends without a last line that says why.
template <class Work>
RunEnd RunUntilStop(Work&& work, std::string normal_text, std::string_view fault_prefix) {
  try {
    std::forward<Work>(work)();
    return {std::move(normal_text), 0};
  } catch (const ProgramStop& stop) {
    return {std::string(stop.StopText()), stop.Status()};
  } catch (const std::exception& fault) {
    return {std::string(fault_prefix) + fault.what(), 1};
  }
}

// The exit status once the last line is written. A console that could not be written is said
// on the standard error stream, and a run that would have ended well ends with failstatus: the
// status is all that is left to tell.
int CheckConsole(TextOut& console, std::string_view program, int status, int failstatus);
