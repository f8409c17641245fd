/*
 * Runs IsodrawMain on standard output and returns its exit status.
 */
#include <cstdio>

#include "common/text_out.h"
#include "isodraw/isodraw_run.h"

int main(int argc, char** argv) {
  TextOut console = TextOut::Screen(stdout);
  return isodraw::IsodrawMain(argc, argv, console);
}
