#pragma once
// Fresh emissions entering the box hour by hour, for up to ten groups, as fractions of each
// group's initial concentration, with the smooth hourly curves the species-rate function
// evaluates. Read by the EMIS option (fractions) and the MASS option (kg/km^2 in the hour).

#include <array>
#include <cstdint>

#include "common/run_control.h"
#include "common/table.h"
#include "environment/hourly_curves.h"
#include "mechanism/mechanism.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"

constexpr int maxemiss = 10;                 // emission groups
constexpr int maxemishours = maxcurvehours;  // hourly values per group

// Species codes of the VOC and NOX groups, which stand for several species.
constexpr std::int32_t vocspec = -1;
constexpr std::int32_t noxspec = -2;
constexpr std::int32_t nogroup = -1;  // vocgroup, noxgroup, cogroup when there is none

// Default molecular weights of MASS.
constexpr float vocweight = 14.5f;
constexpr float noxweight = 46.0f;
constexpr float coweight = 28.0f;
// Litres per mole at 298.15 K and 1 atm: kg/km^2 in a layer of H metres to ppm.
constexpr float molarvolume = 24.45f;

// Litres per mole at 298.15 K and the given pressure (atm). At 1 atm the division is exact, so
// the fractions are bit for bit those of the standard molar volume.
constexpr float MolarVolume(float pressure) {
  return molarvolume / pressure;
}

struct Emissions {
  std::int32_t nemishours = 0;
  float emisend = 0.0f;  // minutes after the simulation start
  std::int32_t nemis = 0;
  Table<SpeciesName, maxemiss> emisname;
  // Where each group's name was read: its species is looked up, and a name given twice found,
  // only when the next calculation assigns the codes.
  Table<SourceMark, maxemiss> emismark;
  Table<std::int32_t, maxemiss> emisspec;  // assigned by the input summary
  Table<float, maxemiss> emismw;           // 0 with EMIS
  Table<float, maxemiss> emislevel;        // ppm, VOC in ppm carbon
  Table<HourlyValues, maxemiss> emisval;   // emisval[g][k]: group g, hour k
  Table<HourlyValues, maxemiss> emismass;  // MASS: kg/km^2 in the hour, as read
  Table<HourlyCoefs, maxemiss> emiscoef;
  std::int32_t vocgroup = nogroup;
  std::int32_t noxgroup = nogroup;
  std::int32_t cogroup = nogroup;
  // The initial mixing height the MASS values were converted with, so that the input summary
  // gives back the masses as they were read even after a later MET option.
  float emismixinit = 0.0f;
  // The pressure (atm) the MASS fractions hold: 1 when read, then that of the calculation.
  float emispressure = 1.0f;
};

enum class EmisGroup : std::uint8_t { Voc, Nox, Co };

// The groups EMIS takes, and the ones MASS knows the molecular weight of.
inline constexpr std::array kEmisGroups{
    Exactly("VOC", EmisGroup::Voc),
    Exactly("NOX", EmisGroup::Nox),
    Exactly("CO", EmisGroup::Co),
};

// Reads one EMIS or MASS option (by control.emismode), entered on the delimiter after the
// option word and left on the closing "<". MASS converts with the initial mixing height mixinit
// at 1 atm; ConvertMassAtPressure then gives each calculation the fractions at its pressure.
// Sets control.haveemis when the lists reach their end. The molecular-weight message goes to
// the console and the reader's report file.
void ReadEmis(Reader& r, Emissions& emis, float mixinit, RunControl& control);

// The MASS fractions (and their hourly curves) at the given pressure, from the masses as read:
// the molar volume grows as the pressure falls, so the same mass is more ppm in thinner air.
// Taken when a calculation starts, so a MET PRES given after MASS counts as the chemistry does;
// nothing is done when the fractions already hold that pressure.
void ConvertMassAtPressure(Emissions& emis, float pressure);
