#pragma once
// The meteorology of the simulated day as the MET option gives it: hourly temperatures and
// water, the air pressure, and the growth of the mixing height (an hourly table of heights or
// the four parameters of the standard growth curve).

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/fixed_text.h"
#include "common/run_control.h"
#include "common/scenario.h"
#include "common/table.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"

constexpr int maxmetvalues = 28;              // hourly temperatures, or hourly water values
constexpr int metentries = maxmetvalues + 2;  // room for the two extrapolated entries
constexpr int maxmixvalues = 27;              // hourly mixing heights
constexpr float metnotgiven = -3.0f;          // first entry of a table that was never given
constexpr float defaulttemp = 303.0f;         // K, while no TEMP table was read

// A table whose first entry carries the not-given mark.
template <std::size_t N>
constexpr Table<float, N> MarkedTable() {
  Table<float, N> t;
  t[1] = metnotgiven;
  return t;
}

struct Meteorology {
  std::int32_t ntemp = 0;  // -1 from the start of each MET option until its TEMP
  Table<float, metentries> temptab = MarkedTable<metentries>();  // K, entry i at (i - 1) hours
  float tempspan = 0.0f;                                         // minutes covered by temptab
  float curtemp = defaulttemp;
  bool tempread = false;       // a TEMP table of at least one value was read in this run
  float pressure = 1.0f;       // atm
  std::int32_t presgiven = 0;  // -1 from the start of each MET option until its PRES
  FixedText<2> presunit;       // kept for later PRES sub-commands without a unit
  std::int32_t nwater = -1;
  // Where the water table (WATER or RH) was read: a mechanism without H2O finds it unused only
  // when a simulation starts.
  SourceMark watermark;
  Table<float, metentries> watertab = MarkedTable<metentries>();  // ppm
  Table<float, metentries> rhtab = MarkedTable<metentries>();     // percent, 0 to 100
  float waterspan = -1.0f;
  bool waterbyrh = false;  // the water table came from relative humidities
  float curwater = 0.0f;
  std::int32_t nmixi = 0;
  // A first entry of -1 or less: no hourly table in force, the growth curve is used.
  Table<float, maxmixvalues> mixitab = MarkedTable<maxmixvalues>();
  float tin = 800.0f;  // clock HHMM
  float tfi = 1500.0f;
  float mhi = 510.0f;  // m
  float mhf = 630.0f;
  float risestart = 0.0f;  // minutes after the simulation start
  float riselen = 420.0f;
  float mixinit = 510.0f;
};

enum class MetCommand : std::uint8_t { Dilution, Mixing, Temp, Pres, Water, Rh };
enum class DilutionWord : std::uint8_t { Mhi, Mhf, Tin, Tfi };
enum class PressureUnit : std::uint8_t { Atm, Torr, InchesHg };
enum class TempUnit : std::uint8_t { Kelvin, Celsius, Fahrenheit };

// The sub-commands of MET, in the order they are tested.
inline constexpr std::array kMetCommands{
    StartingWith("DIL", MetCommand::Dilution), StartingWith("MIX", MetCommand::Mixing),
    Exactly("TEMP", MetCommand::Temp),         Exactly("PRES", MetCommand::Pres),
    StartingWith("WAT", MetCommand::Water),    StartingWith("RH", MetCommand::Rh),
};

// The assignments of DILUTION.
inline constexpr std::array kDilutionWords{
    StartingWith("MHI", DilutionWord::Mhi),
    StartingWith("MHF", DilutionWord::Mhf),
    StartingWith("TIN", DilutionWord::Tin),
    StartingWith("TFI", DilutionWord::Tfi),
};

// The temperature units, by the first letter of the unit word.
inline constexpr std::array kTempUnits{
    StartingWith("K", TempUnit::Kelvin),
    StartingWith("C", TempUnit::Celsius),
    StartingWith("F", TempUnit::Fahrenheit),
};

// The pressure units, by the first two letters of the unit word (ATM, TORR, INHG or HG).
inline constexpr std::array kPressureUnits{
    StartingWith("AT", PressureUnit::Atm),
    StartingWith("TO", PressureUnit::Torr),
    StartingWith("HG", PressureUnit::InchesHg),
    StartingWith("IN", PressureUnit::InchesHg),
};

// The water of an RH table again from the temperatures of the table now in force, as MET reads
// it (hours past the temperature table take its last hour); nothing for a WATER table.
void WaterOfHumidityTable(Meteorology& met);

// Minutes after midnight of a clock time HHMM given as a real (0.1 guards the truncation).
float MinutesOfClock(float hhmm);

// Reads the MET option, entered standing on the character after the word MET; returns standing
// on the closing "<". curvezero is the growth curve's zero time of the most recent profile build
// (0 before the first). A DILUTION sub-command sets control.dilustale.
void ReadMet(Reader& r, Meteorology& met, const Scenario& scen, float curvezero,
             RunControl& control);
