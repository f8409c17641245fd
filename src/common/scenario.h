#pragma once
// The frame of every calculation: title, simulated period, place and date, accuracy and report
// width. Read by the TITLE, TIME, PLACE and MOD... options; read by every subsystem.

#include <cstdint>

#include "common/fixed_text.h"

struct Scenario {
  FixedText<72> title;
  std::int32_t startclock = 800;  // HHMM, local daylight time
  std::int32_t endclock = 1900;   // the end clock time given, plus 100
  float startmin = 0.0f;          // minutes after midnight; 0 until a TIME option is read
  float endmin = 0.0f;
  float tend = 600.0f;  // length of the simulation, minutes
  FixedText<24> city{"Los Angeles, CA"};
  float latitude = 34.058f;
  float longitude = 118.25f;
  float timezone = 7.0f;
  std::int32_t year = 1990;
  std::int32_t month = 6;
  std::int32_t day = 21;
  float EPS = 0.003f;       // integration tolerance
  float tension = 2.0f;     // tension of the control-strategy spline fits
  std::int32_t width = 80;  // report width, 80 or 132
};
