/*
 * Turns the text of a plot-description file into a PlotFile in one forward pass: header, options,
 * species sections up to DONE, then the trailer. A single Cursor goes by reference through the
 * readers, so each starts where the one before it ended, and its count of lines taken supplies the
 * line numbers for messages and notes. Broken structure stops the run, while some unusable option
 * values only leave a note and the default. Header and options have to be read before the species,
 * because the frame that limits their points is made from the plot as filled so far.
 */
#include "isodraw/plot_file.h"

#include <array>
#include <charconv>
#include <cmath>

#include "isodraw/axis_frame.h"
#include "isodraw/number_fields.h"
#include "isofile/iso_layout.h"

namespace isodraw {

namespace {

// More tick intervals than this run the tick labels of an axis together.
constexpr int maxtickcount = 20;
// ganto writes a species section for each of its plot requests (at most 50) and each species
// of the grid of the request's name (a grid holds at most maxisospecies); a file with more is
// not one of its files, and each section costs a picture.
constexpr std::size_t gantorequests = 50;
constexpr std::size_t maxspeciessections = gantorequests * static_cast<std::size_t>(maxisospecies);

// Walks the lines in order; every message names the line last taken.
struct Cursor {
  // Held by reference, so the input must outlive the cursor.
  const InputLines& input;
  std::size_t taken = 0;  // lines taken so far = number of the line last taken

  bool AtEnd() const { return taken >= input.lines.size(); }
  // The index is raised after use: taking lines[0] leaves taken at 1, the number a reader of the
  // file would give that line. Callers test AtEnd first, as at() throws past the end.
  std::string_view Take() { return input.lines.at(taken++); }
  [[noreturn]] void Stop(std::string_view what) const { StopAtLine(input, taken, what); }
  // At the end of the file the message names the line that is missing.
  [[noreturn]] void StopAtEnd(std::string_view what) const { StopAtLine(input, taken + 1, what); }
  // The next line, or a stop saying what should have followed when the file ends.
  std::string_view Expect(std::string_view what) {
    if (AtEnd()) StopAtEnd("the file ends where " + std::string(what) + " should follow");
    return Take();
  }
};

// Expects no leading blank, which would give an empty word. Without a blank or tab the search
// returns npos and the whole text is the word.
std::string_view FirstWord(std::string_view trimmed) {
  return trimmed.substr(0, trimmed.find_first_of(" \t"));
}

// Only the outer blanks go, so a name of several words survives: "BEGIN A B" gives "A B", and
// "END" alone gives an empty text.
std::string_view AfterFirstWord(std::string_view trimmed) {
  return Trimmed(trimmed.substr(FirstWord(trimmed).size()));
}

// Fortran fills a field with asterisks when the number is too wide for it. An empty field does not
// count as such and goes on to the number parsing, which refuses it.
bool IsAsterisks(std::string_view field) {
  return !field.empty() && field.find_first_not_of('*') == std::string_view::npos;
}

// The three lines are taken by position and blank ones are not skipped, so an empty title line
// still counts as the title, and a blank line before ISOPLOTDATA stops the run.
void ReadHeader(Cursor& c, PlotFile& plot) {
  std::string_view first = Trimmed(c.Expect("the first line ISOPLOTDATA"));
  if (first != "ISOPLOTDATA")
    c.Stop("expected ISOPLOTDATA, the first line of a plot-description file; found " +
           Quoted(first));
  plot.title = std::string(UnquotedTitle(c.Expect("the title line")));
  std::string_view maxima = c.Expect("the axis maxima");
  std::vector<std::string_view> fields = FreeFields(maxima);
  if (fields.size() != 2)
    c.Stop("expected the two axis maxima, VOC and NOx; found " + Quoted(maxima));
  std::optional<double> voc = ParseReal(fields[0]);
  std::optional<double> nox = ParseReal(fields[1]);
  if (!voc || !nox) c.Stop("the axis maxima are not two numbers: " + Quoted(maxima));
  if (*voc <= 0.0 || *nox <= 0.0) c.Stop("the axis maxima must be above 0: " + Quoted(maxima));
  plot.vocaxis = *voc;
  plot.noxaxis = *nox;
}

// Leaves into untouched when the value is asterisks or not above 0, so the caller's option stays
// as it was; text that is no number stops instead. XMAX=0 gives a note, XMAX=abc a stop.
void ReadAxisMaximum(const Cursor& c, std::string_view key, std::string_view value,
                     std::optional<double>& into, PlotFile& plot) {
  std::string where = c.input.filename + ", line " + std::to_string(c.taken) + ": ";
  if (IsAsterisks(value)) {
    plot.notes.push_back(where + std::string(key) +
                         " did not fit its field; the axis maximum of the header is used");
    return;
  }
  std::optional<double> v = ParseReal(value);
  if (!v) c.Stop(std::string(key) + " needs a number; found " + Quoted(value));
  if (*v <= 0.0) {
    plot.notes.push_back(where + std::string(key) + "=" + std::string(value) +
                         " is no axis maximum; the axis maximum of the header is used");
    return;
  }
  into = *v;
}

void ReadTickCount(const Cursor& c, std::string_view key, std::string_view value,
                   std::optional<int>& into, PlotFile& plot) {
  std::string where = c.input.filename + ", line " + std::to_string(c.taken) + ": ";
  if (IsAsterisks(value)) {
    plot.notes.push_back(where + std::string(key) + " did not fit its field; default ticks");
    return;
  }
  int n = 0;
  auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value must be used up: "5.0" stops at the point and is refused, and a number too
  // large for int comes back as an error instead of being cut to the limit below.
  if (value.empty() || error != std::errc() || stop != value.data() + value.size())
    c.Stop(std::string(key) + " needs a whole number; found " + Quoted(value));
  if (n <= 0) {
    plot.notes.push_back(where + std::string(key) + "=" + std::string(value) +
                         " asks for no ticks; default ticks");
    return;
  }
  // Too many ticks are lowered, not refused: 25 becomes 20, with a note.
  if (n > maxtickcount) {
    plot.notes.push_back(where + std::string(key) + "=" + std::string(value) + " is more than " +
                         std::to_string(maxtickcount) + " ticks; " + std::to_string(maxtickcount) +
                         " are drawn");
    n = maxtickcount;
  }
  into = n;
}

void ReadOptions(Cursor& c, PlotFile& plot) {
  std::string_view opening = Trimmed(c.Expect("the OPTIONS line"));
  if (opening != "OPTIONS") c.Stop("expected OPTIONS; found " + Quoted(opening));
  for (;;) {
    if (c.AtEnd()) c.StopAtEnd("the file ends inside the options section (no END_OPTIONS)");
    std::string_view line = Trimmed(c.Take());
    if (line.empty()) continue;
    if (line == "END_OPTIONS") return;
    if (line == "SAVEPRNFILE") {
      plot.options.saveprnfile = true;
      continue;
    }
    std::size_t eq = line.find('=');
    std::string_view key = Trimmed(line.substr(0, eq));
    // The test for npos matters: npos + 1 wraps to 0, and substr would then return the whole line
    // as the value.
    std::string_view value = eq == std::string_view::npos ? "" : Trimmed(line.substr(eq + 1));
    if (eq == std::string_view::npos) {
      c.Stop("unknown line in the options section: " + Quoted(line));
    } else if (key == "XMAX") {
      ReadAxisMaximum(c, key, value, plot.options.xmax, plot);
    } else if (key == "YMAX") {
      ReadAxisMaximum(c, key, value, plot.options.ymax, plot);
    } else if (key == "XTIC") {
      ReadTickCount(c, key, value, plot.options.xtic, plot);
    } else if (key == "YTIC") {
      ReadTickCount(c, key, value, plot.options.ytic, plot);
    } else {
      c.Stop("unknown option in the options section: " + Quoted(line));
    }
  }
}

// A number of the file as a message quotes it: the shortest text that reads back as it.
std::string Shortest(double v) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminating null, hence the string built from the two pointers.
  std::array<char, 32> text{};
  auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
  return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

// Gets every non-blank line of a section that starts with no keyword, so a misspelt keyword is
// reported here as a bad point.
void ReadPoint(Cursor& c, std::string_view line, const PlotFrame& frame, SpeciesPlot& species,
               bool& lineopen) {
  std::vector<std::string_view> fields = FreeFields(line);
  if (fields.size() != 2) {
    std::string found = fields.size() == 1 ? "one" : std::to_string(fields.size());
    c.Stop("a point needs two numbers, VOC and NOx; found " + found + ": " + Quoted(line));
  }
  std::optional<double> voc = ParseReal(fields[0]);
  std::optional<double> nox = ParseReal(fields[1]);
  if (!voc) c.Stop("bad number " + Quoted(fields[0]) + " in " + Quoted(line));
  if (!nox) c.Stop("bad number " + Quoted(fields[1]) + " in " + Quoted(line));
  // Tested before the checks on open lines and reach, so the marker is never taken for a point,
  // and a repeated one does no harm.
  if (IsLineEndMarker(*voc, *nox)) {
    lineopen = false;
    return;
  }
  // lineopen is true only after ReadSpecies has added a line, so back() below has an element. This
  // test comes first to give the more exact message.
  if (species.lines.empty()) c.Stop("a point before the first ISOPLETH record: " + Quoted(line));
  if (!lineopen)
    c.Stop("a point after the end of a line (9.9 9.9) and before the next ISOPLETH record: " +
           Quoted(line));
  if (!WithinReach(frame, {*voc, *nox}))
    c.Stop("the point " + Quoted(line) + " lies too far outside the axes to be drawn (VOC to " +
           Shortest(frame.vocmax) + ", NOx to " + Shortest(frame.noxmax) + ")");
  species.lines.back().points.push_back({*voc, *nox});
}

// Entered with the BEGIN line already taken; returns once END is taken.
SpeciesPlot ReadSpecies(Cursor& c, std::string_view name, const PlotFrame& frame) {
  SpeciesPlot species;
  species.name = std::string(name);
  std::string_view units = Trimmed(c.Expect("the units line of species " + species.name));
  std::string_view unitsword = FirstWord(units);
  // A keyword here means the units line was left out; without this test an ISOPLETH record would
  // be swallowed as the units and its points would lose their line.
  if (unitsword == "ISOPLETH" || unitsword == "END" || unitsword == "BEGIN")
    c.Stop("expected the units line of species " + species.name + "; found " + Quoted(units));
  species.units = std::string(units);
  bool lineopen = false;
  for (;;) {
    if (c.AtEnd()) c.StopAtEnd("the file ends inside species " + species.name + " (no END line)");
    std::string_view line = Trimmed(c.Take());
    if (line.empty()) continue;
    std::string_view word = FirstWord(line);
    if (word == "ISOPLETH") {
      // A new record also ends the line before it, whether or not that one had its end marker.
      // c.taken is the number of this record's own line.
      species.lines.push_back({std::string(AfterFirstWord(line)), {}, c.taken});
      lineopen = true;
    } else if (word == "END") {
      std::string_view closes = AfterFirstWord(line);
      // A bare END closes the section; a name after it must equal the whole name given at BEGIN.
      if (!closes.empty() && closes != species.name)
        c.Stop("END of " + std::string(closes) + " closes species " + species.name);
      return species;
    } else if (word == "BEGIN" || word == "DONE") {
      c.Stop(std::string(word) + " inside species " + species.name + ", whose END is missing");
    } else {
      ReadPoint(c, line, frame, species, lineopen);
    }
  }
}

// The records after DONE: the averaging window, and nothing this program reads besides.
void ReadTrailer(Cursor& c, PlotFile& plot) {
  constexpr std::string_view key = "WINDOW";
  while (!c.AtEnd()) {
    std::string_view line = Trimmed(c.Take());
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trimmed(line.substr(0, eq)) != key) continue;
    // Line numbers start at 1, so 0 can stand for a window not yet given. A second WINDOW stops
    // the run even when it repeats the same value.
    if (plot.windowline != 0)
      c.Stop("WINDOW is given twice (first on line " + std::to_string(plot.windowline) + ")");
    const std::string_view value = Trimmed(line.substr(eq + 1));
    int hours = 0;
    auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), hours);
    if (value.empty() || error != std::errc() || stop != value.data() + value.size() || hours < 1 ||
        hours > maxwindowhours)
      c.Stop("WINDOW needs the averaging window, a whole number of hours from 1 to " +
             std::to_string(maxwindowhours) + "; found " + Quoted(value));
    plot.window = hours;
    plot.windowline = c.taken;
  }
}

}  // namespace

// 9.9 has no exact binary form, so both numbers are compared with a tolerance: 9.9004 passes,
// 9.902 does not. Both must match, so (9.9, 1.0) remains a point.
bool IsLineEndMarker(double voc, double nox) {
  constexpr double tolerance = 1e-3;
  return std::fabs(voc - 9.9) < tolerance && std::fabs(nox - 9.9) < tolerance;
}

PlotFile ReadPlotFile(const std::string& filename) {
  // The temporary input lives until the parse returns, and the texts kept in the plot are copied
  // into strings, so none refers back to it.
  return ParsePlotFile(ReadInputLines(filename));
}

PlotFile ParsePlotFile(const InputLines& input) {
  PlotFile plot;
  // Copied first, so the notes from reading the input precede those of the options.
  plot.notes = input.notes;
  Cursor c{input};
  ReadHeader(c, plot);
  ReadOptions(c, plot);
  for (;;) {
    if (c.AtEnd()) c.StopAtEnd("the file ends before DONE");
    std::string_view line = Trimmed(c.Take());
    if (line.empty()) continue;
    if (line == "DONE") {
      ReadTrailer(c, plot);
      return plot;
    }
    if (FirstWord(line) != "BEGIN")
      c.Stop("expected BEGIN of a species or DONE; found " + Quoted(line));
    std::string_view name = AfterFirstWord(line);
    if (name.empty()) c.Stop("BEGIN without a species name");
    // Tested before the section is read, so exactly maxspeciessections are accepted and the next
    // BEGIN stops.
    if (plot.species.size() == maxspeciessections)
      c.Stop("more than " + std::to_string(maxspeciessections) +
             " species sections; ganto writes one for each plot request (at most 50) and each "
             "species of its name in the grid (at most " +
             std::to_string(maxisospecies) + ")");
    // Sections are kept in file order and a name may recur. A file with DONE straight after its
    // options gives a plot without species.
    plot.species.push_back(ReadSpecies(c, name, FrameOf(plot)));
  }
}

}  // namespace isodraw
