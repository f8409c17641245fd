/*
 * Runs the plotter with standard output as console and standard input as keyboard.
 */
#include <cstdio>

#include "common/text_out.h"
#include "ganto/ganto_main.h"

int main(int argc, char** argv) {
  TextOut console = TextOut::Screen(stdout);
  return GantoMain(argc, argv, console, stdin);
}
