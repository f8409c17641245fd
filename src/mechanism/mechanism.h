#pragma once
// The species and reaction tables of the chemical mechanism: one instance per run, filled by the
// MECH option and read by every part of the program that names species or evaluates chemistry.
// Once the REACTIONS list is closed nothing writes it: the values a simulation evolves (rate
// constants, photolysis factors) are the simulation's own, so that every worker may read one
// mechanism.

#include <cstdint>

#include "common/fixed_text.h"
#include "common/table.h"
#include "reader/source_files.h"

// Limits of the mechanism tables. Each one has its overflow report before a table could be
// exceeded.
constexpr int maxspecies = 65;      // species named in the reactions
constexpr int maxspname = 66;       // the name table: one entry more, kept for M
constexpr int maxreactnum = 160;    // reactions
constexpr int maxrateinfo = 640;    // rate-expression parameters
constexpr int maxphotoreact = 23;   // photolysis reactions
constexpr int maxphotentries = 24;  // entries of the photolysis tables (one beyond the limit)
constexpr int maxhcspecie = 20;     // CNUM hydrocarbon species
constexpr int maxlinkrate = 10;     // *K and *E linked rate expressions
constexpr int maxmreact = 20;       // M written among the reactants
constexpr int maxreactants = 3;     // reactant slots of a reaction (M not counted)
constexpr int maxproducts = 15;     // product slots of a reaction (M not counted)
constexpr int maxrxnslots = maxreactants + maxproducts;
constexpr int firstproductslot = maxreactants + 1;
constexpr int nzennodes = 10;  // zenith-angle nodes of a light table

// Slot 1 of a reaction written without reactants ("= NO #0.01;").
constexpr std::int16_t noreactant = 99;

// Units of the written rate constants.
constexpr std::int32_t ppmunits = 1;  // ppm-min, used as they stand
constexpr std::int32_t cmunits = 2;   // molecule-cm-second, converted when evaluated

// Rate-expression forms (ratetype); the falloff forms are 400/500/600 + 10*f1 + f2.
constexpr std::int32_t ratelinear = 1;      // #A
constexpr std::int32_t ratepower = 2;       // #A^n
constexpr std::int32_t rateexp = 3;         // #A@E
constexpr std::int32_t ratepowerexp = 4;    // #A^n@E
constexpr std::int32_t ratepressure = 11;   // %1#A
constexpr std::int32_t ratespecial = 50;    // this and above: special and falloff forms
constexpr std::int32_t ratethreeterm = 51;  // %2#A1@E1&A2@E2&A3@E3
constexpr std::int32_t ratesum = 52;        // %3#A1@E1&A2@E2: k1 (1 + k2 [M])
constexpr std::int32_t ratefalloff2 = 400;  // two parts, broadening 0.6
constexpr std::int32_t ratefalloff3 = 500;  // two parts and F
constexpr std::int32_t ratefalloff4 = 600;  // two parts, F and N
constexpr std::int32_t ratefalloffend = 700;

using SpeciesName = FixedText<4>;

struct Mechanism {
  // Species, in the order their names first appear in the reactions; M is appended last.
  std::int32_t nspecies = 0;
  Table<SpeciesName, maxspname> spname;

  // Reactions: slots 1-3 reactants, 4-18 products (0 = empty), product coefficients by
  // product number 1-15.
  std::int32_t nreact = 0;
  Table<Table<std::int16_t, maxrxnslots>, maxreactnum> rxnspec;
  Table<Table<float, maxproducts>, maxreactnum> prodcoef;
  Table<std::int32_t, maxreactnum> ratetype;
  Table<std::int16_t, maxreactnum> rxnorder;  // set when the REACTIONS list is closed
  // Where each reaction began in the command text: a reaction the evaluation of its rate
  // refuses, when a simulation starts, is named with its file and line.
  Table<SourceMark, maxreactnum> rxnmark;

  // Rate-expression parameters, reaction after reaction, activation temperatures negated.
  Table<double, maxrateinfo> rateinfo;
  std::int16_t nrateinfo = 0;
  std::int32_t rateunits = 0;

  // Photolysis reactions.
  std::int32_t nphotoreact = 0;
  Table<std::int32_t, maxphotentries> photrxn;
  Table<std::int32_t, maxphotentries> phottable;
  Table<FixedText<4>, maxphotentries> photkind;  // "L   " or "R   "
  Table<std::int32_t, maxphotentries> photptr;   // first parameter in rateinfo
  Table<Table<float, nzennodes>, maxphotentries> lighttab;

  // Linked rate expressions.
  std::int32_t nlinkrate = 0;
  Table<std::int32_t, maxlinkrate> linkrxn;
  Table<std::int32_t, maxlinkrate> linkref;
  Table<FixedText<4>, maxlinkrate> linkkind;  // "K   " or "E   "

  // Reactions carrying M among their reactants, once per M written.
  std::int32_t nmreact = 0;
  Table<std::int32_t, maxmreact> mreact;

  // CNUM hydrocarbon species.
  std::int32_t nhcspecie = 0;
  Table<SpeciesName, maxhcspecie> hcname;
  Table<float, maxhcspecie> hccarbon;
  Table<std::int32_t, maxhcspecie> hcindex;

  // Species with special roles; 0 when not in the mechanism.
  std::int32_t ih2o = 0;
  std::int32_t in2 = 0;
  std::int32_t io2 = 0;
  std::int32_t ico = 0;
  std::int32_t io3 = 0;
  std::int32_t ino = 0;
  std::int32_t ino2 = 0;

  // The REACTIONS list has been read to its closing "<".
  bool mechread = false;
};
