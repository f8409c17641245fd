#include <csignal>
#include <cstdio>

#include "common/text_out.h"
#include "isodraw/isodraw_run.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write fails and isodraw says so, leaving the earlier picture, as
  // on a full disk, instead of being ended by the signal with a torn temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  TextOut console = TextOut::Screen(stdout);
  return isodraw::IsodrawMain(argc, argv, console);
}
