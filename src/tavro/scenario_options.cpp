#include "tavro/scenario_options.h"

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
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

}  // namespace

void ReadTitle(Reader& r, Scenario& s) {
  GetChar(r);
  if (!ReadDelimitedText(r, IsTitleEnd, s.title)) {
    WriteList(*r.console, {" Err in SIM/TITLE option: Line read = ", r.inbuf});
    throw ProgramStop(" Title can be up to 72 chr, Check for missing \";\"");
  }
}

void ReadTime(Reader& r, Scenario& s) {
  GetChar(r);
  GetReal(r);
  s.startclock = TruncToInt(r.realval + 0.01f);
  GetChar(r);
  GetReal(r);
  s.endclock = TruncToInt(r.realval + 0.01f) + 100;
  if (r.curchr != '<' && r.curchr != ';') {
    WriteList(*r.console, {" Last line read was = ", r.inbuf});
    throw ProgramStop(" Err reading START and END times in TIME option");
  }
  s.startmin = ClockToMinutes(s.startclock);
  s.endmin = ClockToMinutes(s.endclock);
  s.tend = s.endmin - s.startmin - 60.0f;
  if (s.tend <= 0.0f) s.tend += 1440.0f;
  // The simulation driver marks "no further light stop" with the time nolightstop. A simulation
  // running past that mark would end every later leg at it and never reach its end.
  static_assert(nolightstop == 2000.0f, "the stop text names the limit");
  if (s.tend > nolightstop) {
    WriteList(*r.console, {" Last line read was = ", r.inbuf});
    throw ProgramStop(" Err: TIME option gives more than 2000 minutes to simulate");
  }
}

void ReadPlace(Reader& r, Scenario& s) {
  GetChar(r);
  for (;;) {
    GetWord(r);
    GetChar(r);
    const FixedText<4>& w = r.curword;
    if (w == "CITY") {
      if (!ReadDelimitedText(r, IsCityEnd, s.city)) {
        WriteList(*r.console, {" Err in Place option: Line read = ", r.inbuf});
        throw ProgramStop(" City can be upto 24 chr, Check for missing \";\"");
      }
    } else if (WordStarts(w, "LAT")) {
      GetReal(r);
      s.latitude = r.realval;
    } else if (WordStarts(w, "LON")) {
      GetReal(r);
      s.longitude = r.realval;
    } else if (WordStarts(w, "TZ")) {
      GetReal(r);
      s.timezone = r.realval;
    } else if (WordStarts(w, "Y")) {
      GetReal(r);
      s.year = TruncToInt(r.realval);
    } else if (WordStarts(w, "M")) {
      GetReal(r);
      s.month = TruncToInt(r.realval);
    } else if (WordStarts(w, "D")) {
      GetReal(r);
      s.day = TruncToInt(r.realval);
    } else {
      WriteList(*r.console, {" Word Read = ", w});
      throw ProgramStop(" Error reading a name in Place option");
    }
    GetChar(r);
    if (r.curchr == '<') return;
  }
}

void ReadAccu(Reader& r, Scenario& s) {
  GetChar(r);
  for (;;) {
    GetWord(r);
    GetChar(r);
    GetReal(r);
    const FixedText<4>& w = r.curword;
    if (WordStarts(w, "AC")) {
      s.EPS = r.realval;
    } else if (WordStarts(w, "TEN")) {
      // The control-strategy spline divides by the tension.
      if (!(r.realval > 0.0f)) {
        WriteList(*r.console, {" Tension read was ", r.realval});
        throw ProgramStop(" Tension must be above 0 in ACCU optn");
      }
      s.tension = r.realval;
    } else if (WordStarts(w, "WID")) {
      s.width = TruncToInt(r.realval + 0.001f);
    } else {
      WriteList(*r.console, {" Word read was ", w});
      throw ProgramStop(" Unrecognized command in ACCU optn");
    }
    GetChar(r);
    if (r.curchr == '<') return;
  }
}
