#include "chemistry/species_rates.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rates_box.h"

namespace {

// A box with a small mechanism in ppm-min units and no light: one constant mixing height
// unless a test gives it a rising one.
struct Box : RatesBox {
  explicit Box(const std::string& reactions)
      : RatesBox("MECH; CNUM; PAR,1; REAC;\n" + reactions + "<") {
    Start();
  }
  float& Y(const char* name) { return y[Sp(name)]; }
  float Rate(const char* name) const { return dydt[Sp(name)]; }
  void At(float t) { SpecRates(rc, mech.nspecies, t, y, dydt, t); }
};

TEST(SpecRates, ChemistryTermsOfTheReactionTable) {
  Box box(
      "NO + O3 = NO2 #0.5;\n NO2 + NO2 = NO3 #0.25;\n HO2 = 0.5*OH - HCHO #2.0;\n"
      "O2 + N2 = X #1.0E-9;\n = NO #0.01;\n");
  box.Y("NO") = 0.1f;
  box.Y("O3") = 0.2f;
  box.Y("NO2") = 0.3f;
  box.Y("HO2") = 0.4f;
  box.At(5.0f);
  const float r1 = 0.5f * 0.1f * 0.2f;
  const float r2 = 0.25f * 0.3f * 0.3f;
  const float r3 = 2.0f * 0.4f;
  const float r4 = 1.0e-9f * 209460.0f * 780840.0f;
  EXPECT_FLOAT_EQ(box.Rate("NO"), -r1 + 0.01f);
  EXPECT_FLOAT_EQ(box.Rate("O3"), -r1);
  EXPECT_FLOAT_EQ(box.Rate("NO2"), r1 - 2.0f * r2);
  EXPECT_FLOAT_EQ(box.Rate("NO3"), r2);
  EXPECT_FLOAT_EQ(box.Rate("OH"), 0.5f * r3);
  EXPECT_FLOAT_EQ(box.Rate("HCHO"), -r3);
  EXPECT_FLOAT_EQ(box.Rate("X"), r4);
  EXPECT_EQ(box.Rate("O2"), 0.0f);
  EXPECT_EQ(box.Rate("N2"), 0.0f);
  EXPECT_EQ(box.Y("O2"), 209460.0f);
  EXPECT_EQ(box.Y("M"), 1000000.0f);
}

// The constants are evaluated again only when the time and with it one of their inputs moved.
TEST(SpecRates, RateConstantsFollowTheirInputs) {
  Box box("NO + O3 = NO2 #0.5;");
  box.Y("NO") = 0.1f;
  box.Y("O3") = 0.2f;
  box.At(5.0f);
  float first = box.Rate("NO2");
  box.state.constants.rk[1] = 1.0f;  // an evaluation would put 0.5 back
  box.At(5.0f);
  EXPECT_FLOAT_EQ(box.Rate("NO2"), 2.0f * first);
  box.At(6.0f);  // no light and no temperature table: the inputs stand
  EXPECT_FLOAT_EQ(box.Rate("NO2"), 2.0f * first);
  box.met.curtemp += 1.0f;
  box.At(6.0f);  // the time has not moved
  EXPECT_FLOAT_EQ(box.Rate("NO2"), 2.0f * first);
  box.At(7.0f);
  EXPECT_FLOAT_EQ(box.Rate("NO2"), first);
}

// The terms a species receives are added in the order of the reaction table, losses before
// gains within a reaction: with these sizes any other order gives another float result.
TEST(SpecRates, TermsOfASpeciesAddInTheOrderOfTheReactions) {
  Box box("= X #1.0;\n = X #1.0E-8;\n X = Y #1.0;\n Y = X + Z #1.0E-8;\n");
  box.Y("X") = 1.0f;
  box.Y("Y") = 1.0f;
  box.At(5.0f);
  // (((-0 + 1) + 1e-8) - 1) + 1e-8: the small gain of reaction 2 is lost against 1, that of
  // reaction 4 is not.
  EXPECT_EQ(box.Rate("X"), 1.0e-8f);
}

// A reaction whose rate constant is 0 changes nothing; once its constant is no longer 0 it
// applies again, and once it is 0 again it stops.
TEST(SpecRates, ReactionsComeAndGoWithTheirRateConstants) {
  Box box("NO2 = NO + O3 #0.0;\n NO + O3 = NO2 #0.5;\n");
  box.Y("NO2") = 0.2f;
  box.Y("NO") = 0.1f;
  box.Y("O3") = 0.4f;
  box.At(5.0f);
  const float r2 = 0.5f * 0.1f * 0.4f;
  EXPECT_FLOAT_EQ(box.Rate("NO2"), r2);
  EXPECT_FLOAT_EQ(box.Rate("NO"), -r2);
  box.state.constants.rk[1] = 0.3f;  // as the light comes up; the time is the same, so it stays
  box.At(5.0f);
  EXPECT_FLOAT_EQ(box.Rate("NO2"), r2 - 0.3f * 0.2f);
  EXPECT_FLOAT_EQ(box.Rate("O3"), 0.3f * 0.2f - r2);
  box.state.constants.rk[1] = 0.0f;
  box.state.constants.rk[2] = 0.0f;
  box.At(5.0f);
  EXPECT_EQ(box.Rate("NO2"), 0.0f);
  EXPECT_EQ(box.Rate("NO"), 0.0f);
}

TEST(SpecRates, DilutionAndEntrainmentInsideThePeriodOnly) {
  Box box("NO + O3 = NO2 #0.0; CO = CO2 #0.0;");
  box.met.mixitab[2] = 600.0f;
  box.met.nmixi = 2;
  box.met.risestart = 10.0f;
  box.met.riselen = 60.0f;
  box.boun.o3aloft = 0.08f;
  box.boun.noxaloft = 0.01f;
  box.boun.coaloft = 0.5f;
  box.Y("O3") = 0.08f;
  box.Y("NO") = 0.02f;
  box.Y("NO2") = 0.03f;
  box.Y("CO") = 1.0f;
  box.At(5.0f);  // before the rise: nothing dilutes
  EXPECT_EQ(box.Rate("NO"), 0.0f);
  EXPECT_EQ(box.Rate("NO2"), 0.0f);
  box.At(40.0f);
  float D = box.profiles.dilrate;
  ASSERT_GT(D, 0.0f);
  EXPECT_FLOAT_EQ(box.Rate("O3"), 0.0f);  // at the level aloft
  EXPECT_FLOAT_EQ(box.Rate("NO"), -0.02f * D);
  EXPECT_FLOAT_EQ(box.Rate("NO2"), (0.01f - 0.03f) * D);
  EXPECT_FLOAT_EQ(box.Rate("CO"), -1.0f * D + D * 0.5f);
}

TEST(SpecRates, EmissionsStopAtTheirEndAndFollowTemperatureWithMass) {
  Box box("CO = CO2 #0.0;");
  box.emis.nemis = 1;
  box.emis.emisname[1] = "CO";
  box.emis.emisspec[1] = box.Sp("CO");
  box.emis.emiscoef[1].Fill(0.0f);
  box.emis.emiscoef[1][1] = 0.6f;  // a constant fraction 0.6 an hour in the first hour
  box.emis.emisend = 60.0f;
  box.state.emlevel[1] = 2.0f;
  box.met.curtemp = 320.0f;
  box.met.ntemp = 0;
  box.At(30.0f);
  EXPECT_FLOAT_EQ(box.Rate("CO"), 2.0f * 0.6f / 60.0f);
  box.control.emismode = EmisMode::Mass;
  box.At(31.0f);
  EXPECT_FLOAT_EQ(box.Rate("CO"), 2.0f * 0.6f / 60.0f * (320.0f / 298.15f));
  box.At(60.0f);
  EXPECT_EQ(box.Rate("CO"), 0.0f);
}

TEST(SpecRates, DepositionRemovesInProportionToTheLevel) {
  Box box("O3 = O3X #0.0;");
  box.boun.ndepo = 1;
  box.boun.deponame[1] = "O3";
  box.boun.depospec[1] = box.Sp("O3");
  box.boun.depocoef[1].Fill(0.0f);
  box.boun.depocoef[1][1] = 36.0f;  // m/h
  box.boun.depoend = 60.0f;
  box.Y("O3") = 0.1f;
  box.At(10.0f);
  EXPECT_FLOAT_EQ(box.Rate("O3"), -0.1f * 36.0f / 500.0f / 60.0f);
  box.At(60.0f);
  EXPECT_EQ(box.Rate("O3"), 0.0f);
}

}  // namespace
