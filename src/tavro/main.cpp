#include <malloc.h>

#include <csignal>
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
  // Past a file-size limit a write fails and the run stops naming the file, as on a full disk,
  // instead of the process being ended by the signal without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // The models of the workers (a few hundred kB each) are kept on the heap rather than mapped
  // one by one: giving back a mapping makes every core drop its view of it, which cost more
  // than a tenth of a millisecond per model at the end of each grid.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  TextOut console = TextOut::Screen(stdout);
  return TavroMain(argc, argv, console, LocalNow);
}
