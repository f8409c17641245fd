// The ZENI option: tables into the photolysis reactions that name them, its order rule, its
// closing rule and its messages.

#include <gtest/gtest.h>

#include <string>

#include "photolysis/light_tables.h"
#include "photolysis/zeni_on.h"

namespace {

// NO2 on L1, O3 on R2, HCHO on R3 (never given below) and NO3 on L2.
constexpr const char* kMech =
    "MECH [PPM]; CNUM; PAR,1; REACTIONS;\n"
    "NO2 = NO + O #1.0/L1;\n"
    "O3 = O1D #1.0/R2;\n"
    "HCHO = CO #1.0/R3;\n"
    "NO3 = NO2 + O #1.0/L2;\n"
    "<\n";

const std::string kL1 = TableValues({0.5, 0.49, 0.47, 0.43, 0.38, 0.31, 0.22, 0.12, 0.03, 0.0});
const std::string kTwos = TableValues({2, 2, 2, 2, 2, 2, 2, 2, 2, 2});

TEST(ReadZeni, CopiesEachTableIntoTheReactionsThatNameIt) {
  ZeniOn in(std::string(kMech) + "ZENI; L1, " + kL1 + "\nR2, " + kTwos + "\nR7, " + kTwos +
            "\nL2, " + TableValues({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, ";") + "<");
  ASSERT_EQ(in.Mech(), "") << in.console_text;
  in.control.solarstale = false;
  ASSERT_EQ(in.Zeni(), "") << in.console_text;
  const Mechanism& m = in.mech;
  EXPECT_EQ(in.console_text, "");
  EXPECT_EQ(in.r.curchr, '<');
  EXPECT_TRUE(in.control.havezeni);
  EXPECT_TRUE(in.control.solarstale);

  const float l1[] = {0.5f, 0.49f, 0.47f, 0.43f, 0.38f, 0.31f, 0.22f, 0.12f, 0.03f, 0.0f};
  for (int n = 1; n <= nzennodes; ++n) {
    EXPECT_EQ(m.lighttab[1][n], l1[n - 1]) << n;
    // R tables hold ratios to L1: R2 = 2 gives twice the L1 rates at every node.
    EXPECT_EQ(m.lighttab[2][n], 2.0f * l1[n - 1]) << n;
    // No R3 table: the reaction keeps the cleared values, photolysis off.
    EXPECT_EQ(m.lighttab[3][n], -3.0f) << n;
    EXPECT_FLOAT_EQ(m.lighttab[4][n], 0.1f * n) << n;
  }
  // R7 names no reaction: read and dropped, the unused entries untouched.
  EXPECT_EQ(m.lighttab[5][1], -3.0f);
}

TEST(ReadZeni, ALaterOptionReplacesTheTablesItNames) {
  ZeniOn in(std::string(kMech) + "ZENI; L1, " + kL1 + "\nR2, " + kTwos + "<\n" + "ZENI; R2, " +
            TableValues({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}) + "<\n" + "ZENI; L1, " +
            kTwos + "\nR2, " + kTwos + "<\n");
  ASSERT_EQ(in.Mech(), "");
  ASSERT_EQ(in.Zeni(), "");
  // The L1 table of the earlier option is still there for the ratios.
  ASSERT_EQ(in.Zeni(), "") << in.console_text;
  EXPECT_EQ(in.mech.lighttab[1][1], 0.5f);
  EXPECT_EQ(in.mech.lighttab[2][1], 0.25f);
  EXPECT_EQ(in.mech.lighttab[4][1], -3.0f);
  // A new L1 table: the ratios after it refer to it.
  ASSERT_EQ(in.Zeni(), "");
  EXPECT_EQ(in.mech.lighttab[1][3], 2.0f);
  EXPECT_EQ(in.mech.lighttab[2][3], 4.0f);
}

TEST(ReadZeni, ANewMechanismWaitsForItsOwnL1Table) {
  const std::string zeni = "ZENI; L1, " + kL1 + "<\n";
  const std::string rfirst = "ZENI; R2, " + kTwos + "\nL1, " + kL1 + "<\n";
  ZeniOn in(std::string(kMech) + zeni + kMech + rfirst);
  ASSERT_EQ(in.Mech(), "");
  ASSERT_EQ(in.Zeni(), "");
  GetChar(in.r);  // the "<" that closed ZENI
  ASSERT_EQ(in.Mech(), "");
  ForgetLightTables(in.phot);
  // Its cleared L1 values would turn the ratios into -3 times the ratio.
  EXPECT_EQ(in.Zeni(),
            " ERROR in ZENI - Light tables in wrong order\n Err: cmd.INP line 14: table R2 before "
            "the L1 table its values are ratios to");
}

TEST(ReadZeni, AnL1TableCountsEvenWhenNoReactionUsesIt) {
  ZeniOn in(
      "MECH [PPM]; CNUM; PAR,1; REACTIONS; NO + O3 = NO2 #26.6; <\n"
      "ZENI; L1, " +
      kL1 + "\nR2, " + kTwos + "<");
  ASSERT_EQ(in.Mech(), "");
  EXPECT_EQ(in.Zeni(), "") << in.console_text;
  EXPECT_TRUE(in.control.havezeni);
}

// The last value's separator, then "<", closes the option; a blank instead of the separator
// makes the "<" the separator, and what follows it is read as the next table's letter.
TEST(ReadZeni, ClosesOnlyOnASeparatorAndThenTheBracket) {
  struct Case {
    const char* after_last;
    bool closes_at_first;
  };
  const Case cases[] = {
      {";<", true}, {"; <", true}, {",\n  <", true}, {"; (closing) <", true}, {" <", false},
  };
  for (const Case& c : cases) {
    std::string last = TableValues({1, 1, 1, 1, 1, 1, 1, 1, 1}) + "0.1" + c.after_last;
    ZeniOn in(std::string(kMech) + "ZENI; L1, " + last + "\nR2, " + kTwos + "<");
    ASSERT_EQ(in.Mech(), "");
    ASSERT_EQ(in.Zeni(), "") << c.after_last << "\n" << in.console_text;
    EXPECT_EQ(in.r.curchr, '<');
    // Read on to R2 only when the first "<" did not close the option.
    EXPECT_EQ(in.mech.lighttab[2][10], c.closes_at_first ? -3.0f : 0.2f) << c.after_last;
  }
}

TEST(ReadZeni, StopsWithItsMessages) {
  const std::string tail = kL1 + "<";
  struct Case {
    bool mech;
    std::string zeni;
    std::string console;  // the line of the command text shown, or the message
    const char* stop;
  };
  const std::string letter = " ERROR in ZENI.  Line read was ";
  const std::string order = " In ZENI the L1 table must precede R tables\n";
  const Case cases[] = {
      {false, "ZENI; L1, " + tail, "",
       " ERROR:  ZENI option must follow MECH\n Err: cmd.INP line 1: ZENI gives the light tables "
       "of a mechanism: a MECH option comes before it"},
      {true, "ZENI; X1, " + tail, letter + Pad("ZENI; X1, " + tail, 81) + "\n",
       " Error reading \"L\" of \"R\" in ZENI\n Err: cmd.INP line 7: each ZENI table begins with L "
       "or R and its number (L1, R2); found \"X\""},
      {true, "ZENI; l1, " + tail, letter + Pad("ZENI; l1, " + tail, 81) + "\n",
       " Error reading \"L\" of \"R\" in ZENI\n Err: cmd.INP line 7: each ZENI table begins with L "
       "or R and its number (L1, R2); found \"l\""},
      // The blank before "<": the option is not closed, and END becomes a table letter.
      {true, "ZENI; L1, " + kL1.substr(0, kL1.size() - 2) + " <\nEND;",
       letter + Pad("END;", 81) + "\n",
       " Error reading \"L\" of \"R\" in ZENI\n Err: cmd.INP line 8: each ZENI table begins with L "
       "or R and its number (L1, R2); found \"E\""},
      {true, "ZENI; R2, " + tail, order,
       " ERROR in ZENI - Light tables in wrong order\n Err: cmd.INP line 7: table R2 before the L1 "
       "table its values are ratios to"},
      {true, "ZENI; L2, " + kL1 + "\nR2, " + tail, order,
       " ERROR in ZENI - Light tables in wrong order\n Err: cmd.INP line 8: table R2 before the L1 "
       "table its values are ratios to"},
      // A table number names a table: L1.5 is none, and is not taken for L1.
      {true, "ZENI; L1.5, " + tail, "",
       " Err: cmd.INP line 7: ZENI table L1.5: a light table is numbered with a whole number (L1, "
       "R2)"},
      // Bad numbers are the command reader's to report.
      {true, "ZENI; L1, 0.5, x, " + tail,
       " inbuf = " + Pad("ZENI; L1, 0.5, x, " + tail, 81) + "\n  numstring = " + Pad("x.", 15) +
           "\n",
       " Error reading number in GetReal\n Err: cmd.INP line 7: ZENI L1(2): \"x\" is not a "
       "number"},
  };
  for (const Case& c : cases) {
    ZeniOn in(c.mech ? std::string(kMech) + c.zeni : c.zeni);
    if (c.mech) {
      ASSERT_EQ(in.Mech(), "");
    }
    EXPECT_EQ(in.Zeni(), c.stop) << c.zeni;
    EXPECT_EQ(in.console_text, c.console) << c.zeni;
    EXPECT_FALSE(in.control.havezeni) << c.zeni;
  }
}

}  // namespace
