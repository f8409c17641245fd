#pragma once
// Entering species names into the mechanism, the reserved names, and clearing the tables.

#include "common/table.h"
#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// The reserved names, in their fixed order. Positions by role:
constexpr int keyblank = 1;  // the empty kind
constexpr int keym = 2;      // the third body
constexpr int keyvoc = 3;
constexpr int keynox = 4;
constexpr int keyco = 5;
constexpr int keyno2 = 6;
constexpr int keyno = 7;
constexpr int keyo3 = 8;
constexpr int keyh2o = 9;
constexpr int keyplus = 10;
constexpr int keyl = 11;  // absolute light table
constexpr int keyr = 12;  // relative light table
constexpr int keyn2 = 13;
constexpr int keyo2 = 14;
constexpr int nkeynames = 14;

constexpr Table<SpeciesName, nkeynames> MakeKeynames() {
  constexpr const char* names[nkeynames] = {"    ", "M   ", "VOC ", "NOX ", "CO  ", "NO2 ", "NO  ",
                                            "O3  ", "H2O ", "+   ", "L   ", "R   ", "N2  ", "O2  "};
  Table<SpeciesName, nkeynames> t;
  for (int i = 1; i <= nkeynames; ++i) t[i] = SpeciesName(names[i - 1]);
  return t;
}
inline constexpr Table<SpeciesName, nkeynames> keynames = MakeKeynames();

// Gives the reader's specname its species number in specnum, adding the name as a new species
// when it is not there yet. M is left to the caller: specnum is not touched for it. A species
// beyond maxspecies stops the run with the overflow report.
void AddSpecie(Reader& r, Mechanism& mech);

// Empties the reaction, species, photolysis and parameter tables before a MECH option.
void ClearMech(Mechanism& mech);
