#pragma once
// The plotter's screen: lines written to the console and the pauses that wait for Enter.

#include <cstdio>
#include <string_view>

#include "common/text_out.h"

struct Screen {
  TextOut& out;
  std::FILE* keyboard = nullptr;  // where Enter is awaited; none: no waiting
  bool nameline = false;          // the line collecting the drawn species is open
};

// Ends the line of drawn species names, if it is open, before anything else is written.
void EndNameLine(Screen& screen);

// Writes the prompt and waits for a line from the keyboard. The end of the input lets the run
// go on, so that a script never hangs.
void Pause(Screen& screen, std::string_view prompt);
