// The control estimate's CSV file: its summary rows read with standard quoting, the rows of its
// other tables passed over, and every broken file stopped with its name and line.

#include "isodraw/drav_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "isodraw/csv_records.h"

namespace {

using namespace isodraw;

const std::string header = "table,quantity,value,unit\n";
const std::string base =
    "summary,design_o3,0.25,ppm\n"
    "summary,target,0.12,ppm\n"
    "summary,window,1,hours\n"
    "summary,base_voc,1.2345,ppmC\n"
    "summary,base_nox,0.154,ppm\n"
    "summary,base_ratio,8,ppmC/ppm\n"
    "summary,future_nox,0.123,ppm\n"
    "summary,future_co,1.5,ppm\n";
// These two rows are optional, but only as a pair: one without the other stops the reader.
const std::string found =
    "summary,future_voc,0.53,ppmC\n"
    "summary,requirement,56.9,percent\n";
// Rows the reader must pass over: summary quantities it does not keep, some with an empty unit,
// and tables of six and three fields, one with a line end inside quotes. The four-field rule thus
// holds for summary rows alone.
const std::string rest =
    "summary,peak_change_voc_cut_10,-0.02,ppm\n"
    "summary,regime,VOC-limited,\n"
    "summary,still_rising,0,\n"
    "simulations,\"VOC, NOx\",\"a \"\"quoted\"\"\nnote\",1,2,3\n"
    "peaks,O3,0.25\n";

DravSummary Parse(const std::string& text) {
  return ParseDravFile(LineReader::OfText("RUN-drav.csv", text));
}

TEST(DravFile, ReadsTheSummaryAndPassesOverTheOtherTables) {
  DravSummary d = Parse(header + base + found + rest);
  EXPECT_EQ(d.designo3, 0.25);
  EXPECT_EQ(d.target, 0.12);
  EXPECT_EQ(d.window, 1.0);
  EXPECT_EQ(d.basevoc, 1.2345);
  EXPECT_EQ(d.basenox, 0.154);
  EXPECT_EQ(d.baseratio, 8.0);
  EXPECT_EQ(d.futurenox, 0.123);
  EXPECT_EQ(d.futurevoc, 0.53);
  EXPECT_EQ(d.requirement, 56.9);
  // Without a requirement; quoted fields and line ends of a DOS machine.
  std::string quoted = header + base + rest;
  quoted.replace(quoted.find("summary,target,0.12,ppm"), 23, "\"summary\",\"target\",\"0.12\",ppm");
  std::string dos;
  for (char c : quoted) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  d = Parse(dos);
  EXPECT_EQ(d.target, 0.12);
  EXPECT_FALSE(d.futurevoc.has_value());
  EXPECT_FALSE(d.requirement.has_value());
  EXPECT_EQ(d.regime, "VOC-limited");
  EXPECT_FALSE(d.basepeak.has_value());
}

// The rows that say why there is no requirement, the base point's peak and the regime near a
// boundary, as tavro writes them.
TEST(DravFile, ReadsWhyThereIsNoRequirementAndTheRegimeNearABoundary) {
  const DravSummary d = Parse(header + base +
                              "summary,base_peak,0.2501,ppm\n"
                              "summary,no_requirement,above_90_percent,\n"
                              "summary,calculated_cut,93.4,percent\n"
                              "summary,regime,near the ridge line,\n"
                              "summary,regime_side,VOC-limited,\n");
  EXPECT_EQ(d.basepeak, 0.2501);
  EXPECT_EQ(d.norequirement, "above_90_percent");
  EXPECT_EQ(d.calculatedcut, 93.4);
  EXPECT_EQ(d.regime, "near the ridge line");
  EXPECT_EQ(d.regimeside, "VOC-limited");
  EXPECT_FALSE(d.requirement.has_value());
}

// The other levers: a requirement of each, or the code of why none.
TEST(DravFile, ReadsTheOtherLevers) {
  const std::string levers =
      "summary,nox_requirement,49.8,percent\n"
      "summary,nox_requirement_nox,0.0773,ppm\n"
      "summary,equal_no_requirement,already_met,\n";
  DravSummary d = Parse(header + base + found + levers + rest);
  EXPECT_EQ(d.noxrequirement, 49.8);
  EXPECT_TRUE(d.noxnorequirement.empty());
  EXPECT_FALSE(d.equalrequirement.has_value());
  EXPECT_EQ(d.equalnorequirement, "already_met");
  // A file of an earlier tavro has neither.
  d = Parse(header + base + found + rest);
  EXPECT_FALSE(d.noxrequirement || d.equalrequirement);
  EXPECT_TRUE(d.noxnorequirement.empty() && d.equalnorequirement.empty());
  // A lever only cuts.
  for (const char* figure : {"-0.5", "100.5"}) {
    try {
      Parse(header + base + found + "summary,equal_requirement," + figure + ",percent\n");
      ADD_FAILURE() << figure;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(),
                "isodraw: RUN-drav.csv, line 12: field 3 (value): equal_requirement must lie from "
                "0 to 100 percent of the base year; found \"" +
                    std::string(figure) + "\"");
    }
  }
}

TEST(DravFile, CsvRecordsWithQuotes) {
  LineReader lines = LineReader::OfText("T.csv", "a,\"b,c\",\"d\"\"e\"\n\"multi\nline\",x,\n\n,\n");
  CsvReader reader(lines);
  std::vector<CsvRecord> records;
  while (std::optional<CsvRecord> record = reader.Next()) records.push_back(*record);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,c", "d\"e"}));
  EXPECT_EQ(records[1].fields, (std::vector<std::string>{"multi\nline", "x", ""}));
  EXPECT_EQ(records[1].lineno, 2u);
  EXPECT_EQ(records[1].firstline, "\"multi");
  EXPECT_EQ(records[2].fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(records[2].lineno, 5u);
}

// A byte-order mark, as a spreadsheet saves one, is passed over and said; the file is read a
// record at a time, so a long one takes no more room than its longest line, and a line longer
// than any the file has is refused before it is held.
TEST(DravFile, AByteOrderMarkAndLongLines) {
  DravSummary d = Parse("\xEF\xBB\xBF" + header + base + found);
  EXPECT_EQ(d.designo3, 0.25);
  EXPECT_EQ(d.notes, (std::vector<std::string>{
                         "RUN-drav.csv, line 1: the file begins with a byte-order mark (the bytes "
                         "EF BB BF that some editors write); it is passed over"}));
  EXPECT_TRUE(Parse(header + base + found).notes.empty());
  // A mark further on is no mark: the header is not found.
  EXPECT_THROW(Parse("\n\xEF\xBB\xBF" + header + base + found), ProgramStop);

  const std::string full(longestline, 'x');
  d = Parse(header + base + found + "simulations," + full.substr(12) + "\r\n");
  EXPECT_EQ(d.requirement, 56.9);
  for (const std::string& text : {header + base + "simulations," + full + "\n" + found,
                                  header + base + std::string(10'000'000, ',')}) {
    try {
      Parse(text);
      ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(),
                "isodraw: RUN-drav.csv, line 10: the line is longer than 65536 characters");
    }
  }
}

TEST(DravFile, BrokenFilesStopWithTheFileAndTheLine) {
  auto without = [&](const std::string& row) {
    std::string text = header + base + found;
    text.erase(text.find(row), row.size());
    return text;
  };
  auto with = [&](const std::string& row, const std::string& instead) {
    std::string text = header + base + found;
    text.replace(text.find(row), row.size(), instead);
    return text;
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"",
       "isodraw: RUN-drav.csv, line 1: the file is empty; expected the header "
       "table,quantity,value,unit"},
      {"quantity,value\n" + base,
       "isodraw: RUN-drav.csv, line 1: expected the header table,quantity,value,unit; found "
       "\"quantity,value\""},
      {without("summary,design_o3,0.25,ppm\n"),
       "isodraw: RUN-drav.csv, line 11: the file ends without the summary row design_o3"},
      {with("0.154,ppm", "0.15x,ppm"),
       "isodraw: RUN-drav.csv, line 6: field 3 (value): base_nox needs a number; found \"0.15x\""},
      {with("0.154,ppm", "0.154,ppb"),
       "isodraw: RUN-drav.csv, line 6: field 4 (unit): base_nox must be in ppm; found \"ppb\""},
      {with("0.154,ppm", "-0.154,ppm"),
       "isodraw: RUN-drav.csv, line 6: field 3 (value): base_nox must be above 0; found "
       "\"-0.154\""},
      {with("0.123,ppm", "-1E-9,ppm"),
       "isodraw: RUN-drav.csv, line 8: field 3 (value): future_nox must not be below 0; found "
       "\"-1E-9\""},
      // A number beyond the range of a real is none; a requirement beyond the whole base-year
      // VOC is none either, and would not fit its caption.
      {with("0.154,ppm", "1e400,ppm"),
       "isodraw: RUN-drav.csv, line 6: field 3 (value): base_nox needs a number; found \"1e400\""},
      {with("56.9,percent", "-1e308,percent"),
       "isodraw: RUN-drav.csv, line 11: field 3 (value): requirement must lie from -100 to 100 "
       "percent of the base-year VOC; found \"-1e308\""},
      {with("56.9,percent", "100.01,percent"),
       "isodraw: RUN-drav.csv, line 11: field 3 (value): requirement must lie from -100 to 100 "
       "percent of the base-year VOC; found \"100.01\""},
      {with("summary,window,1,hours", "summary,window,\"1\n" + std::string(longestline, '1')),
       "isodraw: RUN-drav.csv, line 4: a quoted field runs on for more than 65536 characters; is "
       "its closing quote missing?"},
      {with("summary,future_co,1.5,ppm", "summary,target,0.08,ppm"),
       "isodraw: RUN-drav.csv, line 9: target is given twice (first on line 3)"},
      {with("summary,window,1,hours", "summary,window,1"),
       "isodraw: RUN-drav.csv, line 4: a summary row has the four fields "
       "table,quantity,value,unit; found 3"},
      {with("summary,window,1,hours", "summary,window,\"1,hours"),
       "isodraw: RUN-drav.csv, line 4: a quoted field is not closed before the file ends"},
      {with("summary,window,1,hours", "summary,window,\"1\"h,hours"),
       "isodraw: RUN-drav.csv, line 4: text after the closing quote of a field: \"h,hours\""},
      {without("summary,requirement,56.9,percent\n"),
       "isodraw: RUN-drav.csv, line 10: future_voc and requirement come together or not at all"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "no stop for:\n" << c.text;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.StopText(), c.message) << c.text;
    }
  }
}

// An extension is replaced, but a dot in a directory name, as in v1.2, is not taken for one. A
// name already ending in .csv, in either case, is kept whole.
TEST(DravFile, FileNameOfTheArgument) {
  EXPECT_EQ(DravFileName("DRAV"), "DRAV-drav.csv");
  EXPECT_EQ(DravFileName("DRAV.INP"), "DRAV-drav.csv");
  EXPECT_EQ(DravFileName("runs/v1.2/la"), "runs/v1.2/la-drav.csv");
  EXPECT_EQ(DravFileName("DRAV-drav-2.csv"), "DRAV-drav-2.csv");
  EXPECT_EQ(DravFileName("runs/x.CSV"), "runs/x.CSV");
}

}  // namespace
