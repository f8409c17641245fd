#pragma once
// The air the box starts with and the air it meets: how VOC splits into the mechanism's CNUM
// species, how NOx splits into NO2 and NO, transported levels at the surface and aloft, further
// initial and aloft species, and hourly deposition velocities. Read by the BOUN option.

#include <array>
#include <cstdint>

#include "common/run_control.h"
#include "common/table.h"
#include "environment/hourly_curves.h"
#include "mechanism/mechanism.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"
#include "reader/value_ranges.h"

constexpr int maxinitspecie = 65;         // entries of the INIT list
constexpr int maxaloftspecie = 20;        // entries of the ALOF list
constexpr int maxdeposspecie = 10;        // deposition groups
constexpr int maxdepohours = 25;          // hours one DEP... sub-option may give
constexpr int deposlots = maxcurvehours;  // hourly slots of a deposition group
constexpr float cmstomh = 36.0f;          // cm/s to m/h

struct Boundary {
  // Fraction of the VOC in each CNUM species (by CNUM position): initial and emitted VOC,
  // VOC transported aloft, VOC transported in the surface layer.
  Table<float, maxhcspecie> reacinit;
  Table<float, maxhcspecie> reacaloft;
  Table<float, maxhcspecie> reacsurf;

  // Transported levels, ppm (VOC in ppm carbon).
  float o3surf = 0.0f, o3aloft = 0.0f;
  float vocsurf = 0.0f, vocaloft = 0.0f;
  float noxsurf = 0.0f, noxaloft = 0.0f;
  float cosurf = 0.0f, coaloft = 0.0f;

  // NO2 and NO fractions of the initial and of the emitted NOx.
  float initno2 = 0.25f, initno = 0.75f;
  float emisno2 = 0.05f, emisno = 0.95f;

  // INIT list: names as typed (looked up when a simulation starts), levels in ppm.
  std::int32_t ninit = 0;
  Table<SpeciesName, maxinitspecie> initname;
  // Where each INIT name was read: it is looked up when a simulation starts.
  Table<SourceMark, maxinitspecie> initmark;
  Table<float, maxinitspecie> initlevel;

  // ALOF list.
  std::int32_t naloft = 0;
  Table<SpeciesName, maxaloftspecie> aloftname;
  Table<std::int32_t, maxaloftspecie> aloftspec;
  Table<float, maxaloftspecie> aloftlevel;

  // Deposition groups. A group named VOC deposits the CNUM species and has no species of its
  // own (depospec 0).
  std::int32_t ndepo = 0;
  Table<SpeciesName, maxdeposspecie> deponame;
  Table<std::int32_t, maxdeposspecie> depospec;
  std::int32_t depohours = 0;  // hourly values per group of the last DEP... or CDE...
  float depoend = 0.0f;        // minutes after the simulation start
  Table<HourlyValues, maxdeposspecie> depoval;  // depoval[g][k]: group g, hour k, m/h
  Table<HourlyCoefs, maxdeposspecie> depocoef;
};

enum class BounSubOption : std::uint8_t { Reac, Ifrac, Efrac, Tran, Aloft, Init, Depo, Cdep };

// The sub-options of BOUN, in the order they are tested.
inline constexpr std::array kBounSubOptions{
    Exactly("REAC", BounSubOption::Reac),      StartingWith("IFR", BounSubOption::Ifrac),
    StartingWith("EFR", BounSubOption::Efrac), Exactly("TRAN", BounSubOption::Tran),
    Exactly("ALOF", BounSubOption::Aloft),     Exactly("INIT", BounSubOption::Init),
    StartingWith("DEP", BounSubOption::Depo),  StartingWith("CDE", BounSubOption::Cdep),
    StartingWith("CON", BounSubOption::Cdep),
};

// A transported level of TRAN and the range it is judged by.
struct TranLevel {
  float Boundary::*level;
  ValueId range;
};

// The names of TRAN, each exactly four letters.
inline constexpr std::array kTranNames{
    Exactly("O3SU", TranLevel{&Boundary::o3surf, ValueId::BounTranO3}),
    Exactly("O3AL", TranLevel{&Boundary::o3aloft, ValueId::BounTranO3}),
    Exactly("VOCS", TranLevel{&Boundary::vocsurf, ValueId::BounTranVoc}),
    Exactly("VOCA", TranLevel{&Boundary::vocaloft, ValueId::BounTranVoc}),
    Exactly("NOXS", TranLevel{&Boundary::noxsurf, ValueId::BounTranNox}),
    Exactly("NOXA", TranLevel{&Boundary::noxaloft, ValueId::BounTranNox}),
    Exactly("COSU", TranLevel{&Boundary::cosurf, ValueId::BounTranCo}),
    Exactly("COAL", TranLevel{&Boundary::coaloft, ValueId::BounTranCo}),
};

// Reads one BOUN option, entered on the delimiter after the word BOUN and left on the closing
// "<". The species look-ups and the REAC names refer to mech. A REAC sub-option sets
// control.havereac; its low-sum warning goes to the reader's report file.
void ReadBoun(Reader& r, Boundary& boun, const Mechanism& mech, RunControl& control);
