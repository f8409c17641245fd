/*
 * Pins down the table of allowed input ranges and the functions that judge a number against it.
 * Where a number is read from text, a ReaderOn holds that text, GetChar loads the first character
 * and GetReal then reads the number, in that order. The check that follows relies on what the
 * reader remembers of that last number: its text as typed and the line it began on. StopOf runs a
 * check and hands back the stop message, or an empty string when the value was taken.
 */
#include "reader/value_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/reader_on.h"
#include "support/temp_dir.h"

namespace {

// Each row sits at or just beyond a limit, so a bound that turns from inclusive to exclusive shows
// up here. The clock rows differ by entry: 2400 may end a run but not start one, and 1875 passes
// because its last two digits may exceed 59, 18 hours and 75 minutes being 19:15.
TEST(ValueRanges, BoundsOfEachKind) {
  // NaN compares false with both bounds, so a check that only looks for values below low or above
  // high would let it through.
  const float nan = std::nanf("");
  struct Case {
    ValueId id;
    float value;
    bool allowed;
  } cases[] = {
      {ValueId::CalcNox, 0.0f, true},       {ValueId::CalcNox, 10.0f, true},
      {ValueId::CalcNox, -0.12f, false},    {ValueId::CalcNox, 10.001f, false},
      {ValueId::CalcNox, nan, false},       {ValueId::IsopVoc, 0.0f, false},  // above 0
      {ValueId::IsopVoc, 1e-6f, true},      {ValueId::DravFutureO3, -1.0f, true},
      {ValueId::DravFutureO3, 1.5f, false}, {ValueId::AccuTension, 1e30f, true},
      {ValueId::TimeEnd, 2400.0f, true},    {ValueId::TimeEnd, 2401.0f, false},
      {ValueId::TimeEnd, 1859.0f, true},    {ValueId::TimeEnd, 1875.0f, true},  // 19:15
      {ValueId::TimeStart, 2400.0f, false}, {ValueId::TimeStart, 0.0f, true},
      {ValueId::TimeStart, -100.0f, false}, {ValueId::TimeEnd, 1830.5f, false},
      {ValueId::PlaceDay, 31.0f, true},     {ValueId::PlaceDay, 30.5f, false},
      {ValueId::CalcTst, 1.0f, true},       {ValueId::CalcTst, 0.999f, false},
  };
  for (const Case& c : cases) {
    const ValueRange& range = RangeOf(c.id);
    EXPECT_EQ(Allows(range, c.value), c.allowed)
        << range.option << " " << range.keyword << " " << c.value;
  }
  // These words end up in the messages, so each shape of range has a sample: closed, open below,
  // without an upper limit, without a lower limit, whole numbers, clocks, and whole numbers with a
  // tolerance.
  EXPECT_EQ(AllowedText(RangeOf(ValueId::CalcNox)), "0 to 10 ppm");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::IsopVoc)), "above 0 up to 100 ppmC");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::CalcTst)), "1 or more minutes");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::PlaceMonth)), "1 to 12, a whole number");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::DravFutureNox)), "up to 10 ppm");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::MetPres)), "0.3 to 1.2 atm");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::TimeStart)),
            "0000 to 2359 (HHMM, a whole number or within 0.01 of one)");
  EXPECT_EQ(AllowedText(RangeOf(ValueId::IsopNalr)),
            "0 to 121, a whole number or within 0.1 of one");
}

TEST(ValueRanges, EveryEntryIsARangeWithItsReasons) {
  for (const ValueRange& range : valueranges) {
    const std::string name = std::string(range.option) + " " + std::string(range.keyword);
    EXPECT_FALSE(range.option.empty() || range.keyword.empty() || range.why.empty()) << name;
    // The strict comparison also holds for entries of kind Refused, which are exempt only from the
    // finite limits below.
    EXPECT_LT(range.low, range.high) << name;
    if (range.kind != RangeKind::Refused) {
      // A limit is taken as a value, a clock is written with its four digits.
      EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high)) << name;
    }
  }
}

// The place of a value is where its number begins, though its end is found on the next line,
// and an include file is named as it was written.
TEST(ValueRanges, RefusalNamesTheNumberAsTypedAndWhereItBegan) {
  ReaderOn in("TIME=800,1800<\n@inc.dat\n");
  TempDir::Write("inc.dat", "\n  -0.50\n;");
  GetChar(in.r);
  GetChar(in.r);  // past the TIME line, into the include file
  while (in.r.curchr != '-') GetChar(in.r);
  GetReal(in.r);
  EXPECT_EQ(in.r.curchr, ';');
  EXPECT_EQ(in.StopOf([&] { CheckValue(in.r, ValueId::CalcNox, in.r.realval); }),
            " Err: inc.dat line 2: CALC NOX=-0.50 is out of range: allowed 0 to 10 ppm");
  // The value passed in decides, not the number last read: 0.5 passes although the reader still
  // remembers -0.50.
  EXPECT_EQ(in.StopOf([&] { CheckValue(in.r, ValueId::CalcNox, 0.5f); }), "");
}

TEST(ValueRanges, LimitedValueIsTakenAtItsBoundWithAWarning) {
  ReaderOn in("120;");
  GetChar(in.r);
  GetReal(in.r);
  EXPECT_EQ(LimitValue(in.r, ValueId::MetRh, in.r.realval), 100.0f);
  const std::string warning =
      " *** WARNING *** cmd.INP line 1: MET RH=120 is outside 0 to 100 %: 100 is used\n";
  EXPECT_EQ(in.console_text, warning);
  EXPECT_EQ(in.report_text, warning);
  // A value inside the range comes back unchanged. The console text accumulates, so finding it
  // equal to the first warning proves that no second one was written.
  EXPECT_EQ(LimitValue(in.r, ValueId::MetRh, 40.0f), 40.0f);
  EXPECT_EQ(in.console_text, warning);
}

// Whole numbers are judged as typed, before anything is cut off: a fraction that single
// precision would round away is refused too, and the range is that of the value as typed. A
// documented cut (the value plus its tolerance, cut off) keeps its tolerance: a value that near
// a whole number is taken as the cut gives it, from either side. A capped entry above its
// range keeps its limit.
TEST(ValueRanges, WholeNumbersAreJudgedAsTyped) {
  const std::string start = "allowed 0000 to 2359 (HHMM, a whole number or within 0.01 of one)";
  const std::string nalr = "allowed 0 to 121, a whole number or within 0.1 of one";
  // The order of the checks shows in the rows. 30.0000001 is exactly 30 in single precision, so
  // only its text can refuse it. 799.995 plus 0.01 is 800.005, cut to 800, while 799.98 gives
  // 799.99, cut to 799, which is 0.18 hundredths short of nothing usable: it lies 0.02 from 800
  // and is refused. 150.5 is refused as a fraction before the cap of 121 is considered, whereas
  // 149.95 counts as 150 and is capped.
  struct Case {
    ValueId id;
    const char* typed;
    std::int32_t value;  // when taken
    std::string last;    // the stop, or the warning; "" when taken without a word
  } cases[] = {
      {ValueId::PlaceDay, "31", 31, ""},
      {ValueId::PlaceDay, "3.1E1", 31, ""},
      {ValueId::PlaceDay, "31.000002", 0,
       " Err: cmd.INP line 1: PLACE DAY=31.000002 is out of range: allowed 1 to 31, a whole "
       "number"},
      {ValueId::PlaceDay, "30.0000001", 0,
       " Err: cmd.INP line 1: PLACE DAY=30.0000001 is not a whole number: allowed 1 to 31, a "
       "whole number"},
      {ValueId::PlaceMonth, "12.000001", 0,
       " Err: cmd.INP line 1: PLACE MONTH=12.000001 is out of range: allowed 1 to 12, a whole "
       "number"},
      {ValueId::PlaceMonth, "5.9999", 0,
       " Err: cmd.INP line 1: PLACE MONTH=5.9999 is not a whole number: allowed 1 to 12, a whole "
       "number"},
      {ValueId::PlaceYear, "9999.001", 0,
       " Err: cmd.INP line 1: PLACE YEAR=9999.001 is out of range: allowed 1 to 9999, a whole "
       "number"},
      {ValueId::TimeStart, "875", 875, ""},
      {ValueId::TimeStart, "799.995", 800, ""},
      {ValueId::TimeStart, "800.005", 800, ""},
      {ValueId::TimeStart, "0.005", 0, ""},
      {ValueId::TimeStart, "-1", 0,
       " Err: cmd.INP line 1: TIME start=-1 is not a clock time: " + start},
      {ValueId::TimeStart, "-0.005", 0,
       " Err: cmd.INP line 1: TIME start=-0.005 is not a clock time: " + start},
      {ValueId::TimeStart, "0.5", 0,
       " Err: cmd.INP line 1: TIME start=0.5 is not a whole number: " + start},
      {ValueId::TimeStart, "799.98", 0,
       " Err: cmd.INP line 1: TIME start=799.98 is not a whole number: " + start},
      {ValueId::TimeStart, "800.02", 0,
       " Err: cmd.INP line 1: TIME start=800.02 is not a whole number: " + start},
      {ValueId::TimeEnd, "2399.995", 2400, ""},
      {ValueId::MetTin, "759.95", 760, ""},
      {ValueId::AccuWidth, "131.9995", 132, ""},
      {ValueId::AccuWidth, "80.0005", 80, ""},
      {ValueId::AccuWidth, "80.5", 0,
       " Err: cmd.INP line 1: ACCU WID=80.5 is not a whole number: allowed 1 to 1000 columns, a "
       "whole number or within 0.001 of one"},
      {ValueId::IsopNalr, "-1", 0, " Err: cmd.INP line 1: ISOP NALR=-1 is out of range: " + nalr},
      {ValueId::IsopNalr, "40.95", 41, ""},
      {ValueId::IsopNalr, "40.05", 40, ""},
      {ValueId::IsopNalr, "40.5", 0,
       " Err: cmd.INP line 1: ISOP NALR=40.5 is not a whole number: " + nalr},
      {ValueId::IsopNalr, "150", 121,
       " *** WARNING *** cmd.INP line 1: ISOP NALR=150 is more than 121: 121 is used"},
      {ValueId::IsopNalr, "149.95", 121,
       " *** WARNING *** cmd.INP line 1: ISOP NALR=149.95 is more than 121: 121 is used"},
      {ValueId::IsopNalr, "150.5", 0,
       " Err: cmd.INP line 1: ISOP NALR=150.5 is not a whole number: " + nalr},
  };
  for (const Case& c : cases) {
    ReaderOn in(std::string(c.typed) + ";");
    GetChar(in.r);
    GetReal(in.r);
    // No row expects -999, so a check that returned without giving a value would fail the
    // comparison.
    std::int32_t value = -999;
    const std::string stop = in.StopOf([&] { value = CheckWhole(in.r, c.id); });
    // Only stops begin with " Err". A warning doesn't stop the reading, so such a row goes on to
    // the value and the console text below.
    if (c.last.starts_with(" Err")) {
      EXPECT_EQ(stop, c.last) << c.typed;
      continue;
    }
    EXPECT_EQ(stop, "") << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(in.console_text, c.last.empty() ? "" : c.last + "\n") << c.typed;
  }
}

TEST(ValueRanges, CountsAreWholeNumbers) {
  // 1E10 is a whole number but exceeds the largest 32-bit integer, 2147483647, so it has to be
  // refused before it is converted.
  for (const char* typed : {"2.5", "-1", "1E10"}) {
    ReaderOn in(std::string(typed) + ";");
    GetChar(in.r);
    GetReal(in.r);
    // The second argument becomes the first line of the stop. When it is empty, as in the calls
    // below, the message starts directly with " Err".
    EXPECT_EQ(in.StopOf([&] { CheckCount(in.r, " FIXED", "EMIS hours"); }),
              std::string(" FIXED\n Err: cmd.INP line 1: EMIS hours ") + typed +
                  " is no count: a whole number, 0 or more");
  }
  ReaderOn in("12.;");
  GetChar(in.r);
  GetReal(in.r);
  EXPECT_EQ(CheckCount(in.r, "", "EMIS hours"), 12);

  // A count the documents cut as the value plus 0.1 keeps that tolerance, and no more.
  struct Cut {
    // 2.95 plus 0.1 is 3.05 and is cut to 3. -0.05 plus 0.1 would be cut to 0, yet it is refused,
    // since the tolerance doesn't admit a number typed below 0.
    const char* typed;
    std::int32_t count;  // -1: refused
  } cuts[] = {{"2.95", 3}, {"3.05", 3}, {"2.5", -1}, {"-0.05", -1}};
  for (const Cut& c : cuts) {
    ReaderOn cut(std::string(c.typed) + ";");
    GetChar(cut.r);
    GetReal(cut.r);
    std::int32_t n = -1;
    const std::string stop = cut.StopOf([&] { n = CheckCount(cut.r, "", "EMIS hours", 0, 0.1f); });
    if (c.count < 0) {
      EXPECT_EQ(stop, std::string(" Err: cmd.INP line 1: EMIS hours ") + c.typed +
                          " is no count: a whole number or within 0.1 of one, 0 or more");
    } else {
      EXPECT_EQ(stop, "") << c.typed;
      EXPECT_EQ(n, c.count) << c.typed;
    }
  }
}

// The planner's reference quotes the table of the code as it is.
TEST(ValueRanges, ReferenceQuotesTheTable) {
  const std::string doc = TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/docs/value-ranges.md");
  // The mark includes its line break, so the quoted text starts with the first line of the table.
  // The break before the end mark still belongs to the quotation.
  const std::string begin = "<!-- ranges begin -->\n";
  const std::size_t from = doc.find(begin);
  const std::size_t to = doc.find("<!-- ranges end -->");
  // Both marks must be found before the subtraction below: npos is the largest size_t, and adding
  // to it would wrap round to a small, wrong position.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string quoted = doc.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(quoted, ValueRangesMarkdown())
      << "docs/value-ranges.md no longer quotes the table; between its marks it should read:\n"
      << ValueRangesMarkdown();
}

}  // namespace
