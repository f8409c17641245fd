/*
 * Turns the CSV of a tavro time series into a DaySeries and stops the run at the first field or
 * line that breaks a rule. ReadSeriesFile opens the file and hands its lines to ParseSeriesFile,
 * which runs one SeriesParser over them and then checks sunrise against sunset, which needs both
 * values. Within the parser the header comes first: it gives each field a kind and a slot in the
 * series, and the rows are then sorted into those slots by field position. Each accepted row adds
 * one entry to the minutes and to the values of each species and average, so an index means the
 * same row in all of them.
 */
#include "isodraw/series_file.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "common/file_names.h"
#include "isodraw/csv_records.h"
#include "isodraw/number_fields.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

// This is also the ending of the next constant, so a header name has to be tested for the average
// first.
constexpr std::string_view ppm = " (ppm)";
constexpr std::string_view average = "-hour average (ppm)";
constexpr std::string_view centrecolumn = "window centre (minutes)";
// No air holds more than all of itself.
constexpr double mostppm = 1.0e6;
constexpr int longestwindow = 8;  // hours, the longest PRINT TAV
// Columns passed over that the note names one by one; those after them are only counted.
constexpr std::size_t namedpassedover = 5;
// Marks a row without an average. It compares unequal even to itself, so only an isnan test finds
// it.
constexpr float empty = std::numeric_limits<float>::quiet_NaN();

enum class Kind { Species, Average, Centre, Sunrise, Sunset, Other };

// What ReadHeader decided about one field. The index has a meaning for Species and Average alone;
// the other kinds leave it at 0.
struct Column {
  Kind kind = Kind::Other;
  std::size_t index = 0;  // into species or averages
};

// Good for one file: Parse moves the series out at its end. names_ and columns_ run parallel to
// the fields of the header, and ReadRow relies on both being filled.
class SeriesParser {
 public:
  // Only a reference is kept, so the reader must outlive the parser.
  explicit SeriesParser(LineReader& lines) : lines_(lines), reader_(lines) {}

  DaySeries Parse() {
    const std::optional<CsvRecord> header = reader_.Next();
    if (!header)
      StopAtLine(lines_.FileName(), 1, "the file is empty; expected the header time,minutes,...");
    ReadHeader(*header);
    while (const std::optional<CsvRecord> record = reader_.Next()) ReadRow(*record);
    if (series_.minutes.empty())
      StopAtLine(lines_.FileName(), lines_.Number() + 1,
                 "the file ends after its header: the calculation wrote no time series");
    for (const std::string& note : lines_.Notes())
      series_.notes.insert(series_.notes.begin(), note);
    return std::move(series_);
  }

 private:
  // Takes the field counted from 0 and reports it counted from 1, with its header name. It does
  // not return, which lets callers dereference an optional right after testing it.
  [[noreturn]] void StopAtField(std::size_t lineno, std::size_t field, std::string_view what) {
    StopAtLine(
        lines_.FileName(), lineno,
        "field " + std::to_string(field + 1) + " (" + names_.at(field) + "): " + std::string(what));
  }

  void ReadHeader(const CsvRecord& header) {
    series_.filename = lines_.FileName();
    for (const std::string& field : header.fields) names_.emplace_back(Trimmed(field));
    if (names_.size() < 2 || names_[0] != "time" || names_[1] != "minutes")
      StopAtLine(lines_.FileName(), header.lineno,
                 "expected the header time,minutes,... of a tavro time series; found " +
                     Quoted(header.firstline));
    columns_.resize(names_.size());
    std::vector<std::string> passedover;
    // The keys are views into names_, which is complete by now and must not grow while the map is
    // in use.
    std::map<std::string_view, std::size_t> fields;
    for (std::size_t f = 2; f < names_.size(); ++f) {
      const std::string& name = names_[f];
      // A header of tens of thousands of columns is checked as fast as one of a few.
      const auto [seen, fresh] = fields.emplace(name, f);
      // emplace leaves an earlier entry as it is, so seen still points at the first field of that
      // name.
      if (!fresh)
        StopAtField(
            header.lineno, f,
            "the column is given twice (first as field " + std::to_string(seen->second + 1) + ")");
      Column& column = columns_[f];
      std::string_view text = name;
      if (name == centrecolumn) {
        column.kind = Kind::Centre;
        centre_ = f;
      } else if (name == "sunrise") {
        column.kind = Kind::Sunrise;
      } else if (name == "sunset") {
        column.kind = Kind::Sunset;
      } else if (text.ends_with(average)) {
        text.remove_suffix(average.size());
        const std::size_t blank = text.rfind(' ');
        // The last blank separates the hours, so a species name may hold blanks itself: "O3 8-hour
        // average (ppm)" is cut to "O3 8" and gives O3 and 8. Without a blank the species comes
        // out empty and the column is refused.
        const std::string_view species =
            Trimmed(text.substr(0, blank == std::string_view::npos ? 0 : blank));
        const std::optional<double> hours =
            ParseReal(blank == std::string_view::npos ? text : text.substr(blank + 1));
        if (species.empty() || !hours || *hours != std::floor(*hours) || *hours < 1.0 ||
            *hours > longestwindow)
          StopAtField(header.lineno, f,
                      "an average column is named SPECIES H-hour average (ppm), H a whole "
                      "number of hours from 1 to 8");
        const int h = static_cast<int>(*hours);
        // windowhours stays 0 until the first average column sets it; later ones must agree, since
        // a row has one window centre for all its averages.
        if (series_.windowhours != 0 && h != series_.windowhours)
          StopAtField(header.lineno, f,
                      "the averages of one calculation run over one window; an earlier column "
                      "has a " +
                          std::to_string(series_.windowhours) + "-hour window");
        if (series_.averages.size() == maxseriesaverages)
          StopAtField(header.lineno, f,
                      "more than " + std::to_string(maxseriesaverages) +
                          " average columns: a calculation reports at most that many species");
        series_.windowhours = h;
        column.kind = Kind::Average;
        // The index is taken before the push, so it is the slot the new entry gets.
        column.index = series_.averages.size();
        series_.averages.push_back({std::string(species), {}});
      } else if (text.ends_with(ppm) &&
                 !Trimmed(text.substr(0, text.size() - ppm.size())).empty()) {
        if (series_.species.size() == maxseriesspecies)
          StopAtField(header.lineno, f,
                      "more than " + std::to_string(maxseriesspecies) +
                          " species columns: a FILE request names at most that many");
        column.kind = Kind::Species;
        column.index = series_.species.size();
        series_.species.push_back(
            {std::string(Trimmed(text.substr(0, text.size() - ppm.size()))), {}});
      } else {
        passedover.push_back(name);
      }
    }
    if (series_.species.empty() && series_.averages.empty())
      StopAtLine(lines_.FileName(), header.lineno,
                 "the header names no species column (NAME (ppm)): nothing to draw");
    // Checked after the loop because the centre column may stand anywhere among the others. 0 can
    // mean "none" as fields 0 and 1 are time and minutes.
    if (!series_.averages.empty() && centre_ == 0)
      StopAtLine(lines_.FileName(), header.lineno,
                 "the average columns come without the column window centre (minutes), which "
                 "gives the time each average is drawn at");
    if (!passedover.empty()) {
      std::string list;
      for (std::size_t k = 0; k < passedover.size() && k < namedpassedover; ++k)
        list += (k == 0 ? "" : ", ") + Quoted(passedover[k]);
      // With 8 such columns, five are named and the list ends in "and 3 more".
      if (passedover.size() > namedpassedover)
        list += " and " + std::to_string(passedover.size() - namedpassedover) + " more";
      series_.notes.push_back(lines_.FileName() + ", line " + std::to_string(header.lineno) +
                              ": columns isodraw does not draw are passed over: " + list);
    }
  }

  // HH:MM, the hours below limit.
  std::optional<int> Clock(std::string_view text, int hourlimit) {
    text = Trimmed(text);
    auto digit = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '9'; };
    // The length is tested first; the digit tests index the text up to position 4 and depend on
    // it.
    if (text.size() != 5 || !digit(0) || !digit(1) || text[2] != ':' || !digit(3) || !digit(4))
      return std::nullopt;
    const int h = (text[0] - '0') * 10 + (text[1] - '0');
    const int m = (text[3] - '0') * 10 + (text[4] - '0');
    if (h >= hourlimit || m >= 60) return std::nullopt;
    // Minutes from midnight: "07:30" gives 450. With a limit of 48 the result can reach 2879.
    return h * 60 + m;
  }

  // Both ends of the range are accepted. An empty field is the caller's business: ReadRow filters
  // it out for averages, while a species column needs a value in each row.
  double Concentration(std::size_t lineno, std::size_t f, std::string_view text) {
    const std::optional<double> v = ParseReal(Trimmed(text));
    if (!v) StopAtField(lineno, f, "needs a concentration in ppm; found " + Quoted(text));
    if (*v < 0.0 || *v > mostppm)
      StopAtField(lineno, f, "a concentration lies from 0 to a million ppm; found " + Quoted(text));
    return *v;
  }

  // The run has one sunrise and one sunset, yet the columns repeat them on every row. The first
  // row sets the value, and later rows must carry the same text.
  void ReadSun(std::size_t lineno, std::size_t f, std::string_view text, bool rise) {
    // A sunset after midnight keeps its hours, up to two days.
    const std::optional<int> clock = Clock(text, 48);
    if (!clock) StopAtField(lineno, f, "needs a clock time HH:MM; found " + Quoted(text));
    std::optional<int>& held = rise ? series_.sunrise : series_.sunset;
    std::string& first = rise ? sunrisetext_ : sunsettext_;
    if (!held) {
      held = *clock;
      first = std::string(Trimmed(text));
      firstsunline_ = lineno;
    } else if (Trimmed(text) != first) {
      StopAtField(lineno, f,
                  "the run has one " + std::string(rise ? "sunrise" : "sunset") + ", " + first +
                      " on line " + std::to_string(firstsunline_) + "; found " + Quoted(text));
    }
  }

  void ReadRow(const CsvRecord& record) {
    const std::size_t at = record.lineno;
    if (series_.minutes.size() == maxseriesrows)
      StopAtLine(lines_.FileName(), at,
                 "more than " + std::to_string(maxseriesrows) +
                     " rows: tavro writes at most 15 rows a minute over a day of at most 24 hours");
    // The field accesses below go by header position, so this has to come before them.
    if (record.fields.size() != names_.size())
      StopAtLine(lines_.FileName(), at,
                 "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
                     std::to_string(names_.size()));
    const std::string_view timetext = Trimmed(record.fields[0]);
    const std::optional<int> clock = Clock(timetext, 24);
    if (!clock) StopAtField(at, 0, "needs a clock time HH:MM; found " + Quoted(timetext));
    const std::string_view minutestext = Trimmed(record.fields[1]);
    const std::optional<double> parsed = ParseReal(minutestext);
    if (!parsed || *parsed < 0.0 || *parsed > maxseriesminutes)
      StopAtField(at, 1,
                  "needs the minutes after the start, 0 to " +
                      std::to_string(static_cast<int>(maxseriesminutes)) + "; found " +
                      Quoted(minutestext));
    // The values are tavro's single-precision ones, and its clock counts their whole minutes.
    const double minutes = static_cast<float>(*parsed);
    // Compared after rounding to single precision: two times that differ in the file but round to
    // the same float are refused as well.
    if (!series_.minutes.empty() && !(minutes > series_.minutes.back()))
      StopAtField(at, 1,
                  "the rows go forward in time; " + Quoted(minutestext) +
                      " is not after the row before (" + ShortNumber(series_.minutes.back()) + ")");
    const int whole = static_cast<int>(std::floor(minutes));
    if (series_.minutes.empty()) {
      // Counts back from the first row to the clock at minute 0. A row at 07:30 with 90.5 minutes
      // starts at 06:00. At 00:10 with 30 minutes the difference is -20, whose remainder is
      // negative in C++; adding a day makes it 1420, or 23:40.
      series_.startclock = ((*clock - whole) % minutesperday + minutesperday) % minutesperday;
    } else if ((series_.startclock + whole) % minutesperday != *clock) {
      StopAtField(at, 0,
                  Quoted(timetext) + " is not the start time " + ClockOfDay(series_.startclock) +
                      " (of the first row) plus the whole minutes of the row, " +
                      ClockOfDay(series_.startclock + whole));
    }
    series_.minutes.push_back(minutes);
    std::size_t filled = 0;
    for (std::size_t f = 2; f < names_.size(); ++f) {
      const std::string_view text = record.fields[f];
      const Column& column = columns_[f];
      switch (column.kind) {
        case Kind::Species:
          series_.species[column.index].values.push_back(
              static_cast<float>(Concentration(at, f, text)));
          break;
        case Kind::Average:
          // A blank average is a row without a window; filled counts the others for the check
          // against the centre below.
          if (Trimmed(text).empty()) {
            series_.averages[column.index].values.push_back(empty);
          } else {
            ++filled;
            series_.averages[column.index].values.push_back(
                static_cast<float>(Concentration(at, f, text)));
          }
          break;
        case Kind::Sunrise:
        case Kind::Sunset:
          ReadSun(at, f, text, column.kind == Kind::Sunrise);
          break;
        case Kind::Centre:
        case Kind::Other:
          break;
      }
    }
    // Without the column the centre vector stays empty; with it, each row adds one entry, NaN
    // where there is no window.
    if (centre_ == 0) return;
    const std::string_view centretext = Trimmed(record.fields[centre_]);
    if (centretext.empty()) {
      if (filled != 0)
        StopAtField(at, centre_, "is empty, but the row has averages, drawn at their centre");
      series_.centre.push_back(std::numeric_limits<double>::quiet_NaN());
      return;
    }
    // A window belongs to all averages of the row or to none, so a partly filled row is refused.
    if (filled != series_.averages.size())
      StopAtField(at, centre_,
                  "gives a window, but " + std::to_string(series_.averages.size() - filled) +
                      " of the row's averages are empty");
    const std::optional<double> centre = ParseReal(centretext);
    // Half the window in minutes: 240 for 8 hours, so the earliest centre is 240, on a row at 480
    // minutes or later.
    const double half = 30.0 * series_.windowhours;
    // The window lies between the start and the row's time.
    if (!centre || *centre - half < 0.0 || *centre + half > minutes)
      StopAtField(at, centre_,
                  "needs the centre of the row's " + std::to_string(series_.windowhours) +
                      "-hour window, which lies between the start and the row's time; found " +
                      Quoted(centretext));
    series_.centre.push_back(*centre);
  }

  LineReader& lines_;
  CsvReader reader_;
  DaySeries series_;
  std::vector<std::string> names_;
  std::vector<Column> columns_;
  std::size_t centre_ = 0;  // the field of the window centre, 0 when there is none
  std::string sunrisetext_;
  std::string sunsettext_;
  // One line number serves both texts, since each sun column present is first read on the same
  // row, the first.
  std::size_t firstsunline_ = 0;
};

}  // namespace

// An argument that ends in .csv, in upper or lower case, is taken as the file itself and keeps its
// spelling; anything else is a run name from which the file name is built. A last component of
// just ".csv" has nothing before the ending and counts as a run name.
std::string SeriesFileName(const std::string& argument) {
  const std::string_view typed = TrimTrailingBlanks(argument);
  const std::string_view last = typed.substr(LastComponentStart(typed));
  if (last.size() > 4) {
    std::string lower(last.substr(last.size() - 4));
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".csv") return std::string(typed);
  }
  return BaseName(typed) + "-series.csv";
}

DaySeries ReadSeriesFile(const std::string& filename) {
  return ParseSeriesFile(LineReader::OfFile(filename));
}

DaySeries ParseSeriesFile(LineReader lines) {
  SeriesParser parser(lines);
  DaySeries series = parser.Parse();
  // Parse refuses a file without rows, and a row must fill its sun columns, so a value is missing
  // exactly when its column is.
  if (series.sunrise.has_value() != series.sunset.has_value())
    StopAtLine(series.filename, 1,
               std::string("the header has the column ") +
                   (series.sunrise ? "sunrise without sunset" : "sunset without sunrise") +
                   ": night lies between the two");
  if (series.sunrise && series.sunset) {
    // A sunset written as 00:30 after a sunrise at 05:00 goes from 30 to 1470, the same as 24:30.
    // Equal times become a full day apart and fail the next test.
    if (*series.sunset <= *series.sunrise) *series.sunset += minutesperday;
    if (*series.sunset - *series.sunrise >= minutesperday)
      StopAtLine(series.filename, 2,
                 "the sunset " + ClockOfDay(*series.sunset) +
                     " is not within a day after the sunrise " + ClockOfDay(*series.sunrise));
  }
  return series;
}

// Takes minutes beyond a day or below 0 and wraps them: 1470 gives 00:30 and -20 gives 23:40.
// Fractions are floored, so the clock never runs ahead.
std::string ClockOfDay(double minutes) {
  const long m =
      ((std::lround(std::floor(minutes)) % minutesperday) + minutesperday) % minutesperday;
  // 600 minutes are ten hours, so 1439 gives 2, 3, 5 and 9. The last digit needs no remainder by
  // 60, which is itself a multiple of 10.
  const std::array<char, 5> text{
      static_cast<char>('0' + m / 600), static_cast<char>('0' + m / 60 % 10), ':',
      static_cast<char>('0' + m % 60 / 10), static_cast<char>('0' + m % 10)};
  return std::string(text.data(), text.size());
}

}  // namespace isodraw
