#include "environment/meteorology.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"

namespace {

// The stop texts of one value list, and its name in the line after them.
struct ValueList {
  const char* reached;  // a ";" before the last value
  const char* badchr;   // a character that is neither "," nor ";"
  const char* badcount;
  const char* name;
};

constexpr ValueList kMixiList{" Reached ; before last MIXI number", " Bad chr read in MET MIXI cmd",
                              " Bad count read in MET MIXI cmd", "MIXING"};
constexpr ValueList kTempList{" Reached ; before last TEMP value", " Bad chr read in MET TEMP cmd",
                              " Bad count read in MET TEMP cmd", "TEMP"};
// The water lists stop with the TEMP list's bad-character text; it is kept as it always read.
constexpr ValueList kWaterList{" Reached early \";\" in WATER cmd", " Bad chr read in MET TEMP cmd",
                               " Bad count read in MET WATER cmd", "WATER"};
constexpr ValueList kRhList{" Reached early \";\" in WATER cmd", " Bad chr read in MET TEMP cmd",
                            " Bad count read in MET RH cmd", "RH"};

// A value of a list as the messages name it: TEMP(3).
std::string Indexed(std::string_view list, int i) {
  return std::string(list) + "(" + std::to_string(i) + ")";
}

[[noreturn]] void StopWithLine(Reader& r, const char* stop, std::string_view why) {
  WriteList(*r.console, {" Line read was: ", r.inbuf});
  StopAt(stop, Here(r), why);
}

// The counts of the value lists are cut as the value plus 0.1: 2.95 values are 3.
constexpr float countcut = 0.1f;

// The count of a value list, from the number just read, whole as typed (or within the cut of
// a whole number). The tables are fixed, so a count that does not fit stops the run before
// anything is stored.
std::int32_t CheckedCount(Reader& r, int low, int high, const ValueList& list) {
  const float v = r.realval;
  const std::optional<std::int32_t> n = WholeOf(r, countcut);
  if (!(v >= static_cast<float>(low) && v <= static_cast<float>(high)) || !n) {
    WriteList(*r.console, {" Count read was", TruncToInt(v + countcut), "limit is", high});
    StopAt(list.badcount, r.tokenmark,
           "MET " + std::string(list.name) + " count " + std::string(r.numtyped.Trimmed()) + ": " +
               WholeText(countcut) + ", " + std::to_string(low) + " to " + std::to_string(high));
  }
  return *n;
}

// The separator after value i of n; moves on to the next value when there is one.
void AfterValue(Reader& r, int i, int n, const ValueList& list) {
  if (r.curchr == ',') {
    if (i < n) GetChar(r);
    return;  // after the last value the closing ";" check reports it
  }
  const std::string value = "MET " + Indexed(list.name, i);
  if (r.curchr == ';') {
    if (i < n) {
      StopAt(list.reached, Here(r),
             value + " is followed by \";\": the count says " + std::to_string(n) + " values");
    }
    return;
  }
  WriteList(*r.console, {" Character read was ", std::string_view(&r.curchr, 1)});
  StopAt(list.badchr, Here(r),
         value + " is followed by " + Quoted(std::string_view(&r.curchr, 1)) +
             ": the values are separated by \",\" and the last ends with \";\"");
}

// The two entries after the last of n values, which the hourly interpolation needs in the last
// hour. A single value is held.
void Extrapolate(Table<float, metentries>& tab, int n) {
  if (n >= 2) {
    float last = tab[n];
    float before = tab[n - 1];
    tab[n + 1] = 2.0f * last - before;
    tab[n + 2] = 3.0f * last - 2.0f * before;
  } else if (n == 1) {
    tab[2] = tab[1];
    tab[3] = tab[1];
  }
}

void ReadDilution(Reader& r, Meteorology& met, const Scenario& scen, float curvezero,
                  RunControl& control) {
  GetChar(r);
  if (r.curchr != ';') {
    for (;;) {
      GetWord(r);
      const auto* found = FindKeyword(kDilutionWords, r.curword);
      if (found != nullptr) ExpectDelimiter(r);
      GetChar(r);
      GetReal(r);
      float v = r.realval;
      if (found == nullptr) {
        WriteList(*r.console, {" Line read was: ", r.inbuf});
        RefuseName(r, " Err: Unrecognized cmd in DILU option", "MET DILUTION", kDilutionWords,
                   r.curword);
      }
      switch (found->id) {
        case DilutionWord::Mhi:
          CheckValue(r, ValueId::MetMhi, v);
          met.mhi = v;
          met.mixinit = v;
          break;
        case DilutionWord::Mhf:
          CheckValue(r, ValueId::MetMhf, v);
          met.mhf = v;
          break;
        case DilutionWord::Tin:
          met.tin = static_cast<float>(CheckWhole(r, ValueId::MetTin));
          break;
        case DilutionWord::Tfi:
          met.tfi = static_cast<float>(CheckWhole(r, ValueId::MetTfi));
          break;
      }
      if (r.curchr == ';') break;
      GetChar(r);
    }
  }
  // The growth curve describes a mixed layer that rises from TIN to TFI. The two pairs are
  // judged together once the list has given what it gives, as either may come first.
  if (!(MinutesOfClock(met.tin) < MinutesOfClock(met.tfi))) {
    RefuseInput(r, "MET DILUTION TIN=" + ValueText(met.tin) + " is not before TFI=" +
                       ValueText(met.tfi) + ": the mixing height rises from TIN to TFI");
  }
  if (met.mhf < met.mhi) {
    RefuseInput(r, "MET DILUTION MHF=" + ValueText(met.mhf) + " is below MHI=" +
                       ValueText(met.mhi) + ": the model describes a rising mixing height only");
  }
  met.mixitab[1] = metnotgiven;
  control.dilustale = true;

  // The column is diluted from the later of the rise start, the simulation start and the
  // growth curve's zero time.
  float start = MinutesOfClock(static_cast<float>(scen.startclock));
  float begin = std::max({MinutesOfClock(met.tin), start, curvezero});
  met.risestart = begin - start;
  met.riselen =
      met.risestart > 0.0f ? MinutesOfClock(met.tfi) - begin : MinutesOfClock(met.tfi) - start;
  if (met.riselen < 0.0f) met.riselen = 0.0f;
}

void ReadMixing(Reader& r, Meteorology& met) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  float v = r.realval;
  // An hourly table needs at least its first height: that is the height it starts from.
  met.nmixi = CheckedCount(r, 1, maxmixvalues, kMixiList);
  met.riselen = (v - 1.0f) * 60.0f;
  GetChar(r);
  GetChar(r);
  for (int i = 1; i <= met.nmixi; ++i) {
    GetEntryReal(r, "MET " + Indexed("MIXING", i));
    CheckValue(r, ValueId::MetMixing, r.realval, Indexed("MIXING", i));
    met.mixitab[i] = r.realval;
    AfterValue(r, i, met.nmixi, kMixiList);
  }
  met.mixinit = met.mixitab[1];
  met.risestart = 0.0f;
}

void ReadTemp(Reader& r, Meteorology& met) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  int n = CheckedCount(r, 0, maxmetvalues, kTempList);
  met.ntemp = n;
  char unit = 'K';
  if (r.curchr == ',') {
    GetChar(r);
    unit = r.curchr;
    GetWord(r);
  }
  GetChar(r);
  GetChar(r);
  for (int i = 1; i <= n; ++i) {
    GetEntryReal(r, "MET " + Indexed("TEMP", i));
    float v = r.realval;
    const auto* found = FindKeyword(kTempUnits, FixedText<1>(std::string_view(&unit, 1)));
    if (found == nullptr) {
      WriteList(*r.console, {" Units read were degrees ", std::string_view(&unit, 1)});
      RefuseName(r, " Incorrect Temp units read in TEMP", "MET TEMP=n,unit", kTempUnits, r.curword);
    }
    switch (found->id) {
      case TempUnit::Kelvin:
        break;
      case TempUnit::Celsius:
        v = v + 273.15f;
        break;
      case TempUnit::Fahrenheit:
        v = (v + 459.67f) / 1.8f;
        break;
    }
    std::string converted;
    if (unit != 'K') {
      converted += ' ';
      converted += unit;
      converted += " (" + ValueText(v) + " K)";
    }
    CheckValue(r, ValueId::MetTemp, v, Indexed("TEMP", i), converted);
    met.temptab[i] = v;
    AfterValue(r, i, n, kTempList);
  }
  Extrapolate(met.temptab, n);
  met.tempspan = static_cast<float>(n - 1) * 60.0f;
  // An empty table leaves the temperature in force.
  if (n >= 1) {
    met.curtemp = met.temptab[1];
    met.tempread = true;
  }
}

void ReadPres(Reader& r, Meteorology& met) {
  ExpectDelimiter(r);
  if (r.curchr == '[') {
    GetChar(r);
    GetWord(r);
    met.presunit = r.curword.View().substr(0, 2);
    GetChar(r);
  }
  GetChar(r);
  GetReal(r);
  met.presgiven = 1;
  float v = r.realval;
  const FixedText<2>& u = met.presunit;
  const auto* unit = FindKeyword(kPressureUnits, u);
  if (unit == nullptr) {
    WriteList(*r.console, {" Word read was: ", r.curword});
    const std::string stop = " Err: Unrecognized units in PRESSURE option\n";
    // The unit is kept from the last PRES that gave one: before any, there is none to refuse.
    if (u == FixedText<2>()) {
      throw ProgramStop(stop + WordLine(r,
                                        "MET PRES needs its unit in brackets the first time: "
                                        "PRES[ATM]=1.0; (ATM, TORR or INHG)"));
    }
    // The unit is judged by the two letters kept of it.
    throw ProgramStop(stop + AcceptedLine(r, "MET PRES[unit]", AcceptedNames(kPressureUnits),
                                          FixedText<4>(u.View())));
  }
  float p = v;
  switch (unit->id) {
    case PressureUnit::Atm:
      break;
    case PressureUnit::Torr:
      p = v / 760.0f;
      break;
    case PressureUnit::InchesHg:
      p = v / 29.9213f;
      break;
  }
  CheckValue(
      r, ValueId::MetPres, p, "PRES",
      u == "AT" ? std::string() : " [" + std::string(u.View()) + "] (" + ValueText(p) + " atm)");
  met.pressure = p;
}

// Water vapour in ppm from a relative humidity in percent at temperature t (K), by the
// Clausius-Clapeyron relation from 6.11 mb at 273.15 K.
float WaterOfHumidity(float rh, float t, float pressure) {
  float latent = t >= 273.0f ? (597.3f - 0.566f * (t - 273.15f)) * 18.02f / 1.9869f : 6133.17f;
  return rh * 60.3f / pressure * std::exp(latent * (1.0f / 273.15f - 1.0f / t));
}

void ReadWater(Reader& r, Meteorology& met, bool humidity) {
  const ValueList& list = humidity ? kRhList : kWaterList;
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  int n = CheckedCount(r, 0, maxmetvalues, list);
  met.nwater = n;
  met.watermark = r.tokenmark;
  met.waterbyrh = humidity;
  GetChar(r);
  GetChar(r);
  if (humidity) {
    if (met.ntemp < 0) {
      WriteList(*r.report, {"Warning - Default temperature used ", "in humidity calculation."});
      WriteList(*r.console, {"Warning - Default temperature used in ", "humidity calculation."});
    }
    if (met.presgiven < 0) {
      WriteList(*r.report, {"Warning - Default pressure used in ", "humidity calculation."});
      WriteList(*r.console, {"Warning - Default pressure used in ", "humidity calculation."});
    }
  }
  met.waterspan = static_cast<float>(n - 1) * 60.0f;
  for (int i = 1; i <= n; ++i) {
    GetEntryReal(r, "MET " + Indexed(list.name, i));
    float x = r.realval;
    if (!humidity) {
      CheckValue(r, ValueId::MetWater, x, Indexed("WATER", i));
      met.watertab[i] = x;
    } else {
      met.rhtab[i] = LimitValue(r, ValueId::MetRh, x, Indexed("RH", i));
      // Hours past the temperature table take its last hour; an empty table is no table.
      float t = i <= met.ntemp   ? met.temptab[i]
                : met.ntemp >= 1 ? met.temptab[met.ntemp]
                                 : met.curtemp;
      met.watertab[i] = WaterOfHumidity(met.rhtab[i], t, met.pressure);
    }
    AfterValue(r, i, n, list);
  }
  Extrapolate(met.watertab, n);
  if (n >= 1) met.curwater = met.watertab[1];
}

}  // namespace

void WaterOfHumidityTable(Meteorology& met) {
  if (!met.waterbyrh) return;
  for (int i = 1; i <= met.nwater; ++i) {
    const float t = i <= met.ntemp   ? met.temptab[i]
                    : met.ntemp >= 1 ? met.temptab[met.ntemp]
                                     : met.temptab[1];
    met.watertab[i] = WaterOfHumidity(met.rhtab[i], t, met.pressure);
  }
  Extrapolate(met.watertab, met.nwater);
  if (met.nwater >= 1) met.curwater = met.watertab[1];
}

float MinutesOfClock(float hhmm) {
  std::int32_t clock = TruncToInt(hhmm + 0.1f);
  std::int32_t hours = clock / 100;
  return static_cast<float>(60 * hours + (clock - 100 * hours));
}

void ReadMet(Reader& r, Meteorology& met, const Scenario& scen, float curvezero,
             RunControl& control) {
  met.ntemp = -1;
  met.presgiven = -1;
  GetChar(r);
  for (;;) {
    GetWord(r);
    const auto* found = FindKeyword(kMetCommands, r.curword);
    if (found == nullptr) {
      WriteList(*r.console, {" Line read was: ", r.inbuf});
      RefuseName(r, " Unrecognized command in MET option", "MET", kMetCommands, r.curword);
    }
    switch (found->id) {
      case MetCommand::Dilution:
        ReadDilution(r, met, scen, curvezero, control);
        break;
      case MetCommand::Mixing:
        ReadMixing(r, met);
        break;
      case MetCommand::Temp:
        ReadTemp(r, met);
        break;
      case MetCommand::Pres:
        ReadPres(r, met);
        break;
      case MetCommand::Water:
        ReadWater(r, met, false);
        break;
      case MetCommand::Rh:
        ReadWater(r, met, true);
        break;
    }
    if (r.curchr != ';') {
      StopWithLine(r, " Missing ; after option in MET file",
                   "MET " + std::string(found->name) + " ends with \";\", not " +
                       Quoted(std::string_view(&r.curchr, 1)));
    }
    GetChar(r);
    if (r.curchr == '<') return;
  }
}
