#include "tavro/scenario_options.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"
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

// The clock of TZ and the sun of LON part by more than this many hours only where the place is
// written wrong: daylight time on the far side of a wide zone stays well within it (Los
// Angeles, 0.88 hours); a TZ forgotten far from the default's 7 hours west does not.
constexpr double kClockSunSlack = 2.5;

// Hours ahead of universal time, east positive, of the clock the PLACE data describe and of the
// mean solar time at its longitude; apart is the clock minus the sun as a time of day, within
// half a day either way, so that two places either side of the date line compare as the
// neighbours they are.
struct ClockAndSun {
  double clock;
  double sun;
  double apart;
};

ClockAndSun CompareClockAndSun(const Scenario& s) {
  // The side of Greenwich the solar geometry takes: longitude 0 counts as west.
  const double side = s.longitude >= 0.0f ? 1.0 : -1.0;
  const double clock = -side * static_cast<double>(s.timezone);
  const double sun = -static_cast<double>(s.longitude) / 15.0;
  return {clock, sun, std::remainder(clock - sun, 24.0)};
}

// Hours with at most two decimals and no trailing zeros: 7, 5.5, 10.08.
std::string HoursText(double h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", h);
  std::string text(buf);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string UtText(double h) {
  const std::string hours = HoursText(std::fabs(h));
  if (hours == "0") return "UT";
  return std::string(h < 0.0 ? "UT-" : "UT+") + hours;
}

// A warning or note about a PLACE option, on the screen and in the report, naming the line the
// option began on.
void TellOfPlace(Reader& r, std::string_view label, const SourceMark& place,
                 const std::string& text) {
  const std::string where = PlaceText(place);
  const std::string line = std::string(label) + (where.empty() ? "" : where + ": ") + text;
  if (r.console != nullptr) r.console->Line(line);
  if (r.report != nullptr) r.report->Line(line);
}

constexpr std::string_view kPlaceNote = " NOTE: ";
constexpr std::string_view kPlaceWarning = " *** WARNING *** ";
constexpr std::string_view kTimeZoneConvention =
    "     LON is west positive, east negative; TZ is the hours between the clock and universal "
    "time (UT) as a positive number, its direction given by the sign of LON "
    "(docs/command-file.md, Time zone)";

// The TZ in force when this option gives none: a forgotten TZ keeps the default 7 hours, which
// is a time zone of America, or the TZ of an earlier PLACE option.
void NoteTimeZoneKept(Reader& r, const Scenario& s, const SourceMark& place,
                      const SourceMark& tzmark) {
  const std::string given = PlaceText(tzmark);
  TellOfPlace(r, kPlaceNote, place,
              "PLACE gives no TZ: TZ=" + ValueText(s.timezone) + " is used, " +
                  (given.empty() ? std::string("the default") : "as given on " + given));
}

void WarnOfClockAndSun(Reader& r, const Scenario& s, const SourceMark& place) {
  const ClockAndSun cs = CompareClockAndSun(s);
  if (std::fabs(cs.apart) <= kClockSunSlack) return;
  const std::string lon = ValueText(s.longitude);
  const std::string side = s.longitude >= 0.0f ? "west" : "east";
  TellOfPlace(r, kPlaceWarning, place,
              "PLACE LON=" + lon + " with TZ=" + ValueText(s.timezone) + " puts the clock " +
                  HoursText(std::fabs(cs.apart)) + " hours " +
                  (cs.apart > 0.0 ? "ahead of" : "behind") + " the sun: mean solar time at " +
                  ValueText(std::fabs(s.longitude)) + " degrees " + side + " is " + UtText(cs.sun) +
                  ", the clock of TZ=" + ValueText(s.timezone) + " there " + UtText(cs.clock));
  if (r.console != nullptr) r.console->Line(kTimeZoneConvention);
  if (r.report != nullptr) r.report->Line(kTimeZoneConvention);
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

void ReadPlace(Reader& r, Scenario& s, SourceMark& tzmark) {
  const SourceMark place = r.wordmark;
  bool longiven = false;
  bool tzgiven = false;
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
        longiven = true;
        break;
      case PlaceWord::Tz:
        GetReal(r);
        CheckValue(r, ValueId::PlaceTz, r.realval);
        s.timezone = r.realval;
        tzgiven = true;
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
  if (tzgiven) {
    tzmark = place;
  } else {
    NoteTimeZoneKept(r, s, place, tzmark);
  }
  // An option that gives neither leaves the clock and the sun as the one that gave them, which
  // was told already.
  if (longiven || tzgiven) WarnOfClockAndSun(r, s, place);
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
