/*
 * Feeds MET option texts to ReadMet and checks what comes back: the stop text, the console and
 * report texts, the tables and derived values in Meteorology, and the dilustale flag in
 * RunControl. A ReaderOn holds the text and collects the output. RunMet takes the option's name
 * off the front, hands the rest to ReadMet and turns a stop into a string, so "" means that the
 * option was accepted. Most loops build a new Meteorology for each case; several tests pass one
 * object through successive options on purpose, because values set by an earlier option stay in
 * force for the next.
 */
#include "environment/meteorology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reader_on.h"

namespace {

// Reads the MET option of the text into met; returns the stop text, or "".
std::string RunMet(ReaderOn& in, Meteorology& met, RunControl& control,
                   std::int32_t startclock = 800, float curvezero = 0.0f) {
  // Apart from the start clock the scenario keeps its defaults, so the expected rise periods
  // depend on startclock and curvezero alone.
  Scenario scen;
  scen.startclock = startclock;
  // ReadMet starts after the option's name, so the word MET must be consumed first; without this
  // call it would be read as a command inside the option.
  GetWord(in.r);
  return in.StopOf([&] { ReadMet(in.r, met, scen, curvezero, control); });
}

// The echo of the input line that some stops put on the console, padded to 81 characters. It adds
// one line end itself, so it suits texts of a single line.
std::string LineRead(const std::string& text) {
  return "  Line read was: " + Pad(text, 81) + "\n";
}

// n values from first on, "," separated, ten to a line.
std::string Values(int n, int first) {
  // Values(28, 273) gives 273 to 300 with line ends after 282 and 292. The comma stays before the
  // line end, and the last value gets no separator, so the caller must add the closing ";".
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += std::to_string(first + i);
    if (i + 1 < n) s += (i % 10 == 9) ? ",\n" : ",";
  }
  return s;
}

TEST(ReadMet, EveryMessageStopsWithItsLines) {
  // Most stops have two lines: a fixed message, then an "Err:" line that names the input line and
  // the command. In the count cases the console shows the count after 0.1 is added and the
  // fraction cut, while the stop quotes it as typed: 2.5 becomes 2.6 and shows as 2, and -2
  // becomes -1.9 and shows as -1, since the cut goes toward zero.
  struct Case {
    std::string text, console, stop;
  } cases[] = {
      {"MET; FOG=1;<", LineRead("MET; FOG=1;<"),
       " Unrecognized command in MET option\n Err: cmd.INP line 1: MET takes DIL..., MIX..., "
       "TEMP, PRES, WAT..., RH..., not \"FOG\""},
      {"MET; TEMP=2;[300,301,;<", LineRead("MET; TEMP=2;[300,301,;<"),
       " Missing ; after option in MET file\n Err: cmd.INP line 1: MET TEMP ends with \";\", not "
       "\",\""},
      {"MET; PRES[ATM]=1.0<", LineRead("MET; PRES[ATM]=1.0<"),
       " Missing ; after option in MET file\n Err: cmd.INP line 1: MET PRES ends with \";\", not "
       "\"<\""},
      {"MET; DILUTION; TIN=800, XYZ=1;<", LineRead("MET; DILUTION; TIN=800, XYZ=1;<"),
       " Err: Unrecognized cmd in DILU option\n Err: cmd.INP line 1: MET DILUTION takes MHI..., "
       "MHF..., TIN..., TFI..., not \"XYZ\""},
      {"MET; TEMP=2,X,[1,2;<", "  Units read were degrees X\n",
       " Incorrect Temp units read in TEMP\n Err: cmd.INP line 1: MET TEMP=n,unit takes K..., "
       "C..., "
       "F..., not \"X\""},
      {"MET; PRES=1.0;<", "  Word read was: PRES\n",
       " Err: Unrecognized units in PRESSURE option\n Err: cmd.INP line 1: MET PRES needs its "
       "unit in brackets the first time: PRES[ATM]=1.0; (ATM, TORR or INHG)"},
      {"MET; PRES[BAR]=1.0;<", "  Word read was: BAR \n",
       " Err: Unrecognized units in PRESSURE option\n Err: cmd.INP line 1: MET PRES[unit] takes "
       "AT..., TO..., HG..., IN..., not \"BA\""},
      // A value after a blank instead of its delimiter would be misread.
      {"MET; TEMP 3,C,[20,21,22;<", "",
       " Err: cmd.INP line 1: TEMP needs = before its value: TEMP=3"},
      {"MET; DILUTION; TIN 800;<", "",
       " Err: cmd.INP line 1: TIN needs = before its value: TIN=800"},
      {"MET; MIXING=3,[500,600;<", "",
       " Reached ; before last MIXI number\n Err: cmd.INP line 1: MET MIXING(2) is followed by "
       "\";\": the count says 3 values"},
      {"MET; MIXING=2,[500,800<", "  Character read was <\n",
       " Bad chr read in MET MIXI cmd\n Err: cmd.INP line 1: MET MIXING(2) is followed by \"<\": "
       "the values are separated by \",\" and the last ends with \";\""},
      {"MET; TEMP=3,C,[20,21;<", "",
       " Reached ; before last TEMP value\n Err: cmd.INP line 1: MET TEMP(2) is followed by \";\": "
       "the count says 3 values"},
      {"MET; TEMP=2;[300:301;<", "  Character read was :\n",
       " Bad chr read in MET TEMP cmd\n Err: cmd.INP line 1: MET TEMP(1) is followed by \":\": the "
       "values are separated by \",\" and the last ends with \";\""},
      {"MET; WATER=3,[1,2;<", "",
       " Reached early \";\" in WATER cmd\n Err: cmd.INP line 1: MET WATER(2) is followed by "
       "\";\": the count says 3 values"},
      {"MET; WATER=2,[1/2;<", "  Character read was /\n",
       " Bad chr read in MET TEMP cmd\n Err: cmd.INP line 1: MET WATER(1) is followed by \"/\": "
       "the values are separated by \",\" and the last ends with \";\""},
      {"MET; TEMP=1;[300; PRES[ATM]=1; RH=2,[50;<", "",
       " Reached early \";\" in WATER cmd\n Err: cmd.INP line 1: MET RH(1) is followed by \";\": "
       "the count says 2 values"},
      {"MET; TEMP=1;[300; PRES[ATM]=1; RH=2,[50/50;<", "  Character read was /\n",
       " Bad chr read in MET TEMP cmd\n Err: cmd.INP line 1: MET RH(1) is followed by \"/\": the "
       "values are separated by \",\" and the last ends with \";\""},
      // Counts that do not fit the tables, and negative ones, stop before anything is stored.
      {"MET; MIXING=28,[1;<", "  Count read was 28 limit is 27\n",
       " Bad count read in MET MIXI cmd\n Err: cmd.INP line 1: MET MIXING count 28: a whole "
       "number or within 0.1 of one, 1 to 27"},
      {"MET; MIXING=0,[;<", "  Count read was 0 limit is 27\n",
       " Bad count read in MET MIXI cmd\n Err: cmd.INP line 1: MET MIXING count 0: a whole number "
       "or "
       "within 0.1 of one, 1 to 27"},
      {"MET; TEMP=29;[1;<", "  Count read was 29 limit is 28\n",
       " Bad count read in MET TEMP cmd\n Err: cmd.INP line 1: MET TEMP count 29: a whole number "
       "or "
       "within 0.1 of one, 0 to 28"},
      {"MET; TEMP=2.5;[1,2,3;<", "  Count read was 2 limit is 28\n",
       " Bad count read in MET TEMP cmd\n Err: cmd.INP line 1: MET TEMP count 2.5: a whole number "
       "or "
       "within 0.1 of one, 0 to 28"},
      {"MET; TEMP=-2;[1;<", "  Count read was -1 limit is 28\n",
       " Bad count read in MET TEMP cmd\n Err: cmd.INP line 1: MET TEMP count -2: a whole number "
       "or "
       "within 0.1 of one, 0 to 28"},
      {"MET; WATER=29,[1;<", "  Count read was 29 limit is 28\n",
       " Bad count read in MET WATER cmd\n Err: cmd.INP line 1: MET WATER count 29: a whole "
       "number or within 0.1 of one, 0 to 28"},
      {"MET; RH=40,[1;<", "  Count read was 40 limit is 28\n",
       " Bad count read in MET RH cmd\n Err: cmd.INP line 1: MET RH count 40: a whole number or "
       "within 0.1 of one, 0 to 28"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    // New objects for each case, so a unit or table accepted in one case cannot change the outcome
    // of the next. The PRES case without a unit depends on this, as a unit from an earlier PRES
    // would be reused.
    Meteorology met;
    RunControl control;
    EXPECT_EQ(RunMet(in, met, control), c.stop) << c.text;
    EXPECT_EQ(in.console_text, c.console) << c.text;
  }
}

// A value outside its range stops the run where it is read, naming the list, the value as
// written (with what it is in the unit of the range) and the line.
TEST(ReadMet, ValuesOutsideTheirRangesStop) {
  // An empty stop marks input that must be accepted. Ranges are tested after conversion: -100 F is
  // (-100 - 32) * 5 / 9 + 273.15 = 199.817 K, below 220. The clock pair is tested with the values
  // in force, so TFI=800 alone fails against the default TIN of 800; equal times are refused too.
  struct Case {
    std::string text, stop;
  } cases[] = {
      {"MET; TEMP=2,C,[25,\n 300;<",
       " Err: cmd.INP line 2: MET TEMP(2)=300 C (573.15 K) is out of range: allowed 220 to 330 K"},
      {"MET; TEMP=1,F,[-100;<",
       " Err: cmd.INP line 1: MET TEMP(1)=-100 F (199.817 K) is out of range: allowed 220 to 330 "
       "K"},
      {"MET; TEMP=1;[0;<",
       " Err: cmd.INP line 1: MET TEMP(1)=0 is out of range: allowed 220 to 330 K"},
      {"MET; PRES[ATM]=0;<",
       " Err: cmd.INP line 1: MET PRES=0 is out of range: allowed 0.3 to 1.2 atm"},
      {"MET; PRES[TORR]=1.0E-6;<",
       " Err: cmd.INP line 1: MET PRES=1.0E-6 [TO] (1.31579e-09 atm) is out of range: allowed "
       "0.3 to 1.2 atm"},
      {"MET; WATER=2,[15000,-1;<",
       " Err: cmd.INP line 1: MET WATER(2)=-1 is out of range: allowed 0 to 200000 ppm"},
      {"MET; MIXING=2,[0,500;<",
       " Err: cmd.INP line 1: MET MIXING(1)=0 is out of range: allowed 10 to 10000 m"},
      {"MET; DILUTION; MHI=5;<",
       " Err: cmd.INP line 1: MET DILUTION MHI=5 is out of range: allowed 10 to 10000 m"},
      // Clock times are whole numbers as typed (1275 is 13:15).
      {"MET; DILUTION; TIN=829, TFI=1275;<", ""},
      {"MET; DILUTION; TIN=-1;<",
       " Err: cmd.INP line 1: MET DILUTION TIN=-1 is not a clock time: allowed 0000 to 2400 "
       "(HHMM, a whole number or within 0.1 of one)"},
      {"MET; DILUTION; TIN=800.5;<",
       " Err: cmd.INP line 1: MET DILUTION TIN=800.5 is not a whole number: allowed 0000 to 2400 "
       "(HHMM, a whole number or within 0.1 of one)"},
      {"MET; DILUTION; TIN=1500, TFI=800;<",
       " Err: cmd.INP line 1: MET DILUTION TIN=1500 is not before TFI=800: the mixing height "
       "rises from TIN to TFI"},
      {"MET; DILUTION; TIN=900;<",  // the TFI in force, 1500, stays after it
       ""},
      {"MET; DILUTION; TFI=800;<",  // the TIN in force is 800
       " Err: cmd.INP line 1: MET DILUTION TIN=800 is not before TFI=800: the mixing height "
       "rises from TIN to TFI"},
      {"MET; DILUTION; MHI=1500,\n MHF=510;<",
       " Err: cmd.INP line 2: MET DILUTION MHF=510 is below MHI=1500: the model describes a "
       "rising mixing height only"},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Meteorology met;
    RunControl control;
    EXPECT_EQ(RunMet(in, met, control), c.stop) << c.text;
  }
}

// The counts and the DILUTION clock times are cut as the value plus 0.1: within that of a
// whole number a value is taken as the cut gives it (MIXING's rise keeps the count as read).
TEST(ReadMet, DocumentedCutsKeepTheirTolerance) {
  // With 0.1 added before the cut, 2.95 becomes 3.05 and gives 3, 1.05 becomes 1.15 and gives 1,
  // 759.95 becomes 760.05 and gives 760, and 1500.05 becomes 1500.15 and gives 1500.
  ReaderOn in(
      "MET; TEMP=2.95;[300,301,302; WATER=1.05,[15000; MIXING=2.95,[500,600,700;\n"
      "     DILUTION; TIN=759.95, TFI=1500.05;<");
  Meteorology met;
  RunControl control;
  ASSERT_EQ(RunMet(in, met, control), "");
  EXPECT_EQ(met.ntemp, 3);
  EXPECT_FLOAT_EQ(met.temptab[3], 302.0f);
  EXPECT_EQ(met.nwater, 1);
  EXPECT_EQ(met.nmixi, 3);
  EXPECT_FLOAT_EQ(met.tin, 760.0f);
  EXPECT_FLOAT_EQ(met.tfi, 1500.0f);

  ReaderOn mixing("MET; MIXING=2.95,[500,600,700;<");
  ASSERT_EQ(RunMet(mixing, met, control), "");
  // The uncut count gives 1.95 * 60 = 117 minutes; the cut count of 3 would give 120.
  EXPECT_FLOAT_EQ(met.riselen, (2.95f - 1.0f) * 60.0f);
}

// The humidity keeps its limits of 0 and 100 %, and each value outside them is reported.
TEST(ReadMet, HumidityOutsideItsLimitsIsTakenAtTheLimitWithAWarning) {
  ReaderOn in("MET; TEMP=3;[298.15,298.15,298.15; PRES[ATM]=1; RH=3,[120,50,\n-5;<");
  Meteorology met;
  RunControl control;
  ASSERT_EQ(RunMet(in, met, control), "");
  EXPECT_FLOAT_EQ(met.rhtab[1], 100.0f);
  EXPECT_FLOAT_EQ(met.rhtab[2], 50.0f);
  EXPECT_FLOAT_EQ(met.rhtab[3], 0.0f);
  // The value of 50 lies inside the limits and must add no line, and the console and the report
  // must get the same text.
  const std::string warnings =
      " *** WARNING *** cmd.INP line 1: MET RH(1)=120 is outside 0 to 100 %: 100 is used\n"
      " *** WARNING *** cmd.INP line 2: MET RH(3)=-5 is outside 0 to 100 %: 0 is used\n";
  EXPECT_EQ(in.console_text, warnings);
  EXPECT_EQ(in.report_text, warnings);
}

TEST(ReadMet, FullOptionEndsOnTheClosingMark) {
  std::string text =
      "MET; TEMP=3,C,[20,21,22; PRES[ATM]=1.0; RH=3,[50,45,40; DILUTION; TIN=800,\n"
      "  TFI=1500, MHI=510, MHF=630; <";
  ReaderOn in(text);
  Meteorology met;
  RunControl control;
  // Cleared first, so that finding it true afterwards shows that DILUTION set it.
  control.dilustale = false;
  ASSERT_EQ(RunMet(in, met, control), "");
  // The reader must stay on the closing mark, where the caller takes over, and not read past it.
  EXPECT_EQ(in.r.curchr, '<');
  EXPECT_EQ(in.console_text, "");
  EXPECT_EQ(in.report_text, "");
  EXPECT_EQ(met.ntemp, 3);
  EXPECT_EQ(met.nwater, 3);
  EXPECT_EQ(met.presgiven, 1);
  EXPECT_TRUE(control.dilustale);
  // A first entry of metnotgiven marks the mixing table as absent, which leaves the DILUTION
  // parameters to describe the rise.
  EXPECT_EQ(met.mixitab[1], metnotgiven);
  // The humidity falls by a tenth, from 50 to 45, which outweighs the extra water that air one
  // degree warmer can hold.
  EXPECT_GT(met.watertab[1], met.watertab[2]);
}

// The two entries after the last value continue the last step: 20, 21, 22 C go on with 23 and 24
// C. The range of 220 to 330 K binds the typed values but not these entries: 32 and 104 F are
// 273.15 and 313.15 K and extend to 353.15 and 393.15 K without a stop.
TEST(ReadMet, TemperatureUnitsAndExtrapolatedEntries) {
  struct Case {
    const char* text;
    std::vector<float> entries;  // the values and the two extrapolated entries
    // Minutes from the first value to the last at one value an hour, (n - 1) * 60; the
    // extrapolated entries do not count.
    float span;
  } cases[] = {
      {"MET; TEMP=3,C,[20,21,22;<", {293.15f, 294.15f, 295.15f, 296.15f, 297.15f}, 120},
      {"MET; TEMP=2,F,[32,104;<", {273.15f, 313.15f, 353.15f, 393.15f}, 60},
      {"MET; TEMP=2;[300,310;<", {300, 310, 320, 330}, 60},
      {"MET; TEMP=1,KELVIN,[300;<", {300, 300, 300}, 0},  // a single value is held
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Meteorology met;
    RunControl control;
    ASSERT_EQ(RunMet(in, met, control), "") << c.text;
    EXPECT_EQ(met.ntemp, static_cast<int>(c.entries.size()) - 2) << c.text;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      // The tables count from 1, so the expected entry i belongs at i + 1.
      EXPECT_NEAR(met.temptab[i + 1], c.entries[i], 2e-3) << c.text << " entry " << i + 1;
    }
    EXPECT_FLOAT_EQ(met.tempspan, c.span) << c.text;
    EXPECT_FLOAT_EQ(met.curtemp, met.temptab[1]) << c.text;
    EXPECT_TRUE(met.tempread) << c.text;
  }

  // A count of 0 leaves the table empty and the temperature in force.
  ReaderOn empty("MET; TEMP=0,K,[;<");
  // An empty table has a span below 0, which sets it apart from a single value, whose span is
  // exactly 0. The 303 K checked below is the default of a new Meteorology.
  Meteorology met;
  RunControl control;
  ASSERT_EQ(RunMet(empty, met, control), "");
  EXPECT_EQ(met.ntemp, 0);
  EXPECT_EQ(met.temptab[1], metnotgiven);
  EXPECT_FLOAT_EQ(met.curtemp, 303.0f);
  EXPECT_FALSE(met.tempread);
  EXPECT_LT(met.tempspan, 0.0f);
}

TEST(ReadMet, PressureUnits) {
  struct Case {
    const char* text;
    // The expected pressure in atmospheres, whatever unit was typed: 608 torr is 608 / 760 = 0.8,
    // and 14.96065 inches of mercury is half of 29.9213.
    float atm;
  } cases[] = {
      {"MET; PRES[ATM]=0.9;<", 0.9f},
      {"MET; PRES[TORR]=760;<", 1.0f},
      {"MET; PRES[INHG]=29.9213;<", 1.0f},
      {"MET; PRES [HG] = 14.96065;<", 0.5f},
      {"MET; PRES[TORR]=380; PRES=608;<", 0.8f},  // the unit of the previous PRES holds
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Meteorology met;
    RunControl control;
    ASSERT_EQ(RunMet(in, met, control), "") << c.text;
    EXPECT_FLOAT_EQ(met.pressure, c.atm) << c.text;
    // Stays 1 when PRES comes twice in one option, as in the last case: it is a flag and not a
    // count.
    EXPECT_EQ(met.presgiven, 1) << c.text;
  }
}

TEST(ReadMet, WaterFromHumidity) {
  ReaderOn in("MET; TEMP=1;[298.15; PRES[ATM]=1; RH=2,[50,50;<");
  Meteorology met;
  RunControl control;
  ASSERT_EQ(RunMet(in, met, control), "");
  EXPECT_EQ(in.report_text, "");
  EXPECT_EQ(in.console_text, "");
  EXPECT_EQ(met.nwater, 2);
  EXPECT_FLOAT_EQ(met.waterspan, 60.0f);
  // Entries 3 and 4 are the extrapolated ones; two equal hours have a step of 0, so all four
  // agree.
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(met.watertab[i], 15290.0f, 5.0f) << i;
  EXPECT_FLOAT_EQ(met.curwater, met.watertab[1]);

  // Humidities are held within 0 to 100 percent; hours past the temperatures take the last.
  ReaderOn capped("MET; TEMP=1;[298.15; PRES[ATM]=1; RH=3,[120,50,-5;<");
  // The same met is used again, and each RH list replaces the water table left by the one before.
  ASSERT_EQ(RunMet(capped, met, control), "");
  EXPECT_FLOAT_EQ(met.rhtab[1], 100.0f);
  EXPECT_FLOAT_EQ(met.rhtab[2], 50.0f);
  EXPECT_FLOAT_EQ(met.rhtab[3], 0.0f);
  // At one temperature and pressure the water content is proportional to the humidity, so 100 %
  // gives twice the 50 % entry. The tolerance of 1 ppm covers the rounding.
  EXPECT_NEAR(met.watertab[1], 2.0f * met.watertab[2], 1.0f);
  EXPECT_FLOAT_EQ(met.watertab[3], 0.0f);

  // Each hour at its own temperature; below freezing the latent heat is fixed.
  ReaderOn hourly("MET; TEMP=3,C,[-10,10,25; PRES[ATM]=0.5; RH=4,[100,50,50,50;<");
  ASSERT_EQ(RunMet(hourly, met, control), "");
  // The factor 2 comes from the pressure: the same vapour is twice the share of the air at 0.5 atm
  // as at 1 atm.
  EXPECT_NEAR(met.watertab[1], 2 * 2568.9f, 2.0f);
  EXPECT_LT(met.watertab[2], met.watertab[3]);
  EXPECT_NEAR(met.watertab[3], 2 * 15290.0f, 10.0f);
  // Hour 4 has no temperature of its own and takes the 25 C of hour 3; with the same humidity the
  // two entries are equal.
  EXPECT_FLOAT_EQ(met.watertab[4], met.watertab[3]);

  ReaderOn direct("MET; WATER=2,[15000,16000;<");
  ASSERT_EQ(RunMet(direct, met, control), "");
  // WATER values are extended like temperatures: a step of 1000 carries 15000, 16000 on to 17000
  // and 18000.
  EXPECT_FLOAT_EQ(met.watertab[3], 17000.0f);
  EXPECT_FLOAT_EQ(met.watertab[4], 18000.0f);
  EXPECT_FLOAT_EQ(met.curwater, 15000.0f);
}

TEST(ReadMet, HumidityWithoutTempOrPresInTheSameOptionWarns) {
  const std::string warnings =
      " Warning - Default temperature used in humidity calculation.\n"
      " Warning - Default pressure used in humidity calculation.\n";
  Meteorology met;
  RunControl control;
  ReaderOn first("MET; TEMP=1;[310; PRES[ATM]=1; RH=1,[50;<");
  ASSERT_EQ(RunMet(first, met, control), "");
  EXPECT_EQ(first.report_text, "");
  // Kept as the reference for the next option, which must reach the same water content from the
  // values still in force.
  float at310 = met.watertab[1];

  // The earlier option's table does not count: the humidity is taken at the temperature in
  // force, which that table set.
  ReaderOn second("MET; RH=1,[50;<");
  ASSERT_EQ(RunMet(second, met, control), "");
  EXPECT_EQ(second.report_text, warnings);
  EXPECT_EQ(second.console_text, warnings);
  EXPECT_FLOAT_EQ(met.watertab[1], at310);

  // A new object has no earlier table, so the default of 303 K applies. PRES is given here, so
  // just the temperature warning may appear, and an explicit 303 K must give the same water
  // content.
  Meteorology fresh;
  ReaderOn defaults("MET; PRES[ATM]=1; RH=1,[50;<");
  ASSERT_EQ(RunMet(defaults, fresh, control), "");
  EXPECT_EQ(defaults.report_text, " Warning - Default temperature used in humidity calculation.\n");
  ReaderOn at303("MET; TEMP=1;[303; PRES[ATM]=1; RH=1,[50;<");
  Meteorology check;
  ASSERT_EQ(RunMet(at303, check, control), "");
  EXPECT_FLOAT_EQ(fresh.watertab[1], check.watertab[1]);
}

TEST(ReadMet, MixingTableAndDilutionReplaceEachOther) {
  Meteorology met;
  RunControl control;
  control.dilustale = false;
  ReaderOn mixing("MET; MIXING=4,[400,600,800,900; <");
  ASSERT_EQ(RunMet(mixing, met, control), "");
  EXPECT_EQ(met.nmixi, 4);
  EXPECT_FLOAT_EQ(met.mixitab[4], 900.0f);
  EXPECT_FLOAT_EQ(met.mixinit, 400.0f);
  EXPECT_FLOAT_EQ(met.risestart, 0.0f);
  // Four hourly values span three intervals, 3 * 60 minutes.
  EXPECT_FLOAT_EQ(met.riselen, 180.0f);
  // MIXING leaves the flag alone; DILUTION below sets it.
  EXPECT_FALSE(control.dilustale);

  ReaderOn dilution("MET; DILUTION;;<");  // an empty list keeps the parameters
  ASSERT_EQ(RunMet(dilution, met, control), "");
  EXPECT_EQ(met.mixitab[1], metnotgiven);
  EXPECT_TRUE(control.dilustale);
  // Back to the default period, 08:00 to 15:00, which is 420 minutes.
  EXPECT_FLOAT_EQ(met.riselen, 420.0f);
  // The table's first height of 400 went to mixinit and left mhi at its default.
  EXPECT_FLOAT_EQ(met.mhi, 510.0f);
}

// The rise counts from the latest of TIN, the start clock and curvezero, until TFI. With TIN=1000
// and a start at 08:00 it begins after 120 minutes and lasts the 300 to 15:00. A curvezero of 700
// minutes gives 220 and 200. A rise that is over before the start has length 0.
TEST(ReadMet, DilutionPeriod) {
  struct Case {
    const char* text;
    std::int32_t startclock;
    // curvezero is in minutes after midnight, risestart in minutes after the start clock and
    // riselen in minutes, whereas startclock is HHMM: 830 to 1630 is 480 minutes.
    float curvezero, risestart, riselen;
  } cases[] = {
      {"MET; DILUTION; TIN=500;<", 800, 0, 0, 420},
      {"MET; DILUTION; TIN=1000;<", 800, 0, 120, 300},
      {"MET; DILUTION; TIN=800;<", 800, 700, 220, 200},  // the curve starts at 11:40
      {"MET; DILUTION; TIN=600, TFI=700;<", 800, 0, 0, 0},
      {"MET; DILUTION; TFI=1630;<", 830, 360, 0, 480},
  };
  for (const Case& c : cases) {
    ReaderOn in(c.text);
    Meteorology met;
    RunControl control;
    ASSERT_EQ(RunMet(in, met, control, c.startclock, c.curvezero), "") << c.text;
    EXPECT_FLOAT_EQ(met.risestart, c.risestart) << c.text;
    EXPECT_FLOAT_EQ(met.riselen, c.riselen) << c.text;
  }

  // The parameters may come in any order. MHI also sets the initial height mixinit.
  ReaderOn all("MET; DILUTION; MHF=900, TFI=1400, MHI=600, TIN=900;<");
  Meteorology met;
  RunControl control;
  ASSERT_EQ(RunMet(all, met, control), "");
  EXPECT_FLOAT_EQ(met.tin, 900.0f);
  EXPECT_FLOAT_EQ(met.tfi, 1400.0f);
  EXPECT_FLOAT_EQ(met.mhi, 600.0f);
  EXPECT_FLOAT_EQ(met.mixinit, 600.0f);
  EXPECT_FLOAT_EQ(met.mhf, 900.0f);
}

TEST(ReadMet, FullTablesFitTheirStorage) {
  Meteorology met;
  RunControl control;
  // 273 to 300 stay inside the allowed range, so the count alone is put to the test. The 28 values
  // and two extrapolated entries fill the table up to index metentries, where 273 + 29 = 302 must
  // stand.
  ReaderOn temp("MET; TEMP=28;[" + Values(28, 273) + ";<");
  ASSERT_EQ(RunMet(temp, met, control), "");
  EXPECT_FLOAT_EQ(met.temptab[28], 300.0f);
  EXPECT_FLOAT_EQ(met.temptab[metentries], 302.0f);
  EXPECT_FLOAT_EQ(met.tempspan, 27 * 60.0f);

  ReaderOn water("MET; WATER=28,[" + Values(28, 1000) + ";<");
  ASSERT_EQ(RunMet(water, met, control), "");
  EXPECT_FLOAT_EQ(met.watertab[metentries], 1029.0f);

  // Without TEMP and PRES in this option the defaults are used, which warns but does not stop. The
  // values end at 67, so none is held at a limit.
  ReaderOn rh("MET; RH=28,[" + Values(28, 40) + ";<");
  ASSERT_EQ(RunMet(rh, met, control), "");
  EXPECT_FLOAT_EQ(met.rhtab[28], 67.0f);

  // MIXING takes one value fewer than the other lists; the 27th is 300 + 26 = 326.
  ReaderOn mixing("MET; MIXING=27,[" + Values(27, 300) + ";<");
  ASSERT_EQ(RunMet(mixing, met, control), "");
  EXPECT_EQ(met.nmixi, maxmixvalues);
  EXPECT_FLOAT_EQ(met.mixitab[maxmixvalues], 326.0f);
}

}  // namespace
