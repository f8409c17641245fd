#include "tavro/scenario_options.h"

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"
#include "simulation/simulation_state.h"

namespace {

// A text that runs from the current character up to the first terminator. A terminator on a
// later line counts as a missing one: the column arithmetic would mix two lines.
template <std::size_t N>
bool ReadDelimitedText(Reader& r, bool (*is_end)(char), FixedText<N>& text) {
  int start = r.curcol;
  std::int64_t line = r.linesread;
  do {
    GetChar(r);
  } while (!is_end(r.curchr));
  if (r.linesread != line || r.curcol - start > static_cast<int>(N)) return false;
  text = r.inbuf.Columns(start, r.curcol - 1);
  return true;
}

bool IsTitleEnd(char c) {
  return c == ';' || c == '<';
}
bool IsCityEnd(char c) {
  return c == ';';
}

constexpr float minutesperday = 1440.0f;

float ClockToMinutes(std::int32_t clock) {
  std::int32_t hh = clock / 100;
  std::int32_t mm = clock - 100 * hh;
  return static_cast<float>(60 * hh + mm);
}

// Days of each month, February with its leap day: the solar geometry takes every year
// divisible by 4 for a leap year.
constexpr std::int32_t kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The day checked against its month once the option has given both: they may come in any order.
void CheckDate(Reader& r, const Scenario& s) {
  std::int32_t days = kMonthDays[s.month - 1];
  if (s.month == 2 && s.year % 4 != 0) days = 28;
  if (s.day > days) {
    RefuseInput(r, "PLACE DAY=" + std::to_string(s.day) + " is not a date: month " +
                       std::to_string(s.month) + " of " + std::to_string(s.year) + " has " +
                       std::to_string(days) + " days");
  }
}

}  // namespace

void ReadTitle(Reader& r, Scenario& s) {
  GetChar(r);
  const SourceMark start = Here(r);
  if (!ReadDelimitedText(r, IsTitleEnd, s.title)) {
    WriteList(*r.console, {" Err in SIM/TITLE option: Line read = ", r.inbuf});
    StopAt(" Title can be up to 72 chr, Check for missing \";\"", start,
           "the title is the text up to the ; or < on its own line, at most 72 characters");
  }
}

void ReadTime(Reader& r, Scenario& s) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  const std::int32_t start = CheckWhole(r, ValueId::TimeStart);
  GetChar(r);
  GetReal(r);
  const std::int32_t end = CheckWhole(r, ValueId::TimeEnd);
  if (r.curchr != '<' && r.curchr != ';') {
    WriteList(*r.console, {" Last line read was = ", r.inbuf});
    StopAt(" Err reading START and END times in TIME option", Here(r),
           "TIME ends after its two clock times with < or ;, as in TIME=800, 1800<; found " +
               Quoted(std::string_view(&r.curchr, 1)));
  }
  // Minutes of 60 or more carry into the hours (875 is 9:15), so two clock times may lie more
  // than a day apart (0 to 2399). The simulation driver marks "no further light stop" with the
  // time nolightstop; a simulation within a day stays short of that mark, past which every
  // later leg would end at it and the simulation never reach its end.
  static_assert(minutesperday < nolightstop, "a day ends before the mark");
  const float startmin = ClockToMinutes(start);
  const float endmin = ClockToMinutes(end + 100);
  float tend = endmin - startmin - 60.0f;
  if (tend <= 0.0f) tend += minutesperday;
  if (tend > minutesperday) {
    RefuseInput(r, "TIME=" + std::to_string(start) + ", " + std::to_string(end) + " spans " +
                       ValueText(tend) + " minutes: the day simulated is at most " +
                       ValueText(minutesperday) + " minutes (24 hours)");
  }
  s.startclock = start;
  s.endclock = end + 100;
  s.startmin = startmin;
  s.endmin = endmin;
  s.tend = tend;
}

void ReadPlace(Reader& r, Scenario& s) {
  GetChar(r);
  for (;;) {
    GetWord(r);
    GetChar(r);
    const FixedText<4>& w = r.curword;
    const auto* found = FindKeyword(kPlaceWords, w);
    if (found == nullptr) {
      WriteList(*r.console, {" Word Read = ", w});
      RefuseName(r, " Error reading a name in Place option", "PLACE", kPlaceWords, w);
    }
    ExpectDelimiter(r);
    switch (found->id) {
      case PlaceWord::City: {
        const SourceMark start = Here(r);
        if (!ReadDelimitedText(r, IsCityEnd, s.city)) {
          WriteList(*r.console, {" Err in Place option: Line read = ", r.inbuf});
          StopAt(" City can be upto 24 chr, Check for missing \";\"", start,
                 "PLACE CITY is the text up to the ; on its own line, at most 24 characters");
        }
        break;
      }
      case PlaceWord::Lat:
        GetReal(r);
        CheckValue(r, ValueId::PlaceLat, r.realval);
        s.latitude = r.realval;
        break;
      case PlaceWord::Lon:
        GetReal(r);
        CheckValue(r, ValueId::PlaceLon, r.realval);
        s.longitude = r.realval;
        break;
      case PlaceWord::Tz:
        GetReal(r);
        CheckValue(r, ValueId::PlaceTz, r.realval);
        s.timezone = r.realval;
        break;
      case PlaceWord::Year:
        GetReal(r);
        s.year = CheckWhole(r, ValueId::PlaceYear);
        break;
      case PlaceWord::Month:
        GetReal(r);
        s.month = CheckWhole(r, ValueId::PlaceMonth);
        break;
      case PlaceWord::Day:
        GetReal(r);
        s.day = CheckWhole(r, ValueId::PlaceDay);
        break;
    }
    GetChar(r);
    if (r.curchr == '<') break;
  }
  CheckDate(r, s);
}

void ReadAccu(Reader& r, Scenario& s) {
  GetChar(r);
  for (;;) {
    GetWord(r);
    // The value is read before the word is looked at; a known word typed without its
    // delimiter is told so before its value is misread.
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kAccuWords, w);
    if (found != nullptr) ExpectDelimiter(r);
    GetChar(r);
    GetReal(r);
    if (found == nullptr) {
      WriteList(*r.console, {" Word read was ", w});
      RefuseName(r, " Unrecognized command in ACCU optn", "ACCU", kAccuWords, w);
    }
    switch (found->id) {
      case AccuWord::Eps:
        CheckValue(r, ValueId::AccuEps, r.realval);
        s.EPS = r.realval;
        break;
      case AccuWord::Tension:
        CheckValue(r, ValueId::AccuTension, r.realval);
        s.tension = r.realval;
        break;
      case AccuWord::Width:
        s.width = CheckWhole(r, ValueId::AccuWidth);
        break;
    }
    GetChar(r);
    if (r.curchr == '<') return;
  }
}
