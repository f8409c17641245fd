/*
 * Reads the groups of an EMIS or MASS option into Emissions and fits an hourly curve to each. EMIS
 * values are fractions and are fitted as they stand; MASS values are kept as masses, and
 * ConvertGroup derives fractions and curves from them. ConvertMassAtPressure repeats that step
 * from the kept masses when a calculation has another pressure. The conversion reads emismixinit
 * and emispressure, so ReadEmis sets both before its first group.
 */
#include "environment/emissions.h"

#include <string>
#include <string_view>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/overflow_report.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"

namespace {

constexpr Format kWeightMissing(R"(/, 1X, "Molecular Weight missing for species ", A4)");
constexpr Format kCannotConvert(R"(/, 1X, "Cannot convert mass emissions for species ", A4)");

// A MASS line goes to both the console and the report before the stop.
[[noreturn]] void MassStop(Reader& r, const Format& line, const SpeciesName& name,
                           const SourceMark& where, std::string_view why) {
  Write(*r.console, line, {name});
  Write(*r.report, line, {name});
  StopAt("ERROR in MASS option.", where,
         "MASS " + std::string(name.Trimmed()) + ": " + std::string(why));
}

// kg/km^2 into ppm in the mixed layer at 298.15 K and the pressure, then into a fraction of the
// group's initial level. The run's temperature is applied as the curves are evaluated.
void ConvertGroup(Emissions& emis, int g, float pressure) {
  const float per = emis.emismw[g] * emis.emismixinit * emis.emislevel[g];
  // The powers of ten of kg/km^2, metres and litres cancel against the ppm. With weight 14.5,
  // height 500 and level 1, per is 7250 and factor 24.45 / 7250 = 0.00337 at 1 atm, so 10 kg/km^2
  // become a fraction of 0.0337.
  const float factor = MolarVolume(pressure) / per;
  HourlyValues& val = emis.emisval[g];
  const HourlyValues& mass = emis.emismass[g];
  for (int k = 1; k <= emis.nemishours; ++k) val[k] = mass[k] * factor;
  FitHourly(emis.nemishours, val, emis.emiscoef[g]);
}

}  // namespace

void ConvertMassAtPressure(Emissions& emis, float pressure) {
  // An exact comparison is enough, as emispressure holds the very value last converted with. Each
  // conversion starts from emismass, not from the previous fractions, so rounding does not build
  // up over several pressures.
  if (pressure == emis.emispressure) return;
  for (int g = 1; g <= emis.nemis; ++g) ConvertGroup(emis, g, pressure);
  emis.emispressure = pressure;
}

void ReadEmis(Reader& r, Emissions& emis, float mixinit, RunControl& control) {
  const bool mass = control.emismode == EmisMode::Mass;
  const ValueId valueid = mass ? ValueId::MassValue : ValueId::EmisValue;
  emis.vocgroup = nogroup;
  emis.noxgroup = nogroup;
  emis.cogroup = nogroup;

  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  const std::string option = mass ? "MASS" : "EMIS";
  // The limit is tested on the value as typed, before it is cut: 26.05 hours are refused although
  // the cut would make them 26.
  if (r.realval > static_cast<float>(maxemishours)) {
    StopAt(" ERROR: To many emissions hours requested.", r.tokenmark,
           option + " hours " + std::string(r.numtyped.Trimmed()) + ": at most " +
               std::to_string(maxemishours));
  }
  if (r.realval < 0.0f) {
    WriteList(*r.console, {" Hours read were", TruncToInt(r.realval)});
    StopAt(" ERROR: Negative emissions hours requested.", r.tokenmark,
           option + " hours " + std::string(r.numtyped.Trimmed()) + ": 0 or more");
  }
  // The hours are cut as the value plus 0.1: 2.95 hours are 3.
  const std::int32_t hours = CheckCount(r, "", option + " hours", 0, 0.1f);
  emis.nemishours = hours;
  emis.emisend = static_cast<float>(hours) * 60.0f;
  emis.emismixinit = mixinit;
  emis.emispressure = 1.0f;

  GetChar(r);
  GetChar(r);
  control.haveemis = false;
  emis.nemis = 0;
  while (!control.haveemis) {
    if (emis.nemis == maxemiss) {
      StopOnOverflow(
          r, OverflowText{"EMISSION groups", 15, maxemiss, "maxemiss", OverflowLayout::ThreeLines});
    }
    // A slot may still hold a group of an earlier option. The curve has to be cleared too, because
    // FitHourly leaves the hours beyond its count untouched: after 24 hours, a new list of 10
    // would keep 14 old ones.
    int g = ++emis.nemis;
    emis.emismw[g] = 0.0f;
    emis.emislevel[g] = 0.0f;
    emis.emisspec[g] = 0;
    emis.emisval[g].Fill(0.0f);
    emis.emismass[g].Fill(0.0f);
    emis.emiscoef[g].Fill(0.0f);
    GetWord(r);
    emis.emismark[g] = r.wordmark;
    const SpeciesName name = r.curword;
    const std::string shown(name.Trimmed());
    emis.emisname[g] = name;
    // A null group means a name other than VOC, NOX and CO. EMIS refuses it just below; MASS goes
    // on, but then needs a weight in brackets.
    const auto* group = FindKeyword(kEmisGroups, name);
    if (!mass && group == nullptr) {
      RefuseName(r, " ERR: VOC, NOx & CO are only allowed EMIS species", "EMIS", kEmisGroups, name);
    }
    if (group != nullptr) {
      switch (group->id) {
        case EmisGroup::Voc:
          emis.vocgroup = g;
          break;
        case EmisGroup::Nox:
          emis.noxgroup = g;
          break;
        case EmisGroup::Co:
          emis.cogroup = g;
          break;
      }
    }

    ExpectDelimiter(r, ',');
    if (mass && r.curchr == '[') {
      GetChar(r);
      GetEntryReal(r, option + " " + shown + "[weight]");
      CheckValue(r, ValueId::MassWeight, r.realval, shown + "[weight]");
      emis.emismw[g] = r.realval;
      GetChar(r);
    }
    GetChar(r);
    if (mass) {
      // A weight still at 0 counts as not given. MassStop does not return, so group is not null at
      // the switch below.
      if (emis.emismw[g] == 0.0f) {
        if (group == nullptr) {
          MassStop(r, kWeightMissing, name, emis.emismark[g],
                   "a species other than VOC, NOX and CO needs its molecular weight, as in " +
                       std::string(name.Trimmed()) + "[30.0],level,...");
        }
        switch (group->id) {
          case EmisGroup::Voc:
            emis.emismw[g] = vocweight;
            break;
          case EmisGroup::Nox:
            emis.emismw[g] = noxweight;
            break;
          case EmisGroup::Co:
            emis.emismw[g] = coweight;
            break;
        }
      }
      GetEntryReal(r, option + " " + shown + " level");
      CheckValue(r, ValueId::MassLevel, r.realval, shown + " level");
      emis.emislevel[g] = r.realval;
      GetChar(r);
    }

    // With MASS, val holds masses until they are copied to emismass below; ConvertGroup then
    // overwrites it with fractions.
    HourlyValues& val = emis.emisval[g];
    for (int k = 1; k <= hours; ++k) {
      const std::string entry = shown + "(" + std::to_string(k) + ")";
      GetEntryReal(r, option + " " + entry);
      CheckValue(r, valueid, r.realval, entry);
      val[k] = r.realval;
      // The last value of a group needs its separator as well, since the character after it
      // decides whether another group follows or "<" ends the option.
      if (r.curchr == ',' || r.curchr == ';') {
        GetChar(r);
      } else {
        WriteList(*r.console, {"Character was ", std::string_view(&r.curchr, 1)});
        StopAt("Illegal character or delimiter in emissions", Here(r),
               option + " " + shown + "(" + std::to_string(k) + ") is followed by " +
                   Quoted(std::string_view(&r.curchr, 1)) +
                   ": the hourly values are separated by \",\" or \";\"");
      }
    }

    if (mass) {
      // A level, height or weight of 0 would give no finite fraction.
      if (!(emis.emismw[g] * mixinit * emis.emislevel[g] > 0.0f)) {
        MassStop(r, kCannotConvert, name, emis.emismark[g],
                 "its weight, level and the initial mixing height must all be above 0");
      }
      emis.emismass[g] = val;
      ConvertGroup(emis, g, emis.emispressure);
    } else {
      FitHourly(hours, val, emis.emiscoef[g]);
    }
    if (r.curchr == '<') control.haveemis = true;
  }
}
