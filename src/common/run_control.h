#pragma once
// The run state of the option loop: which data are present, what must be rebuilt before the
// next calculation, and the switches the calculations hand to each other.

#include <cstdint>
#include <string>

#include "common/fixed_text.h"

// tavro --csv: the tables of the run also as CSV files, and how many of each kind have been
// written, which numbers the next file of that kind (CsvFileName).
struct CsvTables {
  bool on = false;
  std::int32_t series = 0;
  std::int32_t grid = 0;
  std::int32_t drav = 0;
};

// What the values of the last EMIS or MASS option are: hourly fractions of the groups' initial
// levels (EMIS), or masses per area (MASS), whose emission follows the temperature.
enum class EmisMode : std::int16_t { Emis = 0, Mass = 1 };

// How the simulations of a planning option are listed, by what ran before or what runs now.
enum class RunKind : std::int32_t {
  None = 0,    // before any CALC, and after a timed option: a heading and the peaks alone
  Calc = 1,    // since a CALC: an ISOP without MAXT lists its peaks alone, with no heading
  Timed = -1,  // while a DRAV, or an ISOP with MAXT, runs: the peaks with their clock times,
               // and the sun times in the input summary
};

// The heading the next simulation prints before it runs, and then clears.
enum class HeadCode : std::int16_t {
  None = 0,
  Isop = 2,      // the simulations of the isopleth grid
  Drav = 3,      // the simulations of a DRAV option
  DravVocl = 4,  // its one simulation with the VOCL change of VOC
  VocTable = 5,  // its table of predicted changes in ozone for future changes in VOC
  NoxTable = 6,  // ... in NOx
  CoTable = 7,   // ... in CO
};

// Whether the next simulation builds the Jacobian pattern and the sparse ordering anew and takes
// the end time of the TIME option, or keeps those of the simulation before it. A new mechanism
// and the printouts of a single calculation ask for the rebuild. Composed: the pattern has been
// built and its once-only lines given for a batch of simulations (ComposeFirst), and the
// integrator's sparse ordering is still to be made by each model's next simulation.
enum class Pattern : std::int32_t { Keep = 0, Rebuild = 1, Composed = 2 };

struct RunControl {
  std::string cmdarg;    // the command-line argument as typed
  std::string basename;  // cmdarg without the extension of its last path component
  FixedText<4> option;
  bool more = true;
  FixedText<40> stamp;
  FixedText<30> mechfile;
  bool havemech = false;
  bool havezeni = false;
  bool havereac = false;
  bool haveemis = false;
  bool haveplace = false;
  bool emisread = false;
  EmisMode emismode = EmisMode::Emis;
  bool listmech = false;
  bool prnused = false;
  bool solarstale = true;
  bool dilustale = true;
  HeadCode headcode = HeadCode::None;
  RunKind runkind = RunKind::None;
  std::int32_t calcmark = 0;
  bool waterwarn = false;
  Pattern newpattern = Pattern::Rebuild;
  // tavro --general-kernels: every mechanism runs the general code, also one with compiled
  // kernels (for the tests and benchmarks that hold the two side by side).
  bool generalkernels = false;
  CsvTables csv;
};
