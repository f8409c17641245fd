/*
 * Flushes the console; a failed write, now or earlier, turns status 0 into failstatus, while a
 * nonzero status passes unchanged.
 */
#include "common/run_end.h"

#include <cstdio>
#include <cstring>
#include <string>

int CheckConsole(TextOut& console, std::string_view program, int status, int failstatus) {
  if (console.Flush() || status != 0) return status;
  std::fprintf(stderr, "%s: standard output: %s\n", std::string(program).c_str(),
               std::strerror(console.Error()));
  return failstatus;
}
