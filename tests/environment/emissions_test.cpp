/*
 * Reads EMIS and MASS options with ReadEmis and checks the groups, their hourly values, the fitted
 * curves and the messages. EMIS values are hourly fractions as typed, while MASS values are
 * converted with the species weight, its level and the initial mixing height.
 * ConvertMassAtPressure then rescales the converted values and curves for another pressure. An
 * EmisOn keeps its Emissions across calls, so a later option or pressure meets what the earlier
 * one left.
 */
#include "environment/emissions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "environment/env_on.h"

namespace {

struct EmisOn : EnvOn {
  Emissions emis;
  RunControl control;
  explicit EmisOn(const std::string& options) : EnvOn(options) {}
  // The option word decides the mode, as the option loop does.
  std::string Emis(float mixinit = 510.0f) {
    // ReadEmis takes the mode from control, so it has to be set inside the callback, once the
    // option word has been read and before the values are.
    return Option([&] {
      control.emismode = r.curword == "MASS" ? EmisMode::Mass : EmisMode::Emis;
      ReadEmis(r, emis, mixinit, control);
    });
  }
};

TEST(ReadEmis, EveryMessageStopsWithItsLines) {
  const std::string weight = "\n Molecular Weight missing for species HCHO\n";
  const std::string convert = "\n Cannot convert mass emissions for species VOC \n";
  const std::string kOnlyGroups =
      " ERR: VOC, NOx & CO are only allowed EMIS species\n Err: cmd.INP line 5: EMIS takes VOC, "
      "NOX, CO, not ";
  // console and report are kept apart because some messages go to both and others to the console
  // only: a missing weight is written to both, a bad separator to the console alone.
  struct Case {
    std::string text, console, report, stop;
    bool whole = true;  // the console holds these lines only; else they start it
  } cases[] = {
      {"EMIS=27,[VOC,1;<", "", "",
       " ERROR: To many emissions hours requested.\n Err: cmd.INP line 5: EMIS hours 27: at most "
       "26"},
      {"EMIS=-2,[VOC,1;<", "  Hours read were -2\n", "",
       " ERROR: Negative emissions hours requested.\n Err: cmd.INP line 5: EMIS hours -2: 0 or "
       "more"},
      {"EMIS=1,[HCHO,0.1;<", "", "", kOnlyGroups + "\"HCHO\""},
      {"EMIS=1,[voc,0.1;<", "", "", kOnlyGroups + "\"voc\""},
      // A value after a blank instead of its delimiter would be misread.
      // The hours are a count, whole as typed or within the 0.1 of their cut.
      {"EMIS=2.5,[VOC,0.1,0.1,0.1;<", "", "",
       " Err: cmd.INP line 5: EMIS hours 2.5 is no count: a whole number or within 0.1 of one, 0 "
       "or more"},
      {"MASS=1.5,[VOC,1.0,5,5;<", "", "",
       " Err: cmd.INP line 5: MASS hours 1.5 is no count: a whole number or within 0.1 of one, 0 "
       "or more"},
      {"EMIS 2,[VOC,0.1,0.1;<", "", "",
       " Err: cmd.INP line 5: EMIS needs = before its value: EMIS=2"},
      {"EMIS=2,[VOC 0.1,0.1;<", "", "",
       " Err: cmd.INP line 5: VOC needs , before its value: VOC,0.1"},
      {"MASS=1,[HCHO,0.01,5;<", weight, weight,
       "ERROR in MASS option.\n Err: cmd.INP line 5: MASS HCHO: a species other than VOC, NOX and "
       "CO needs its molecular weight, as in HCHO[30.0],level,..."},
      {"EMIS=2,[VOC,0.1:0.2;<", " Character was :\n", "",
       "Illegal character or delimiter in emissions\n Err: cmd.INP line 5: EMIS VOC(1) is followed "
       "by \":\": the hourly values are separated by \",\" or \";\""},
      {"EMIS=2,[VOC,0.1 2;<", " Blank space found in Real number on input\n", "",
       " Error reading number in GetReal\n Err: cmd.INP line 5: EMIS VOC(1): a number is written "
       "without blanks inside it",
       false},
      {"EMIS=1,[" + Repeat(11, [](int) { return std::string("CO,0.1"); }) + ";<",
       " ERROR--> Too many EMISSION groups requested.\n Current limit is  10\n"
       " Either limit request or recompile and increase            maxemiss\n",
       "",
       " *** Array overflow ***\n Err: cmd.INP line 7: more EMISSION groups than the limit of 10"},
  };
  for (const Case& c : cases) {
    EmisOn in(c.text);
    EXPECT_EQ(in.Emis(), c.stop) << c.text;
    EXPECT_EQ(c.whole ? in.console_text : in.console_text.substr(0, c.console.size()), c.console)
        << c.text;
    EXPECT_EQ(in.report_text, c.report) << c.text;
    // haveemis may be set only when the whole option has been read, so a stop halfway must leave
    // it false.
    EXPECT_FALSE(in.control.haveemis) << c.text;
    EXPECT_LE(in.emis.nemis, maxemiss);
  }
  // The mixing height is an argument and not part of the option text, so this case stands outside
  // the table. It is a divisor in the mass conversion, and a height of 0 has to stop before the
  // division.
  EmisOn flat("MASS=1,[VOC,1.0,5;<");  // into a layer of no height
  EXPECT_EQ(flat.Emis(0.0f),
            "ERROR in MASS option.\n Err: cmd.INP line 5: MASS VOC: its weight, level and the "
            "initial mixing height must all be above 0");
  EXPECT_EQ(flat.console_text, convert);
  EXPECT_EQ(flat.report_text, convert);
}

TEST(ReadEmis, ValuesOutsideTheirRangesStop) {
  // The option follows the four lines of the mechanism.
  struct Case {
    std::string text, stop;
  } cases[] = {
      {"EMIS=2,[VOC,0.1,-0.1;<",
       " Err: cmd.INP line 5: EMIS VOC(2)=-0.1 is out of range: allowed 0 to 100 per hour"},
      {"MASS=1,[VOC,0,5;<",
       " Err: cmd.INP line 5: MASS VOC level=0 is out of range: allowed above 0 up to 1000000 "
       "ppm"},
      {"MASS=1,[HCHO[-30],0.01,5;<",
       " Err: cmd.INP line 5: MASS HCHO[weight]=-30 is out of range: allowed 0 to 1000 g/mol"},
      {"MASS=2,[NOX,0.1,20,\n 2.0E4;<",
       " Err: cmd.INP line 6: MASS NOX(2)=2.0E4 is out of range: allowed 0 to 10000 kg/km2"},
  };
  for (const Case& c : cases) {
    EmisOn in(c.text);
    EXPECT_EQ(in.Emis(), c.stop) << c.text;
  }
}

TEST(ReadEmis, FractionsByHourWithTheirCurves) {
  EmisOn in("EMIS=3,[VOC,0.1,0.2,0.3,NOX,0.05,0.05,0.05;<\nEMIS=2.95,[CO,0.1,0.2,0.4;<");
  // The first option gives VOC and NOX three hours each. Each group keeps its own row, and
  // vocgroup and noxgroup hold the row numbers 1 and 2.
  ASSERT_EQ(in.Emis(), "");
  const Emissions& e = in.emis;
  EXPECT_TRUE(in.control.haveemis);
  EXPECT_EQ(in.r.curchr, '<');
  ASSERT_EQ(e.nemis, 2);
  EXPECT_EQ(e.nemishours, 3);
  EXPECT_FLOAT_EQ(e.emisend, 180.0f);
  EXPECT_EQ(e.vocgroup, 1);
  EXPECT_EQ(e.noxgroup, 2);
  EXPECT_EQ(e.cogroup, nogroup);
  EXPECT_EQ(e.emisname[2], "NOX");
  // EMIS values need no conversion, so the weight stays 0 even for VOC, which has a default weight
  // under MASS.
  EXPECT_EQ(e.emismw[1], 0.0f);
  EXPECT_FLOAT_EQ(e.emisval[1][3], 0.3f);
  EXPECT_FLOAT_EQ(e.emisval[2][1], 0.05f);
  HourlyCoefs expected;
  FitHourly(3, e.emisval[1], expected);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(e.emiscoef[1][i], expected[i]) << i;

  // The next option replaces every group; 2.95 hours count as 3.
  ASSERT_EQ(in.Emis(), "");
  ASSERT_EQ(e.nemis, 1);
  EXPECT_EQ(e.nemishours, 3);
  EXPECT_EQ(e.cogroup, 1);
  // The row numbers of the groups must be reset along with the list, or vocgroup would still point
  // to row 1, which now holds CO.
  EXPECT_EQ(e.vocgroup, nogroup);
  EXPECT_EQ(e.noxgroup, nogroup);
  EXPECT_FLOAT_EQ(e.emisval[1][3], 0.4f);
}

TEST(ReadEmis, OneCoGroupOfTwoHours) {
  EmisOn in("EMIS=2,[CO,0.1,0.2;<");
  ASSERT_EQ(in.Emis(), "");
  EXPECT_EQ(in.emis.nemis, 1);
  EXPECT_EQ(in.emis.cogroup, 1);
  EXPECT_FLOAT_EQ(in.emis.emisval[1][1], 0.1f);
  EXPECT_FLOAT_EQ(in.emis.emisval[1][2], 0.2f);
  EXPECT_FLOAT_EQ(in.emis.emisend, 120.0f);
  EXPECT_TRUE(in.control.haveemis);
}

TEST(ReadEmis, MassConvertsToFractionsOfTheInitialLevel) {
  EmisOn in("MASS=1,[VOC,2.0,100.;<");
  ASSERT_EQ(in.Emis(510.0f), "");
  EXPECT_EQ(in.control.emismode, EmisMode::Mass);
  EXPECT_FLOAT_EQ(in.emis.emismw[1], 14.5f);
  EXPECT_FLOAT_EQ(in.emis.emislevel[1], 2.0f);
  // The fraction is mass * 24.45 / (weight * height * level). With the default VOC weight of 14.5
  // this is 2445 / (14.5 * 510 * 2.0) = 2445 / 14790, about 0.1653.
  EXPECT_NEAR(in.emis.emisval[1][1], 100.0 * 24.45 / (14.5 * 510.0 * 2.0), 1e-6);
  EXPECT_NEAR(in.emis.emisval[1][1], 0.1653, 5e-5);
  EXPECT_FLOAT_EQ(in.emis.emismixinit, 510.0f);
}

// NOX and CO fall back on 46 and 28, while HCHO and PAN bring their weights in brackets. The
// number after the name is the level and only then come the hours, so the 20 of NOX is hour 2: 489
// / (46 * 500 * 0.1) = 0.2126.
TEST(ReadEmis, MassWeightsGivenOrByDefault) {
  EmisOn in("MASS=2,[NOX,0.1,10,20,CO,1.0,5,5,\n HCHO[30.0],0.01,5,5, PAN[121],0.001,1,1;<");
  ASSERT_EQ(in.Emis(500.0f), "") << in.console_text;
  const Emissions& e = in.emis;
  ASSERT_EQ(e.nemis, 4);
  EXPECT_FLOAT_EQ(e.emismw[1], 46.0f);
  EXPECT_FLOAT_EQ(e.emismw[2], 28.0f);
  EXPECT_FLOAT_EQ(e.emismw[3], 30.0f);
  EXPECT_FLOAT_EQ(e.emismw[4], 121.0f);
  EXPECT_EQ(e.emisname[3], "HCHO");
  EXPECT_FLOAT_EQ(e.emislevel[3], 0.01f);
  EXPECT_NEAR(e.emisval[1][2], 20.0 * 24.45 / (46.0 * 500.0 * 0.1), 1e-6);
  EXPECT_NEAR(e.emisval[3][1], 5.0 * 24.45 / (30.0 * 500.0 * 0.01), 1e-5);
  EXPECT_EQ(e.noxgroup, 1);
  EXPECT_EQ(e.cogroup, 2);
  EXPECT_EQ(e.vocgroup, nogroup);
}

// The masses become fractions at the pressure a calculation runs at: thinner air holds the same
// mass as more ppm. 1 atm leaves every bit as read; each pressure converts from the masses, so
// going back to 1 atm gives the first bits again.
TEST(ConvertMassAtPressure, FractionsGrowAsThePressureFalls) {
  EmisOn in("MASS=3,[VOC,2.0,100.,90.,80.,NOX,0.12,40.,30.,25.,\n HCHO[30.0],0.01,5,5,5;<");
  ASSERT_EQ(in.Emis(510.0f), "") << in.console_text;
  // A full copy, since in.emis is overwritten in the pressure loop and the values at 1 atm are
  // needed to the end.
  const Emissions read = in.emis;
  EXPECT_EQ(read.emispressure, 1.0f);
  for (int g = 1; g <= 3; ++g) {
    const float per = read.emismw[g] * 510.0f * read.emislevel[g];
    for (int k = 1; k <= 3; ++k) {
      // The comparison is exact, so the order of the operations matters: 24.45 is divided by the
      // product first and the mass multiplied last. Another grouping could round differently in
      // the last bit.
      EXPECT_EQ(read.emisval[g][k], read.emismass[g][k] * (24.45f / per)) << g << " " << k;
    }
  }
  // 1.0 comes both first and last: the first must change nothing, and the last must bring the
  // original bits back after three other pressures. Repeated scaling of the fractions could not
  // promise that.
  for (const float p : {1.0f, 0.77f, 0.3f, 1.2f, 1.0f}) {
    Emissions e = in.emis;
    ConvertMassAtPressure(e, p);
    EXPECT_EQ(e.emispressure, p);
    in.emis = e;  // the next pressure starts from this one's fractions
    for (int g = 1; g <= 3; ++g) {
      for (int k = 1; k <= 3; ++k) {
        if (p == 1.0f) {
          EXPECT_EQ(e.emisval[g][k], read.emisval[g][k]) << g << " " << k;
        } else {
          EXPECT_FLOAT_EQ(e.emisval[g][k], read.emisval[g][k] / p) << p << " " << g << " " << k;
        }
      }
      for (int c = 1; c <= coefsperhour * maxcurvehours; ++c) {
        const float was = read.emiscoef[g][c];
        if (p == 1.0f) {
          EXPECT_EQ(e.emiscoef[g][c], was) << g << " " << c;
        } else {
          // The tolerance has a fixed part besides the relative one, because coefficients may be
          // at or near 0, where a purely relative bound would allow almost no rounding.
          EXPECT_NEAR(e.emiscoef[g][c], was / p, 1e-5f * (1.0f + std::abs(was / p)));
        }
      }
    }
  }
  // A new MASS option holds its fractions at 1 atm again, whatever the last calculation had.
  in.emis.emispressure = 0.77f;
  EmisOn again("MASS=1,[VOC,2.0,100.;<");
  // The old state, with its pressure of 0.77, is put in before the option is read, so the 1 found
  // afterwards must come from ReadEmis and not from a fresh Emissions.
  again.emis = in.emis;
  ASSERT_EQ(again.Emis(510.0f), "");
  EXPECT_EQ(again.emis.emispressure, 1.0f);
  EXPECT_EQ(again.emis.emisval[1][1], read.emisval[1][1]);
}

// With 0 hours the list ends right after the comma behind the name. The group is still counted and
// haveemis is set, so a true flag does not promise any hourly values.
TEST(ReadEmis, NoHoursLeavesTheGroupsWithoutValues) {
  EmisOn in("EMIS=0,[VOC,<");
  ASSERT_EQ(in.Emis(), "");
  EXPECT_TRUE(in.control.haveemis);
  EXPECT_EQ(in.emis.nemis, 1);
  EXPECT_EQ(in.emis.nemishours, 0);
  EXPECT_EQ(in.emis.emisend, 0.0f);
}

TEST(ReadEmis, TenGroupsFit) {
  EmisOn in("EMIS=1,[" + Repeat(10, [](int) { return std::string("VOC,0.1"); }) + ";<");
  ASSERT_EQ(in.Emis(), "") << in.console_text;
  EXPECT_EQ(in.emis.nemis, maxemiss);
  // ReadEmis accepts a repeated name, and each VOC group overwrites vocgroup, so it ends at 10.
  EXPECT_EQ(in.emis.vocgroup, 10);  // the last group of the name
}

}  // namespace
