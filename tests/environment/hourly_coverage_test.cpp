#include "environment/hourly_coverage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/reader_on.h"

namespace {

// The warnings for the lists of a MET option and an EMIS or MASS option (either may be empty)
// and a simulation of tend minutes.
std::string Warnings(const std::string& met_text, const std::string& emis_text, float tend,
                     bool water = true) {
  ReaderOn in(met_text + "\n" + emis_text + "\nEND\n");
  Meteorology met;
  Emissions emis;
  RunControl control;
  const Scenario scen;
  GetWord(in.r);
  if (!met_text.empty()) {
    ReadMet(in.r, met, scen, 0.0f, control);
    GetChar(in.r);
    GetWord(in.r);
  }
  if (!emis_text.empty()) {
    control.emismode = in.r.curword == "MASS" ? EmisMode::Mass : EmisMode::Emis;
    ReadEmis(in.r, emis, met.mixinit, control);
  }
  std::string console_text, report_text;
  TextOut console(&console_text), report(&report_text);
  WarnOfShortHourlyLists({met, emis, control.haveemis, control.emismode, water}, tend, console,
                         report);
  EXPECT_EQ(console_text, report_text);
  return console_text;
}

// n copies of value, "," separated, five to a line.
std::string Values(int n, const char* value) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(i == 0 ? "" : i % 5 == 0 ? ",\n" : ",") + value;
  return s;
}

TEST(WarnOfShortHourlyLists, ListsEndingBeforeTheDay) {
  const std::string w = " *** WARNING *** ";
  // A day of 8:00 to 18:00: 11 hourly temperatures and humidities stand at 8:00 to 18:00, 10
  // hourly emissions cover 8:00 to 18:00; that is the 600 minutes of the day and no more.
  const std::string met =
      "MET; TEMP=11,C,[" + Values(11, "25") + "; PRES[ATM]=1.0; RH=11,[" + Values(11, "50") + "; <";
  const std::string emis =
      "EMIS=10,[VOC," + Values(10, "0.05") + ",NOX," + Values(10, "0.05") + ";<";
  EXPECT_EQ(Warnings(met, emis, 600.0f), "");
  EXPECT_EQ(Warnings(met, emis, 660.0f),
            w +
                "MET TEMP covers 600 of the 660 minutes simulated (11 hourly values): the last "
                "temperature is held for the rest\n" +
                w +
                "MET RH covers 600 of the 660 minutes simulated (11 hourly values): the last "
                "water concentration is held for the rest\n" +
                w +
                "EMIS covers 600 of the 660 minutes simulated (10 hourly values): no "
                "emissions after that\n");
  // Water matters only to a mechanism with water.
  EXPECT_EQ(Warnings(met, "", 660.0f, false),
            w + "MET TEMP covers 600 of the 660 minutes simulated (11 hourly values): the last "
                "temperature is held for the rest\n");
  EXPECT_EQ(Warnings("MET; WATER=2,[15000,16000; <", "", 120.0f),
            w + "MET WATER covers 60 of the 120 minutes simulated (2 hourly values): the last "
                "water concentration is held for the rest\n");
  // A single value is a constant.
  EXPECT_EQ(Warnings("MET; TEMP=1;[300; WATER=1,[15000; MIXING=1,[500; <", "", 600.0f), "");
  // Heights stand at the hours like temperatures; the growth curve has no list.
  EXPECT_EQ(Warnings("MET; MIXING=4,[400,600,800,900; <", "", 780.0f),
            w + "MET MIXING covers 180 of the 780 minutes simulated (4 hourly heights): the last "
                "height is held, without further dilution\n");
  EXPECT_EQ(Warnings("MET; MIXING=4,[400,600,800,900; DILUTION; TIN=800, TFI=1500; <", "", 780.0f),
            "");
  EXPECT_EQ(Warnings("", "MASS=2,[VOC,1.0,90,80;<", 600.0f),
            w + "MASS covers 120 of the 600 minutes simulated (2 hourly values): no emissions "
                "after that\n");
  // No hours of emissions is no emission list.
  EXPECT_EQ(Warnings("", "EMIS=0,[VOC;<", 600.0f), "");
}

}  // namespace
