#include "environment/scenario_changes.h"

namespace {

void ScaleGroup(Emissions& emis, int g, float factor) {
  HourlyValues& val = emis.emisval[g];
  HourlyValues& mass = emis.emismass[g];
  for (int k = 1; k <= emis.nemishours; ++k) {
    val[k] *= factor;
    mass[k] *= factor;
  }
  FitHourly(emis.nemishours, val, emis.emiscoef[g]);
}

}  // namespace

void ScaleMixingHeights(Meteorology& met, Profiles& prof, Emissions& emis, float factor) {
  // The first entry of a table that is not in force is a mark, not a height.
  if (met.mixitab[1] >= 0.0f) {
    for (int k = 1; k <= maxmixvalues; ++k) met.mixitab[k] *= factor;
  }
  met.mhi *= factor;
  met.mhf *= factor;
  met.mixinit *= factor;
  prof.hslope *= factor;
  prof.hoffset *= factor;
  for (int k = 1; k <= maxmixhour; ++k) prof.mixhour[k] *= factor;
  prof.curmix *= factor;
  // The same mass in a layer factor times as deep is 1 / factor of the concentration; the
  // masses of MASS are kept as read, converted with a height factor times as deep.
  const float held = 1.0f / factor;
  for (int g = 1; g <= emis.nemis; ++g) {
    HourlyValues& val = emis.emisval[g];
    for (int k = 1; k <= emis.nemishours; ++k) val[k] *= held;
    FitHourly(emis.nemishours, val, emis.emiscoef[g]);
  }
  emis.emismixinit *= factor;
}

void ShiftTemperatures(Meteorology& met, float kelvin) {
  if (!met.tempread) {
    // A constant table of the default temperature: each simulation starts from the table's
    // first entry and keeps it beyond the table's span.
    met.temptab.Fill(defaulttemp);
    met.tempspan = 0.0f;
    met.tempread = true;
  }
  for (int i = 1; i <= metentries; ++i) met.temptab[i] += kelvin;
  met.curtemp += kelvin;
  // Relative humidities are held, as a TEMP table given so would hold them.
  WaterOfHumidityTable(met);
}

void ScaleEmissions(Emissions& emis, EmittedGroup group, float factor) {
  const char* name = group == EmittedGroup::Voc ? "VOC" : "NOX";
  for (int g = 1; g <= emis.nemis; ++g) {
    if (emis.emisname[g] == name) ScaleGroup(emis, g, factor);
  }
}
