// The same field texts read by the three programs that read an isopleth data file, each along
// its own path (the plotter, the drawing, the resume of a grid run from its already-done file):
// a number reads the same in all of them, and they differ only in what they ask of the file
// beyond its numbers.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/program_stop.h"
#include "ganto/ganto_main.h"
#include "isodraw/grid_file.h"
#include "planning/already_done.h"
#include "support/iso_text.h"
#include "support/temp_dir.h"

namespace {

// What a program made of the field: its value, or the stop and the lines before it.
struct Reading {
  std::optional<float> value;
  std::string message;
};

// The data file of a one-species grid whose first data record has text in the columns of item.
std::string FileWith(IsoItem item, const std::string& text) {
  const std::string good = IsoText{
      "Day", 2.0f, 0.14f, {"O3"}, [](int, int iv, int ix) {
        return 0.01f * static_cast<float>(iv + ix);
      }}.Text();
  const std::size_t begin = good.find('\n', good.find('\n', good.find('\n') + 1) + 1) + 1;
  std::string record = good.substr(begin, good.find('\n', begin) - begin);
  const FieldPlace place = PlaceOf(item);
  const std::string field = std::string(place.width - text.size(), ' ') + text;
  record.replace(place.first - 1, place.width, field);
  return EditedRecord(good, firstdatarecord, record.c_str());
}

// The peak of the first point, or for the levels, which the grid does not keep, only that the
// file was taken.
float Wanted(const IsoGrid& grid, IsoItem item) {
  if (item == IsoItem::Window) return static_cast<float>(grid.window);
  return item == IsoItem::Peak ? grid.peak[1][1][1] : 0.0f;
}

Reading Ganto(const std::string& file, IsoItem item) {
  TempDir dir;
  TempDir::Write("DAY.ISO", file);
  std::string console_text;
  TextOut console(&console_text);
  IsoGrid grid;
  std::FILE* f = std::fopen("DAY.ISO", "r");
  Reading r;
  try {
    ReadIsoData(grid, f, "DAY.ISO", console);
    r.value = Wanted(grid, item);
  } catch (const ProgramStop& stop) {
    r.message = console_text + std::string(stop.StopText());
  }
  std::fclose(f);
  return r;
}

Reading Isodraw(const std::string& file, IsoItem item) {
  Reading r;
  try {
    r.value = Wanted(isodraw::ParseGridFile(isodraw::InputLinesOf("DAY.ISO", file)), item);
  } catch (const ProgramStop& stop) {
    r.message = stop.StopText();
  }
  return r;
}

// The resume takes the first point of the file as already done, for a grid of window hours.
Reading Tavro(const std::string& file, IsoItem item, int window = onehour) {
  TempDir dir;
  TempDir::Write("DAY.ALR", file);
  std::string console_text;
  TextOut console(&console_text);
  ReportSpecies rep;
  rep.nrepspec = 1;
  rep.repname[1] = "O3";
  AlreadyDoneFile alr(console);
  Reading r;
  try {
    EXPECT_TRUE(alr.Open("DAY.ALR"));
    alr.ReadHeader(2.0f, 0.14f, window, rep);
    DataRecord point;
    alr.ReadPoint(1, point);
    r.value = item == IsoItem::Peak ? point.peaks[1] : point.nox;
    if (item == IsoItem::Window) r.value = static_cast<float>(window);
  } catch (const ProgramStop& stop) {
    r.message = console_text + std::string(stop.StopText());
  }
  return r;
}

constexpr float refused = -999.0f;

void Expect(const Reading& r, float value, const char* program, const std::string& text) {
  if (value == refused) {
    EXPECT_FALSE(r.value) << program << " read \"" << text << "\" as " << r.value.value_or(0);
    return;
  }
  ASSERT_TRUE(r.value) << program << " refused \"" << text << "\": " << r.message;
  EXPECT_FLOAT_EQ(*r.value, value) << program << ": \"" << text << '"';
}

TEST(ProgramReadings, APeakReadsTheSameInEveryProgram) {
  struct Case {
    const char* text;
    float value;  // in all three programs
    const char* why;
  } cases[] = {
      {"0.1234E+00", 0.1234f, "as the grid run writes it"},
      {"-0.1234E+00", -0.1234f, "a negative number is a number"},
      {"1234", 0.1234f, "no point: E13.4 puts four decimals behind the digits"},
      {"0.1234-02", 0.001234f, "the form of an E field's exponent beyond 99"},
      {"1 2.5", 12.5f, "blanks count for nothing, inside a field too"},
      {"", refused, "a peak left out is no peak of 0"},
      {"****", refused, "what the writer leaves of a value too wide for the field"},
  };
  for (const Case& c : cases) {
    const std::string file = FileWith(IsoItem::Peak, c.text);
    SCOPED_TRACE(c.why);
    Expect(Ganto(file, IsoItem::Peak), c.value, "ganto", c.text);
    Expect(Isodraw(file, IsoItem::Peak), c.value, "isodraw", c.text);
    Expect(Tavro(file, IsoItem::Peak), c.value, "tavro", c.text);
  }
}

TEST(ProgramReadings, RefusalsNameTheRecordInEachProgramsWords) {
  const std::string file = FileWith(IsoItem::Peak, "****");
  EXPECT_EQ(Ganto(file, IsoItem::Peak).message,
            "Error in GANTO reading file: DAY.ISO, record 4: a value cannot be read (columns "
            "28-40: \"****\" is no number)\n"
            "Return code 0810");
  EXPECT_EQ(Isodraw(file, IsoItem::Peak).message,
            "isodraw: DAY.ISO, line 4: bad number \"****\" for the peak of O3 (columns 28-40)");
  EXPECT_EQ(Tavro(file, IsoItem::Peak).message,
            " ERR:  Unreadable number in ALR record 4\n  File:DAY.ALR\n ERR:  ALR file cannot be "
            "read\n Err: DAY.ALR record 4, columns 28-40: \"****\" is no number");
  EXPECT_EQ(Isodraw(FileWith(IsoItem::Peak, ""), IsoItem::Peak).message,
            "isodraw: DAY.ISO, line 4: the peak of O3 is missing (columns 28-40)");
}

// The window after the three fields of record 2, which a file of 1-hour peaks leaves out.
TEST(ProgramReadings, TheWindowReadsTheSameInEveryProgram) {
  const std::string good = FileWith(IsoItem::Peak, "0.1234E+00");
  struct Case {
    const char* text;
    float window;
  } cases[] = {
      {"", 1.0f},       {"8.00000", 8.0f}, {"800000", 8.0f}, {"1.00000", 1.0f},
      {"8.5", refused}, {"8", refused},  // no point: F10.5 makes it 0.00008  {"x", refused},
  };
  for (const Case& c : cases) {
    const std::string field = std::string(10 - std::string(c.text).size(), ' ') + c.text;
    const std::string record = "   1.00000   2.00000   0.14000" + field;
    const std::string file = EditedRecord(good, countrecord, record.c_str());
    Expect(Ganto(file, IsoItem::Window), c.window, "ganto", c.text);
    Expect(Isodraw(file, IsoItem::Window), c.window, "isodraw", c.text);
    const int asked = c.window == refused ? onehour : static_cast<int>(c.window);
    Expect(Tavro(file, IsoItem::Window, asked), c.window, "tavro", c.text);
  }
}

// A file that lost its end (a disk that filled, a copy cut short) ends inside a field: what is
// left of the number is refused by every program, never read as another number.
TEST(ProgramReadings, AFieldCutByTheEndOfTheRecordIsRefusedEverywhere) {
  const std::string whole = FileWith(IsoItem::Peak, "0.1538E-01");
  const std::size_t record = whole.find("0.1538E-01");
  for (const char* cut : {"0.1538E-0", "0.1538E-", "0.1", "0.", "0"}) {
    SCOPED_TRACE(cut);
    const std::string file = whole.substr(0, record) + cut + "\n";
    Expect(Ganto(file, IsoItem::Peak), refused, "ganto", cut);
    Expect(Isodraw(file, IsoItem::Peak), refused, "isodraw", cut);
    Expect(Tavro(file, IsoItem::Peak), refused, "tavro", cut);
  }
  const std::string file = whole.substr(0, record) + "0.1538E-0\n";
  EXPECT_EQ(Ganto(file, IsoItem::Peak).message,
            "Error in GANTO reading file: DAY.ISO, record 4: a value cannot be read (columns "
            "28-40: the record ends at column 39, inside the field)\nReturn code 0810");
  EXPECT_EQ(Isodraw(file, IsoItem::Peak).message,
            "isodraw: DAY.ISO, line 4: bad number \"0.1538E-0\" for the peak of O3 (columns "
            "28-40)");
  EXPECT_EQ(Tavro(file, IsoItem::Peak).message,
            " ERR:  Unreadable number in ALR record 4\n  File:DAY.ALR\n ERR:  ALR file cannot be "
            "read\n Err: DAY.ALR record 4, columns 28-40: the record ends at column 39, inside the "
            "field: it was cut there");
  // The whole field reads, and so does a number that fills its field in another form.
  Expect(Tavro(whole, IsoItem::Peak), 0.01538f, "tavro", "0.1538E-01");
  Expect(Ganto(FileWith(IsoItem::Peak, "1538-1"), IsoItem::Peak), 0.01538f, "ganto", "1538-1");
}

// The levels of a data record are where the programs part: the plotter takes the peaks after
// 27 columns and never looks at them, the resume copies them as they stand, and the drawing,
// which places the ridge line by them, wants them where the grid puts the record's point.
TEST(ProgramReadings, TheLevelsAreReadWhereTheyAreUsed) {
  struct Case {
    const char* text;  // the NOx level of grid point 1, which is at NOx 0
    bool ganto, isodraw;
    float tavro;  // the level the resume copies
  } cases[] = {
      {"0.0000E+00", true, true, 0.0f},    {"0000", true, true, 0.0f},
      {"0.1400E-01", true, false, 0.014f},  // the level of point 2
      {"abc", true, false, refused},       {"", true, false, refused},
  };
  for (const Case& c : cases) {
    const std::string file = FileWith(IsoItem::NoxLevel, c.text);
    EXPECT_EQ(Ganto(file, IsoItem::NoxLevel).value.has_value(), c.ganto) << c.text;
    const Reading drawn = Isodraw(file, IsoItem::NoxLevel);
    EXPECT_EQ(drawn.value.has_value(), c.isodraw) << c.text << ": " << drawn.message;
    Expect(Tavro(file, IsoItem::NoxLevel), c.tavro, "tavro", c.text);
  }
  EXPECT_EQ(Isodraw(FileWith(IsoItem::NoxLevel, "0.1400E-01"), IsoItem::NoxLevel).message,
            "isodraw: DAY.ISO, line 4: grid point 1 should be at VOC 0, NOx 0 but the record "
            "holds 0, 0.014");
}

}  // namespace
