// The isopleth data file: its numbers, its layout as the writer makes it, and the reading of
// a whole file under the rules a program asks for.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isofile/iso_writer.h"
#include "support/iso_text.h"

namespace {

// Each text goes through ReadIsoNumber together with the decimals its format would give, and comes
// back as a status and a value. Digits without a point are divided by ten to that power before any
// exponent applies: "200000" with 5 decimals is 2.0, and "1234E+01" with 4 is 0.1234 times 10, or
// 1.234.
TEST(ReadIsoNumber, FieldsAsFormattedInputReadsThem) {
  using enum FieldStatus;
  struct Case {
    const char* text;
    // Counts only when the text has no point of its own: "2.00000" with 5 decimals stays 2.0.
    int decimals;
    FieldStatus status;
    float value;
  } cases[] = {
      {"   0.1234E+00", 4, Read, 0.1234f},
      {"        1234", 4, Read, 0.1234f},  // no point: the format's decimals
      {"    1234E+01", 4, Read, 1.234f},
      {"    200000", 5, Read, 2.0f},
      {"   2.00000", 5, Read, 2.0f},
      {"   -0.5E-01", 4, Read, -0.05f},
      {"  +.5", 4, Read, 0.5f},
      {"  1.5D2", 4, Read, 150.0f},
      {"  1.5q2", 4, Read, 150.0f},
      {"  0.1234-02", 4, Read, 0.001234f},  // an E field's exponent beyond 99 has no letter
      {"  0.1234+02", 4, Read, 12.34f},
      {"  1 2.5", 4, Read, 12.5f},  // blanks count for nothing, wherever they stand
      {"\t0.5E 01\t", 4, Read, 5.0f},
      {"   0.1000E-39", 4, Read, 1e-40f},  // subnormal, as tavro writes the smallest peaks
      {"   0.1234E-50", 4, Read, 0.0f},    // below single precision
      {"             ", 4, Blank, 0.0f},
      {"", 4, Blank, 0.0f},
      {"   0.1234E+99", 4, Bad, 0.0f},
      {"  1.0E+99", 4, Bad, 0.0f},
      {"*************", 4, Bad, 0.0f},  // what the writer leaves of a value too wide
      {"   abc", 4, Bad, 0.0f},
      {"  1.0E", 4, Bad, 0.0f},
      {"  1.0E+", 4, Bad, 0.0f},
      {"  1.0+", 4, Bad, 0.0f},
      {"  1.2.3", 4, Bad, 0.0f},
      {"  1.5x", 4, Bad, 0.0f},
      {"  +", 4, Bad, 0.0f},
      {"  -", 4, Bad, 0.0f},
      {"  .", 4, Bad, 0.0f},
      {"  ++1", 4, Bad, 0.0f},
      {"  1E-10000", 4, Bad, 0.0f},
      {"  inf", 4, Bad, 0.0f},
  };
  for (const Case& c : cases) {
    const IsoNumber v = ReadIsoNumber(c.text, c.decimals);
    EXPECT_EQ(v.status, c.status) << '"' << c.text << '"';
    // The rows that expect Blank or Bad carry 0 merely to fill the column; their value is not
    // compared.
    if (v.status == Read) {
      EXPECT_FLOAT_EQ(v.value, c.value) << '"' << c.text << '"';
    }
  }
}

// A round trip through both halves of the layout: the writer's records are compared as text first,
// then taken apart with the reader's own functions, so a column moved on one side alone shows up
// here.
TEST(IsoLayout, TheWriterPutsEveryFieldWhereTheReaderLooks) {
  std::string text;
  TextOut out(&text);
  WriteTitleRecord(out, "Design day   ");
  WriteCountRecord(out, 3.0f, 2.0f, 0.14f, onehour);
  const std::array<IsoName, 3> names{"O3", "NO2", "PAN"};
  WriteNamesRecord(out, names);
  // The writer takes the peaks from index 0, while DataRecord keeps species s at index s. Hence
  // the s - 1 here and in the comparison further down.
  std::array<float, maxisospecies> peaks{};
  for (int s = 1; s <= maxisospecies; ++s) peaks[s - 1] = 0.01f * static_cast<float>(s);
  WriteDataRecord(out, 1.2f, 0.084f, peaks);
  // The nested finds stop at the third newline, so just the title, count and names records are
  // compared. The title loses its trailing blanks and gains quotes, and the names start every six
  // columns, each four wide.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1),
            "   \"Design day\"\n"
            "   3.00000   2.00000   0.14000\n"
            "O3    NO2   PAN \n");

  // The views point into text, which therefore must not change from here on.
  std::vector<std::string_view> records;
  for (std::size_t at = 0; at < text.size();) {
    // Every record, the last included, has to end in a newline: npos + 1 is 0, which would start
    // the loop over at the first record.
    const std::size_t end = text.find('\n', at);
    records.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(records.size(), 4u);  // a record with every species a line holds is one line
  float v = 0.0f;
  // A false result means the field was read without a failure, and v then holds its number.
  EXPECT_FALSE(ReadItem(records[1], 2, IsoItem::Count, 0, v));
  EXPECT_EQ(v, 3.0f);
  EXPECT_FALSE(ReadItem(records[1], 2, IsoItem::NoxScale, 0, v));
  EXPECT_FLOAT_EQ(v, 0.14f);
  EXPECT_EQ(NameOf(records[2], 3), "PAN");
  // Asking for a name beyond the last one gives an empty text, not a failure.
  EXPECT_EQ(NameOf(records[2], 4), "");
  DataRecord d;
  EXPECT_FALSE(ReadDataRecord(records[3], 4, maxisospecies, d));
  EXPECT_FLOAT_EQ(d.voc, 1.2f);
  EXPECT_FLOAT_EQ(d.nox, 0.084f);
  for (int s = 1; s <= maxisospecies; ++s) EXPECT_FLOAT_EQ(d.peaks[s], peaks[s - 1]) << s;
  // The last peak ends exactly at the end of the record. The two levels take 27 columns and each
  // peak 13 more, so species s ends at column 27 + 13 s.
  EXPECT_EQ(PlaceOf(IsoItem::Peak, maxisospecies).Last(), static_cast<int>(records[3].size()));
}

// The window rides in record 2 only when it is not one hour, after the three fields that every
// reader takes: a file of 1-hour peaks is the file it always was, and one of 8-hour peaks
// gives a reader of the three fields the same count and scales.
TEST(IsoWindow, RecordTwoNamesEveryWindowButOneHour) {
  struct Case {
    int window;
    const char* record;
  } cases[] = {
      {onehour, "   3.00000   2.00000   0.14000"},
      {8, "   3.00000   2.00000   0.14000   8.00000"},
      {maxwindowhours, "   3.00000   2.00000   0.14000  24.00000"},
  };
  for (const Case& c : cases) {
    std::string text;
    TextOut out(&text);
    // The written text must match the literal record, and the same literal is then read back,
    // which ties writer and reader to one layout. For one hour the reader has to arrive at the
    // window without any field to take it from.
    WriteCountRecord(out, 3.0f, 2.0f, 0.14f, c.window);
    EXPECT_EQ(text, std::string(c.record) + "\n");
    IsoGrid grid;
    ASSERT_FALSE(ReadCountRecord(c.record, {}, grid)) << c.record;
    EXPECT_EQ(grid.window, c.window);
    EXPECT_EQ(grid.nspec, 3);
    EXPECT_FLOAT_EQ(grid.noxscale, 0.14f);
  }
}

// The window is a field of ten columns read with five implied decimals, and it must come to a
// whole number of hours from 1 to 24. So "800000" is 8 hours, while a bare "8" is 0.00008: a
// readable number but no window, which is why it gives BadWindow and not BadNumber.
TEST(IsoWindow, WhatRecordTwoGivesAsTheWindow) {
  using enum IsoProblem;
  struct Case {
    const char* record;
    std::optional<IsoProblem> problem;
    // Rows that expect a failure leave the default, since the window is compared only after a
    // successful read.
    int window = onehour;
  } cases[] = {
      {"   3.00000   2.00000   0.14000", std::nullopt},  // a file of before the window
      {"   3.00000   2.00000   0.14000          ", std::nullopt},
      {"   3.00000   2.00000   0.14000   1.00000", std::nullopt},
      {"   3.00000   2.00000   0.14000    800000", std::nullopt, 8},  // F10.5's decimals
      {"   3.00000   2.00000   0.14000         8", BadWindow},
      {"   3.00000   2.00000   0.14000   8.00000   more", std::nullopt, 8},
      {"   3.00000   2.00000   0.14000   8.50000", BadWindow},
      {"   3.00000   2.00000   0.14000   0.00000", BadWindow},
      {"   3.00000   2.00000   0.14000  -8.00000", BadWindow},
      {"   3.00000   2.00000   0.14000  25.00000", BadWindow},
      {"   3.00000   2.00000   0.14000   eight", BadNumber},
      {"   3.00000   2.00000   0.14000   8.0", BadNumber},  // cut inside the field
  };
  for (const Case& c : cases) {
    IsoGrid grid;
    const std::optional<IsoFailure> f = ReadCountRecord(c.record, {}, grid);
    ASSERT_EQ(f.has_value(), c.problem.has_value()) << c.record;
    if (f) {
      EXPECT_EQ(f->problem, *c.problem) << c.record;
      EXPECT_EQ(f->item, IsoItem::Window) << c.record;
      // Three fields of ten columns come first, so the window stands in columns 31 to 40, and a
      // failure names the whole field even where the record ends inside it.
      EXPECT_EQ(f->place.first, 31);
      EXPECT_EQ(f->place.Last(), 40);
    } else {
      EXPECT_EQ(grid.window, c.window) << c.record;
    }
  }
}

TEST(IsoLayout, DataRecordOfAGridPoint) {
  std::string text;
  TextOut out(&text);
  // The number of peaks written follows the array passed in, here two. Each value is scaled to a
  // fraction from 0.1 up to 1 with four digits, so 0.0456 becomes 0.4560E-01.
  WriteDataRecord(out, 1.0f, 0.1f, std::array{0.1234f, 0.0456f});
  EXPECT_EQ(text, "    0.1000E+01   0.1000E+00   0.1234E+00   0.4560E-01\n");
}

// Points count from 1 over an 11 by 11 grid, with iv = (n - 1) / 11 + 1 and ix = (n - 1) % 11 + 1.
// For n = 42, 41 is 3 times 11 and 8 over, which gives iv 4 and ix 9.
TEST(IsoLayout, GridPointsRunNoxFastest) {
  struct Case {
    int n, iv, ix;
  } cases[] = {{1, 1, 1}, {11, 1, 11}, {12, 2, 1}, {42, 4, 9}, {121, 11, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(GridIndexOf(c.n).iv, c.iv) << c.n;
    EXPECT_EQ(GridIndexOf(c.n).ix, c.ix) << c.n;
  }
}

// A value that tells its own grid position and species.
float Code(int s, int iv, int ix) {
  // The factor keeps the values within the four digits of a data record: species 1 at iv 1, ix 1
  // is 0.1011, and species 2 at iv 11, ix 11 is 0.2121.
  return static_cast<float>(s * 1000 + iv * 10 + ix) * 1e-4f;
}

// Title and scales are left to IsoText's defaults, which the grid test below expects as "Synthetic
// day", 2.0 and 0.14.
IsoText TwoSpecies() {
  IsoText t;
  t.names = {"O3", "PAN"};
  t.peak = Code;
  return t;
}

// Feeds a text to ReadIsoFile one record at a time. The source returns false once the text is used
// up, which is how the reader learns that the file ends; at is captured by reference so that it
// advances between calls.
std::optional<IsoFailure> Read(const std::string& text, const ReadRules& rules, IsoGrid& grid) {
  std::size_t at = 0;
  return ReadIsoFile(
      [&](std::string_view& record) {
        if (at >= text.size()) return false;
        const std::size_t end = text.find('\n', at);
        record = std::string_view(text).substr(at, end - at);
        at = end + 1;
        return true;
      },
      rules, grid);
}

TEST(ReadIsoFile, TheGridBySpeciesVocAndNox) {
  IsoGrid grid;
  ASSERT_FALSE(Read(TwoSpecies().Text(), {}, grid));
  // Trimmed keeps the leading blanks and the quotes: the title is held as its record stands.
  EXPECT_EQ(grid.title.Trimmed(), "   \"Synthetic day\"");
  EXPECT_EQ(grid.count, 2.0f);
  EXPECT_EQ(grid.nspec, 2);
  EXPECT_EQ(grid.vocscale, 2.0f);
  EXPECT_EQ(grid.noxscale, 0.14f);
  EXPECT_EQ(grid.names[2], "PAN");
  for (int s = 1; s <= 2; ++s) {
    for (int iv = 1; iv <= gridsize; ++iv) {
      for (int ix = 1; ix <= gridsize; ++ix) {
        // E13.4 keeps four digits.
        EXPECT_NEAR(grid.peak[s][iv][ix], Code(s, iv, ix), 5e-4f * Code(s, iv, ix));
      }
    }
  }
}

// What goes wrong, and only where a program's rules ask for it.
TEST(ReadIsoFile, FailuresSayWhereAndWhat) {
  const std::string good = TwoSpecies().Text();
  // Three degrees of checking: plain does not read the levels, the default rules {} read them
  // without checking their order, and strict turns on all five rules listed.
  constexpr ReadRules plain{.levels = false};
  constexpr ReadRules strict{true, true, true, true, true};
  using enum IsoProblem;
  struct Case {
    std::string text;
    ReadRules rules;
    std::optional<IsoProblem> problem;
    // Records count from 1. Where the file ends early, the number is that of the first record not
    // found: a text that stops after record 2 fails at record 3.
    int record = 0;
    IsoItem item = IsoItem::Count;
    int species = 0;
  } cases[] = {
      {"", plain, FileEnds, 1},
      {EditedRecord(good, 2, nullptr), plain, FileEnds, 3},
      {EditedRecord(good, 60, nullptr), plain, FileEnds, 61},
      {EditedRecord(good, 2, "   2.00000   two      0.14000"), plain, BadNumber, 2,
       IsoItem::VocScale},
      {EditedRecord(good, 2, "  11.00000   2.00000   0.14000"), plain, TooManySpecies, 2},
      {EditedRecord(good, 2, "   0.00000   2.00000   0.14000"), plain, std::nullopt},
      {EditedRecord(good, 2, "   0.00000   2.00000   0.14000"), strict, NoSpecies, 2},
      {EditedRecord(good, 2, "   2.00000   2.00000  -0.14000"), plain, std::nullopt},
      {EditedRecord(good, 2, "   2.00000   2.00000  -0.14000"), strict, NotPositive, 2,
       IsoItem::NoxScale},
      {EditedRecord(good, 3, "O3"), plain, std::nullopt},
      {EditedRecord(good, 3, "O3"), strict, Blank, 3, IsoItem::Name, 2},
      {EditedRecord(good, 10, "    0.0000E+00   0.8400E-01   0.1000E+00"), plain, Blank, 10,
       IsoItem::Peak, 2},
      {EditedRecord(good, 10, "    0.0000E+00   0.8400E-01   0.1000E+00   0.2.00E+00"), plain,
       BadNumber, 10, IsoItem::Peak, 2},
      // The levels are read only where they are wanted, and checked only there.
      {EditedRecord(good, 10, "    0.0000E+00   nox          0.1000E+00   0.2000E+00"), plain,
       std::nullopt},
      {EditedRecord(good, 10, "    0.0000E+00   nox          0.1000E+00   0.2000E+00"),
       {},
       BadNumber,
       10,
       IsoItem::NoxLevel},
      {EditedRecord(good, 11, "    0.0000E+00   0.1120E+00   0.1000E+00   0.2000E+00"),
       {},
       std::nullopt},
      {EditedRecord(good, 11, "    0.0000E+00   0.1120E+00   0.1000E+00   0.2000E+00"), strict,
       OutOfOrder, 11, IsoItem::VocLevel},
  };
  for (const Case& c : cases) {
    IsoGrid grid;
    const std::optional<IsoFailure> f = Read(c.text, c.rules, grid);
    ASSERT_EQ(f.has_value(), c.problem.has_value()) << c.text.substr(0, 200);
    // An accepted file has no failure to look into.
    if (!f) continue;
    EXPECT_EQ(f->problem, *c.problem) << f->record;
    EXPECT_EQ(f->record, c.record);
    EXPECT_EQ(f->item, c.item) << f->record;
    EXPECT_EQ(f->species, c.species) << f->record;
    // Record 11 is grid point 8, as three records precede the data. Its NOx level should be 7
    // tenths of 0.14, or 0.098; the row puts in 0.112, the level of point 9. The failure carries
    // the value found, and its item is the VOC level although the NOx level is the one that
    // differs.
    if (f->problem == OutOfOrder) {
      EXPECT_EQ(f->point, 8);
      EXPECT_FLOAT_EQ(f->nox, 0.112f);
    }
  }
}

TEST(ReadIsoFile, ColumnsOfAFailure) {
  IsoGrid grid;
  // The record keeps its two levels, 27 columns, and loses both peaks, so the first peak's field
  // begins just past its end.
  const std::string text = EditedRecord(TwoSpecies().Text(), 10, "    0.0000E+00   0.8400E-01");
  const std::optional<IsoFailure> f = Read(text, {}, grid);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->place.first, 28);
  EXPECT_EQ(f->place.Last(), 40);
  EXPECT_EQ(f->recordend, 27);  // the record ends before the field
  // A record that ends inside a field was cut there: the field is no number, whatever its text
  // would read as.
  for (const char* cut : {"   0.2000E+0", "   0.2"}) {
    // The second peak belongs in columns 41 to 53, but these records end at 52 and 46. "0.2" would
    // be a valid number by itself, so the refusal has to come from the record's length.
    const std::string record = std::string("    0.0000E+00   0.8400E-01   0.1000E+00") + cut;
    const std::optional<IsoFailure> g =
        Read(EditedRecord(TwoSpecies().Text(), 10, record.c_str()), {}, grid);
    ASSERT_TRUE(g) << cut;
    EXPECT_EQ(g->problem, IsoProblem::BadNumber) << cut;
    EXPECT_EQ(g->species, 2) << cut;
    EXPECT_EQ(g->recordend, static_cast<int>(record.size())) << cut;
  }
  // Columns past the end of a record are blank.
  EXPECT_EQ(FieldText("   1.00000   2.00000", PlaceOf(IsoItem::VocScale)), "   2.00000");
  EXPECT_EQ(FieldText("   1.00000", PlaceOf(IsoItem::VocScale)), "");
  // The text comes back as short as the record leaves it, without padding, so a field that was cut
  // differs in length from a whole one.
  EXPECT_EQ(FieldText("   1.00000   2.0", PlaceOf(IsoItem::VocScale)), "   2.0");
  // A name may stop short of its four columns: PAN fills columns 7 to 9 and is still taken, unlike
  // a number whose field is cut.
  EXPECT_EQ(NameOf("O3    PAN", 2), "PAN");
  EXPECT_EQ(NameOf("O3    PAN", 3), "");
}

}  // namespace
