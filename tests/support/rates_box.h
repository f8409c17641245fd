#pragma once
// A box for the species-rate function and the printouts: a small mechanism read from a MECH
// text, the environment at its defaults with one constant mixing height, and the context the
// species-rate function works on. Tests set what they need, then make the start-mode call.

#include <gtest/gtest.h>

#include <string>

#include "chemistry/species_rates.h"
#include "mechanism/mech_on.h"
#include "mechanism/mechanism_option.h"
#include "mechanism/rate_constants.h"

struct RatesBox {
  MechOn in;
  Mechanism& mech = in.mech;
  ReportSpecies rep;
  Photolysis phot;
  SolarTables solar;
  Meteorology met;
  Profiles profiles;
  Boundary boun;
  Emissions emis;
  RunControl control;
  Scenario scenario;
  std::string console_text, report_text;
  TextOut console{&console_text}, report{&report_text};
  SpecRatesState state;
  SpecRatesContext rc{mech, phot,    solar,    met,     profiles, boun,
                      emis, control, scenario, console, report,   state};
  SpeciesVector y, dydt;

  explicit RatesBox(const std::string& mechanism) : in(mechanism) {
    EXPECT_EQ(in.Read(), "") << in.console_text;
    ResolveMechNames(mech, rep);
    met.mixitab[1] = 500.0f;
    met.nmixi = 1;
    met.risestart = 0.0f;
    met.riselen = 0.0f;
  }
  RatesBox(const RatesBox&) = delete;
  RatesBox& operator=(const RatesBox&) = delete;

  void Start() { StartSpecRates(rc, 0.0f); }
  int Sp(const char* name) const {
    for (int i = 1; i <= mech.nspecies; ++i) {
      if (mech.spname[i] == name) return i;
    }
    ADD_FAILURE() << "no species " << name;
    return 1;
  }
};
