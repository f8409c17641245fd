#pragma once
// Where the sun stands for the place and date of the PLACE option: the solar-position routine,
// the hourly zenith-angle table of the simulated period with solar noon, sunrise and sunset, the
// zenith angle at any simulated time, and the HHMM clock arithmetic the environment uses.

#include <cstdint>

#include "common/scenario.h"
#include "common/table.h"
#include "common/text_out.h"
#include "reader/source_files.h"

// Entries of the hourly zenith-angle table: one a simulated hour, for at most a day.
constexpr std::int32_t maxzen = 24;

// What SolarPos returns, by mode.
constexpr int posdeclination = 1;  // degrees
constexpr int poseqtime = 2;       // equation of time, hours
constexpr int possolartime = 3;    // apparent solar time, hours, 0 to 24
constexpr int poshourangle = 4;    // degrees, 0 to 180
constexpr int poselevation = 5;    // degrees above the horizon

struct SolarTables {
  std::int32_t nzen = maxzen;
  std::int32_t zenstep = 60;            // minutes between table entries
  Table<std::int32_t, maxzen> zentime;  // HHMM of each entry, wrapped past 2400
  Table<float, maxzen> zenith;          // degrees; above 90 at night
  float solarnoon = 0.0f;               // HHMM
  float sunrise = 0.0f;                 // HHMM, first minute with the sun up
  float sunset = 0.0f;                  // HHMM, first minute with the sun down in the evening
  float curzen = 0.0f;                  // degrees, at the current simulated time
};

// Clock time ct (HHMM) plus n minutes, as HHMM. There is no wrap at 24:00: 2350 plus 20 is 2410.
float AddMinutes(float ct, std::int32_t n);

// The sun for the PLACE data at clock time ct (HHMM, the clock of the time zone) on the PLACE
// date; mode is one of the pos... values above, any other mode gives 9999.0.
float SolarPos(const Scenario& scenario, int mode, float ct);

// Fills zentime and zenith from the start clock onwards, hour by hour, and finds solar noon.
void BuildSolarTable(const Scenario& scenario, SolarTables& sol);

// Sets sunrise and sunset. A date without a sunrise, or without a sunset within a day after
// it (polar night or midnight sun), writes the reason to the console and stops the run, naming
// place, where the place and date were given.
void FindSunTimes(const Scenario& scenario, SolarTables& sol, TextOut& console,
                  const SourceMark& place = {});

// Zenith angle t minutes after the start of the simulation, interpolated in the hourly table.
float ZenithAt(const SolarTables& sol, float t);
