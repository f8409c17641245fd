#include <csignal>
#include <cstdio>

#include "common/text_out.h"
#include "ganto/ganto_main.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write fails and the run ends naming the file, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  TextOut console = TextOut::Screen(stdout);
  return GantoMain(argc, argv, console, stdin);
}
