#include "tavro/scenario_options.h"

#include "common/convert.h"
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
  if (!ReadDelimitedText(r, IsTitleEnd, s.title)) {
    WriteList(*r.console, {" Err in SIM/TITLE option: Line read = ", r.inbuf});
    throw ProgramStop(" Title can be up to 72 chr, Check for missing \";\"");
  }
}

void ReadTime(Reader& r, Scenario& s) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  s.startclock = TruncToInt(r.realval + 0.01f);
  CheckClock(r, ValueId::TimeStart, s.startclock);
  GetChar(r);
  GetReal(r);
  const std::int32_t end = TruncToInt(r.realval + 0.01f);
  CheckClock(r, ValueId::TimeEnd, end);
  s.endclock = end + 100;
  if (r.curchr != '<' && r.curchr != ';') {
    WriteList(*r.console, {" Last line read was = ", r.inbuf});
    throw ProgramStop(" Err reading START and END times in TIME option");
  }
  s.startmin = ClockToMinutes(s.startclock);
  s.endmin = ClockToMinutes(s.endclock);
  s.tend = s.endmin - s.startmin - 60.0f;
  if (s.tend <= 0.0f) s.tend += 1440.0f;
  // The simulation driver marks "no further light stop" with the time nolightstop. Clock times
  // keep a simulation within a day, short of that mark, past which every later leg would end at
  // it and the simulation never reach its end.
  static_assert(1440.0f < nolightstop, "a day ends before the mark");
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
      case PlaceWord::City:
        if (!ReadDelimitedText(r, IsCityEnd, s.city)) {
          WriteList(*r.console, {" Err in Place option: Line read = ", r.inbuf});
          throw ProgramStop(" City can be upto 24 chr, Check for missing \";\"");
        }
        break;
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
        s.year = TruncToInt(r.realval);
        CheckValue(r, ValueId::PlaceYear, static_cast<float>(s.year));
        break;
      case PlaceWord::Month:
        GetReal(r);
        s.month = TruncToInt(r.realval);
        CheckValue(r, ValueId::PlaceMonth, static_cast<float>(s.month));
        break;
      case PlaceWord::Day:
        GetReal(r);
        s.day = TruncToInt(r.realval);
        CheckValue(r, ValueId::PlaceDay, static_cast<float>(s.day));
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
        s.width = TruncToInt(r.realval + 0.001f);
        break;
    }
    GetChar(r);
    if (r.curchr == '<') return;
  }
}
