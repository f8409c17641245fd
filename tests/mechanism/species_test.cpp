/*
 * Checks how species names become numbers, and how those numbers reach the tables that later steps
 * look up. Reaction text goes through a reader fixture into a Mechanism, whose entries are
 * compared with values worked out by hand. The tables count from 1, so an index of 0 means the
 * species is absent. Clearing matters as much as filling, since one Mechanism is read into
 * repeatedly and an old index would point at a different species.
 */
#include "mechanism/species.h"

#include <gtest/gtest.h>

#include <string>

#include "mechanism/mech_on.h"
#include "mechanism/mechanism_option.h"
#include "mechanism/overflow_report.h"

namespace {

TEST(AddSpecie, NumbersNewNamesAndRecordsSpecialOnesOnce) {
  ReaderOn in("X");
  Mechanism m;
  ClearMech(m);
  auto add = [&](const char* name) {
    in.r.specname = name;
    // A number AddSpecie never gives out, so a name it leaves alone still shows -7 instead of the
    // previous call's result.
    in.r.specnum = -7;
    AddSpecie(in.r, m);
    return in.r.specnum;
  };
  EXPECT_EQ(add("NO2"), 1);
  EXPECT_EQ(add("H2O"), 2);
  EXPECT_EQ(add("M"), -7);  // left to the caller
  EXPECT_EQ(add("O3"), 3);
  // Names are compared with case, so this is a new species and not NO2 again.
  EXPECT_EQ(add("no2"), 4);
  EXPECT_EQ(add("NO2"), 1);
  EXPECT_EQ(add("CO"), 5);
  EXPECT_EQ(add("N2"), 6);
  EXPECT_EQ(add("O2"), 7);
  EXPECT_EQ(add("H2O"), 2);
  // Ten calls, less M and the repeats of NO2 and H2O, leave seven species.
  EXPECT_EQ(m.nspecies, 7);
  EXPECT_EQ(m.ih2o, 2);
  EXPECT_EQ(m.io3, 3);
  EXPECT_EQ(m.ico, 5);
  EXPECT_EQ(m.in2, 6);
  EXPECT_EQ(m.io2, 7);
  EXPECT_EQ(m.ino2, 0);  // NO2 and NO are found after the whole option is read
}

TEST(Keynames, HoldTheReservedNamesInOrder) {
  const char* names[] = {"    ", "M   ", "VOC ", "NOX ", "CO  ", "NO2 ", "NO  ",
                         "O3  ", "H2O ", "+   ", "L   ", "R   ", "N2  ", "O2  "};
  // keynames counts from 1 and the local array from 0; the blanks count too, as each name fills
  // four characters.
  for (int i = 1; i <= nkeynames; ++i) EXPECT_EQ(keynames[i].View(), names[i - 1]) << i;
}

TEST(ClearMech, EmptiesTheTablesOfAnEarlierMechanism) {
  MechOn in(
      "MECH; CNUM; PAR,1; REAC; H2O + O3 + CO = N2 + O2 + NO + NO2 #1.0@5&2.0&0.5/L1;\n"
      "A = B #1.0*K1;<");
  ASSERT_EQ(in.Read(), "");
  Mechanism& m = in.mech;
  // Set by hand so that the -3 expected below can only come from the clear.
  m.lighttab[1][4] = 0.5f;
  ClearMech(m);
  EXPECT_EQ(m.rxnspec[1][1], 0);
  EXPECT_EQ(m.rxnspec[1][4], 0);
  EXPECT_EQ(m.prodcoef[1][1], 0.0f);
  EXPECT_EQ(m.ratetype[1], 0);
  EXPECT_EQ(m.rxnorder[1], 0);
  EXPECT_EQ(m.spname[1], "");
  // The last slot was not filled by this small mechanism; it shows that the clear leaves the
  // table's far end empty too.
  EXPECT_EQ(m.spname[maxspname], "");
  EXPECT_EQ(m.nphotoreact, 0);
  EXPECT_EQ(m.photrxn[1], 0);
  EXPECT_EQ(m.photkind[1], "");
  // Cleared light entries are -3 and not 0, because 0 is a valid rate for a dark node.
  for (int i = 1; i <= maxphotentries; ++i) EXPECT_EQ(m.lighttab[i][4], -3.0f);
  EXPECT_EQ(m.nrateinfo, 0);
  EXPECT_EQ(m.rateinfo[1], 0.0);
  for (int idx : {m.ih2o, m.in2, m.io2, m.ico, m.io3, m.ino, m.ino2}) EXPECT_EQ(idx, 0);
}

TEST(OverflowReport, BothLayoutsAndTheTwoWordings) {
  std::string text;
  TextOut out(&text);
  // The 20 is the width of the description field and 23 the limit; the final true selects "your
  // request".
  WriteOverflowReport(
      out, {"photolysis reactions", 20, 23, "maxphotoreact", OverflowLayout::ThreeLines, true});
  EXPECT_EQ(text,
            " ERROR--> Too many photolysis reactions requested.\n"
            " Current limit is  23\n"
            " Either limit your request or recompile and increase       maxphotoreact\n");
  text.clear();
  // Eleven characters right-aligned in a field of 12 give the double blank before DEPO; this
  // layout puts none after the field.
  WriteOverflowReport(out, {"DEPO + CDEP", 12, 10, "maxdeposspecie", OverflowLayout::TwoLines});
  EXPECT_EQ(text,
            " ERROR--> Too many  DEPO + CDEPrequested.  Current limit is  10\n"
            " Either limit request or recompile and increase      maxdeposspecie\n");
  text.clear();
  // A description longer than its field is cut, as the field notation does.
  WriteOverflowReport(out, {"EMISSION groups and more", 15, 10, "maxemiss"});
  EXPECT_EQ(text,
            " ERROR--> Too many EMISSION groups requested.\n"
            " Current limit is  10\n"
            " Either limit request or recompile and increase            maxemiss\n");
  // The stop names where the request was read, the description without its padding.
  ReaderOn in("\nAVG[11]=");
  GetChar(in.r);
  EXPECT_EQ(in.StopOf([&] {
    StopOnOverflow(in.r, {"AVG names  ", 11, 10, "maxisospecie", OverflowLayout::TwoLines});
  }),
            " *** Array overflow ***\n Err: cmd.INP line 2: more AVG names than the limit of 10");
  EXPECT_EQ(in.console_text,
            " ERROR--> Too many AVG names  requested.  Current limit is  10\n"
            " Either limit request or recompile and increase        maxisospecie\n");
}

TEST(ReadMechOption, ResolvesNamesIntoTheNewMechanism) {
  MechOn in(
      "MECH; CNUM; PAR,1, ETH,2, XYZ,3; REAC;\n"
      "NO2 = NO + O #1.0/L1; PAR + O3 = ETH #1.0;<\n"
      "MECH; CNUM; ETH,2; REAC; ETH + OH = ALD2 #1.0;<");
  ReportSpecies rep;
  rep.nrepspec = 2;
  rep.repname[2] = "PAR";
  RunControl control;
  // Starting from Keep proves that reading the option is what asks for a rebuild.
  control.newpattern = Pattern::Keep;
  GetWord(in.r);
  ASSERT_EQ(in.Run([&] { ReadMechOption(in.r, in.mech, rep, control); }), "");
  const Mechanism& m = in.mech;
  EXPECT_TRUE(control.havemech);
  EXPECT_EQ(control.newpattern, Pattern::Rebuild);
  // Numbers follow first appearance in the reactions: NO2 1, NO 2, O 3, PAR 4, O3 5, ETH 6. XYZ is
  // in no reaction and gets 0.
  EXPECT_EQ(m.hcindex[1], 4);
  EXPECT_EQ(m.hcindex[2], 6);
  EXPECT_EQ(m.hcindex[3], 0);
  EXPECT_EQ(m.ino2, 1);
  EXPECT_EQ(m.ino, 2);
  EXPECT_EQ(rep.repindex[1], 5);
  EXPECT_EQ(rep.repindex[2], 4);
  EXPECT_EQ(m.io3, 5);

  // A later mechanism without these species leaves none of the old indices behind.
  control.newpattern = Pattern::Keep;
  // Steps past the "<" that closed the first option, so GetWord finds the next MECH.
  GetChar(in.r);
  GetWord(in.r);
  ASSERT_EQ(in.Run([&] { ReadMechOption(in.r, in.mech, rep, control); }), "");
  EXPECT_EQ(control.newpattern, Pattern::Rebuild);
  EXPECT_EQ(m.nhcspecie, 1);
  EXPECT_EQ(m.hcindex[1], 1);
  EXPECT_EQ(m.ino2, 0);
  EXPECT_EQ(m.ino, 0);
  EXPECT_EQ(m.io3, 0);
  EXPECT_EQ(rep.repindex[1], 0);
  EXPECT_EQ(rep.repindex[2], 0);
  EXPECT_EQ(m.nspecies, 4);
  // ETH, OH and ALD2 take 1 to 3; M follows them although no reaction names it.
  EXPECT_EQ(m.spname[4], "M");
}

TEST(ReportSpecies, StartsWithOzone) {
  ReportSpecies rep;
  EXPECT_EQ(rep.nrepspec, 1);
  EXPECT_EQ(rep.repname[1], "O3");
  EXPECT_EQ(rep.repindex[1], 0);
}

}  // namespace
