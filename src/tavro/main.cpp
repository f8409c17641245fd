/*
 * Hands the arguments, a console on standard output and a local-time clock to TavroMain, whose
 * result is the exit status.
 */
#include <cstdio>
#include <ctime>

#include "common/text_out.h"
#include "tavro/option_loop.h"

namespace {

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

}  // namespace

int main(int argc, char** argv) {
  TextOut console = TextOut::Screen(stdout);
  return TavroMain(argc, argv, console, LocalNow);
}
