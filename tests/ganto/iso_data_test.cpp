/*
 * Checks ReadIsoData on whole files, ReadRealField on single fields and AxisMaximum on single
 * scales. The data file text comes from an IsoFixture, goes through DAY.ISO in a temporary
 * directory and lands in an IsoData, with any stop recorded in a ReadResult. Good data is compared
 * with the fixture's own functions; bad data is made by cutting a good text short or replacing one
 * of its records.
 */
#include "ganto/iso_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/program_stop.h"
#include "iso_fixture.h"
#include "support/temp_dir.h"

namespace {

IsoFixture TwoSpecies() {
  IsoFixture f;
  f.Add("O3", [](int iv, int ix) { return 0.01f * static_cast<float>(iv) + 0.0001f * ix; });
  f.Add("NO2", [](int iv, int ix) { return 0.001f * static_cast<float>(ix * ix) + 1e-6f * iv; });
  return f;
}

// Reads the text as a data file; the console line and the stop, if any, come back.
struct ReadResult {
  std::string console;
  std::string stop;
  // Keeps -1 when nothing was thrown, which tells a plain return from a stop.
  int status = -1;
};
ReadResult ReadText(IsoData& iso, const std::string& text) {
  TempDir dir;
  TempDir::Write("DAY.ISO", text);
  ReadResult result;
  TextOut console(&result.console);
  std::FILE* f = std::fopen("DAY.ISO", "r");
  // Catching the stop here lets the file be closed before the TempDir is destroyed.
  try {
    ReadIsoData(iso, f, "DAY.ISO", console);
  } catch (const ProgramStop& stop) {
    result.stop = stop.StopText();
    result.status = stop.Status();
  }
  std::fclose(f);
  return result;
}

TEST(ReadIsoData, TakesTitleScalesNamesAndTheGridWithNoxFastest) {
  IsoFixture f = TwoSpecies();
  f.title = "Design day, 72 columns at most";
  IsoData iso;
  ReadResult r = ReadText(iso, f.Text());
  ASSERT_EQ(r.stop, "") << r.console;
  EXPECT_EQ(iso.title.Trimmed(), "   \"Design day, 72 columns at most\"");
  EXPECT_EQ(iso.count, 2.0f);
  EXPECT_EQ(iso.nspec, 2);
  EXPECT_EQ(iso.vocscale, 2.0f);
  EXPECT_EQ(iso.noxscale, 0.14f);
  EXPECT_EQ(iso.names[1], "O3");
  EXPECT_EQ(iso.names[2], "NO2");
  // In this layout the species index comes last and all three start at 1, hence r[ix][iv][1]
  // against fields[0].
  for (int iv = 1; iv <= gridsize; ++iv) {
    for (int ix = 1; ix <= gridsize; ++ix) {
      // E13.4 keeps four digits.
      EXPECT_NEAR(iso.r[ix][iv][1], f.fields[0](iv, ix), 5e-4f * f.fields[0](iv, ix));
      EXPECT_NEAR(iso.r[ix][iv][2], f.fields[1](iv, ix), 5e-4f * f.fields[1](iv, ix));
    }
  }
}

TEST(ReadIsoData, BadFilesStopNamingTheRecord) {
  std::string good = TwoSpecies().Text();
  auto upto = [&](int records) {
    std::size_t at = 0;
    for (int k = 0; k < records; ++k) at = good.find('\n', at) + 1;
    return good.substr(0, at);
  };
  // Records count from 1: replacing record 2 keeps one line, adds the new one and goes on after
  // the second.
  auto replaced = [&](int record, const std::string& line) {
    return upto(record - 1) + line + "\n" + good.substr(upto(record).size());
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "record 1: the file ends before it"},
      {upto(2), "record 3: the file ends before it"},
      {upto(56), "record 57: the file ends before it"},
      {upto(123), "record 124: the file ends before it"},
      {replaced(2, "   2.00000   two      0.14000"), "record 2: a value cannot be read"},
      {replaced(2, "  11.00000   2.00000   0.14000"), "record 2: more than 10 species"},
      {replaced(10, "    0.0000E+00   0.0000E+00   0.1234E+00   abc"),
       "record 10: a value cannot be read"},
      {replaced(20, "    0.0000E+00   0.0000E+00   0.1234E+00"),
       "record 20: a value cannot be read"},
      {replaced(30, "    0.0000E+00   0.0000E+00   0.1234E+99   0.1234E+00"),
       "record 30: a value cannot be read"},
  };
  for (const Case& c : cases) {
    IsoData iso;
    ReadResult r = ReadText(iso, c.text);
    EXPECT_EQ(r.console, std::string("Error in GANTO reading file: DAY.ISO, ") + c.message + "\n");
    EXPECT_EQ(r.stop, "Return code 0810");
    EXPECT_EQ(r.status, 42);
  }
}

TEST(ReadRealField, ReadsFortranFields) {
  // Without a point the last digits are decimals: 200000 with 5 decimals is 2.0. Blanks inside a
  // number are skipped (1 2.5 is 12.5), D works as E, and a bare sign starts an exponent
  // (0.1234-02 is 0.001234). A blank field, an exponent without digits, a second point or a value
  // beyond float fails.
  struct Case {
    const char* text;
    int width, decimals;
    bool ok;
    float value;
  } cases[] = {
      {"   0.1234E+00", 13, 4, true, 0.1234f}, {"        1234", 13, 4, true, 0.1234f},
      {"   -0.5E-01", 13, 4, true, -0.05f},    {"  1.5D2", 13, 4, true, 150.0f},
      {"  0.1234-02", 13, 4, true, 0.001234f}, {"  1 2.5", 13, 4, true, 12.5f},
      {"   2.00000", 10, 5, true, 2.0f},       {"    200000", 10, 5, true, 2.0f},
      {"          ", 10, 5, false, 0.0f},      {"   abc", 13, 4, false, 0.0f},
      {"  1.0E+99", 13, 4, false, 0.0f},       {"  1.0E", 13, 4, false, 0.0f},
      {"  1.2.3", 13, 4, false, 0.0f},         {"  +", 13, 4, false, 0.0f},
  };
  for (const Case& c : cases) {
    float v = -1.0f;
    EXPECT_EQ(ReadRealField(c.text, 1, c.width, c.decimals, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
  // Columns past the end of the record read as blanks.
  float v = 0.0f;
  // Columns count from 1: column 3 holds the digit 1, and the field runs to column 12 of a record
  // with 5.
  EXPECT_TRUE(ReadRealField("  1.5", 3, 10, 4, v));
  EXPECT_FLOAT_EQ(v, 1.5f);
}

TEST(AxisMaximum, RaisesTheLeadingDigitInItsDecade) {
  // 12.0 goes to 13.0, a step of one unit and not of one decade; zero has no leading digit to
  // raise.
  struct Case {
    float scale, axis;
  } cases[] = {{0.14f, 0.2f},  {2.0f, 3.0f}, {0.25f, 0.3f},
               {12.0f, 13.0f}, {0.0f, 0.0f}, {2e-11f, 0.2f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AxisMaximum(c.scale), c.axis) << c.scale;
}

}  // namespace
