#include "isodraw/isodraw_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "common/program_info.h"
#include "common/program_stop.h"
#include "common/run_end.h"
#include "isodraw/axis_frame.h"
#include "isodraw/diagram_svg.h"
#include "isodraw/drav_file.h"
#include "isodraw/future_line.h"
#include "isodraw/grid_file.h"
#include "isodraw/number_fields.h"
#include "isodraw/output_files.h"
#include "isodraw/plot_file.h"
#include "isodraw/regime_zones.h"
#include "isodraw/series_run.h"
#include "isodraw/spread_cloud.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

constexpr std::string_view usage =
    "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]] [--drav DRAVNAME [--future FUTURENAME]]";
constexpr std::string_view seriesusage = "       isodraw --series SERIESNAME [SERIESNAME ...]";
constexpr std::string_view help[] = {
    "Draws the plot-description file PLOTNAME.PRN (written by ganto) as one SVG diagram per",
    "species, PLOTNAME-SPECIES.svg; with the isopleth data file GRIDNAME.ISO (written by tavro)",
    "its axes end where the grid ends and the ozone diagram shows the ridge line and the",
    "equal-cut line between NOx-saturated, VOC-limited and NOx-limited air.",
    "",
    "  --drav DRAVNAME  draw the control estimate of DRAVNAME-drav.csv (written by",
    "                   tavro --csv) on the ozone diagram: the base point at the design ozone,",
    "                   its VOC/NOx ratio line, the future point and the requirement",
    "  --future FUTURENAME  with --drav: draw from FUTURENAME.PRN (ganto's tracing of a grid",
    "                   simulated under the future year's conditions) the future year's O3",
    "                   isopleth at the estimate's target, through the future point",
    "  --series SERIESNAME ...  draw instead the day of SERIESNAME-series.csv (written by",
    "                   tavro --csv with a FILE request; a name ending in .csv is read as",
    "                   given), up to 6 of them, as one picture NAME[+NAME...]-series.svg:",
    "                   each species against local time, the running average, the peak",
    "                   and the night",
    "  -h, --help       show this help and end",
    "  --version        show the version and end",
    "",
    "Reference: docs/options-file.md; man isodraw",
};

// The species whose diagram carries the regimes and the control path: the regimes are
// ozone's, and the estimate's design value and target are ozone's.
constexpr std::string_view ozone = "O3";
constexpr std::string_view dravoption = "--drav";
constexpr std::string_view futureoption = "--future";
constexpr std::string_view seriesoption = "--series";

struct CommandLine {
  std::vector<std::string> names;  // the plot file's, then optionally the grid's
  std::optional<std::string> drav;
  std::optional<std::string> future;
};

// An option that takes a name, as "--option NAME" or "--option=NAME" at argv[k]: false when
// argv[k] is not this option; otherwise true with the name in value, or with value left empty
// when the option is given twice or without its name (then not a line isodraw reads).
bool NamedOption(std::string_view option, int argc, const char* const* argv, int& k,
                 std::optional<std::string>& value, bool& bad) {
  const std::string_view a = argv[k];
  if (a != option &&
      !(a.starts_with(option) && a.size() > option.size() && a[option.size()] == '='))
    return false;
  if (value) bad = true;
  if (a == option) {
    if (++k == argc) {
      bad = true;
      return true;
    }
    value = argv[k];
  } else {
    value = std::string(a.substr(option.size() + 1));
  }
  if (value->empty()) bad = true;
  return true;
}

// The names in order and --drav and --future with their names anywhere among them; nothing when
// the line is not one isodraw reads.
std::optional<CommandLine> ReadCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool bad = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (NamedOption(dravoption, argc, argv, k, cl.drav, bad) ||
        NamedOption(futureoption, argc, argv, k, cl.future, bad)) {
      if (bad) return std::nullopt;
    } else if (a.starts_with("-") && a.size() > 1) {
      return std::nullopt;
    } else {
      cl.names.emplace_back(a);
    }
  }
  if (cl.names.empty() || cl.names.size() > 2) return std::nullopt;
  return cl;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The regime lines run over the grid's levels, which another run's scales may put beyond any
// page of this plot's axes; the scales are the second record of the grid file.
void CheckRegimeReach(const RegimeLines& lines, const PlotFrame& frame,
                      const std::string& gridname) {
  for (const ZoneBoundary* boundary : {&lines.ridge, &lines.equalcut}) {
    for (const std::vector<DataPoint>& stretch : boundary->stretches) {
      for (DataPoint p : stretch) {
        if (!WithinReach(frame, p)) {
          throw ProgramStop("isodraw: " + gridname +
                            ", line 2: the grid's scales put its regime lines too far outside "
                            "the axes of the plot file to be drawn");
        }
      }
    }
  }
}

// The grid's scales end the axes only when the isopleths lie within them: a grid of another
// run would cut them off.
std::optional<DataPoint> GridScales(const PlotFile& plot, const IsoGrid& grid,
                                    const std::string& gridname, TextOut& console) {
  const DataPoint scales{AsWritten(grid.vocscale), AsWritten(grid.noxscale)};
  // The plot file's points carry single precision; the grid's scales four significant digits.
  constexpr double rounding = 1e-4;
  for (const SpeciesPlot& species : plot.species) {
    for (const IsoplethLine& line : species.lines) {
      for (DataPoint p : line.points) {
        if (p.voc > scales.voc * (1.0 + rounding) || p.nox > scales.nox * (1.0 + rounding)) {
          console.Line("isodraw: " + gridname + ": the isopleths of " + species.name +
                       " reach beyond the grid's scales (VOC " + ShortNumber(scales.voc) +
                       " ppmC, NOx " + ShortNumber(scales.nox) +
                       " ppm), so the grid is another run's; the axes are the plot file's");
          return std::nullopt;
        }
      }
    }
  }
  return scales;
}

struct Inputs {
  std::string plotbase;
  std::string plotname;
  PlotFile plot;
  std::optional<IsoGrid> grid;
  std::string gridname;
  std::optional<DravSummary> drav;
  std::string dravname;
  std::optional<FutureLine> future;
  std::optional<SpreadCloud> cloud;  // the spread file beside the DRAV file, when there is one
  std::string cloudname;
};

// A picture ready to be written, and what the console says of it.
struct Picture {
  std::string name;
  std::string svg;
  std::vector<std::string> lines;
};

void DrawAll(const Inputs& in, TextOut& console) {
  std::optional<DataPoint> gridscales;
  if (in.grid) gridscales = GridScales(in.plot, *in.grid, in.gridname, console);
  if (in.future && gridscales) CheckFutureReach(*in.future, *gridscales, in.gridname);
  std::map<std::string, int> seen;
  bool pathdrawn = false;
  // One budget for the label searches of all the diagrams: a file of many species is laid out
  // in the same bounded time as a file of one.
  std::size_t labelbudget = isodraw::labelbudget;
  // Every picture is made before the first is written: one that cannot be drawn leaves none.
  std::vector<Picture> pictures;
  for (const SpeciesPlot& species : in.plot.species) {
    const bool isozone = species.name == ozone;
    DiagramParts parts;
    parts.gridscales = gridscales;
    std::optional<PeakSurface> surface;
    std::optional<RegimeLines> regime;
    std::string notes;
    if (in.grid) {
      const int s = FindGridSpecies(*in.grid, ozone);
      if (!isozone) {
        notes = "; no regime lines: the regimes are ozone's";
      } else if (s == 0) {
        notes = "; no regime lines: O3 is not in " + in.gridname;
      } else {
        surface = FitPeakSurface(*in.grid, s);
        regime = FindRegimeLines(*surface);
        CheckRegimeReach(*regime, FrameOf(in.plot, gridscales), in.gridname);
        const bool ridge = !regime->ridge.stretches.empty();
        const bool equalcut = !regime->equalcut.stretches.empty();
        notes = ridge && equalcut ? ", ridge and equal-cut lines"
                : ridge           ? ", ridge line; no equal-cut line inside the grid"
                : equalcut        ? ", equal-cut line; no ridge line inside the grid"
                                  : "; no regime lines: the grid has one regime throughout";
        parts.regime = &*regime;
        parts.surface = &*surface;
      }
    }
    if (in.drav && isozone) {
      parts.drav = &*in.drav;
      parts.dravname = in.dravname;
      notes += ", control path";
      if (in.cloud) {
        parts.cloud = &*in.cloud;
        notes += ", spread of " + Count(in.cloud->members, "member", "members");
      }
      pathdrawn = true;
      if (in.future) {
        parts.future = &*in.future;
        notes += ", future year's target line";
      }
    }
    parts.labelbudget = labelbudget;
    const DiagramLayout layout = LayOutDiagram(in.plot, species, parts);
    const LabelWork& work = layout.scene.work;
    labelbudget -= std::min(labelbudget, work.spent);
    Picture picture;
    picture.name = SvgFileName(in.plotbase, species.name, ++seen[species.name]);
    picture.svg = DiagramSvg(layout, in.plot, species);
    if (layout.control)
      for (const std::string& note : layout.control->notes)
        picture.lines.push_back("isodraw: " + note);
    if (work.cut > 0)
      picture.lines.push_back("isodraw: " + in.plotname + ": " +
                              Count(work.cut, "label", "labels") + " of " + species.name +
                              " left out: the file has too many lines to place all their "
                              "labels in a second");
    picture.lines.push_back("Wrote " + picture.name + " (" + species.name + ": " +
                            Count(species.lines.size(), "isopleth", "isopleths") + notes + ")");
    pictures.push_back(std::move(picture));
  }
  for (const Picture& picture : pictures) {
    WriteFileReplacing(picture.name, picture.svg);
    for (const std::string& line : picture.lines) console.Line(line);
  }
  if (in.drav && !pathdrawn)
    console.Line("isodraw: " + in.dravname + " is not drawn: the control path goes on the " +
                 "ozone diagram, and " + in.plotname + " has no O3");
  if (in.future && !pathdrawn)
    console.Line("isodraw: " + in.future->filename + " is not drawn: the future year's target " +
                 "line goes on the ozone diagram, and " + in.plotname + " has no O3");
}

std::string Hours(double hours) {
  return ShortNumber(hours) + "-hour";
}

// The future year's line is drawn at the estimate's target: the files are read and matched
// before any picture is drawn.
FutureLine ReadFutureLine(const Inputs& in, const std::string& argument) {
  const std::string name = ::BaseName(argument) + ".PRN";
  if (!in.drav)
    throw ProgramStop("isodraw: --future " + argument +
                      " needs --drav: the future year's line is the O3 isopleth at the control "
                      "estimate's target");
  const PlotFile future = ReadPlotFile(name);
  // The future year's line is a peak of the same window as the base year's isopleths, or it
  // does not meet the future point.
  if (future.window != in.plot.window)
    throw ProgramStop("isodraw: " + name + " holds isopleths of " + Hours(future.window) +
                      " peaks, but " + in.plotname + " holds isopleths of " +
                      Hours(in.plot.window) +
                      " peaks: simulate the future year's grid under the same PRINT TAV");
  return FindFutureLine(future, name, in.plot, in.plotname, in.drav->target, in.dravname);
}

// The isopleths, the ridge and the control path compare peaks of one averaging window: a
// design value of one window on the lines of another lands between the wrong levels.
void CheckWindows(const Inputs& in) {
  // ganto writes no WINDOW record for 1-hour peaks, as before the window was recorded.
  const std::string unsaid =
      in.plot.windowline == 0 ? " (" + in.plotname + " has no WINDOW record after DONE)" : "";
  if (in.grid && in.grid->window != in.plot.window) {
    throw ProgramStop("isodraw: " + in.gridname + " holds " + Hours(in.grid->window) +
                      " peaks, but " + in.plotname + " holds isopleths of " +
                      Hours(in.plot.window) + " peaks" + unsaid +
                      ": give the grid the plot file was traced from, or trace this grid "
                      "again with ganto");
  }
  if (in.drav && in.drav->window != static_cast<double>(in.plot.window)) {
    const std::string files =
        in.grid ? in.plotname + " and " + in.gridname + " hold" : in.plotname + " holds";
    throw ProgramStop("isodraw: " + in.dravname + " holds a control estimate for the " +
                      Hours(in.drav->window) + " window, but " + files + " isopleths of " +
                      Hours(in.plot.window) + " peaks" + unsaid +
                      ": run the DRAV and the ISOP option under the same PRINT TAV");
  }
}

// Every file is read before the first picture is written, so that a broken one leaves none.
void Run(const CommandLine& cl, TextOut& console) {
  Inputs in;
  in.plotbase = ::BaseName(cl.names[0]);
  in.plotname = in.plotbase + ".PRN";
  in.plot = ReadPlotFile(in.plotname);
  std::vector<std::string> notes = in.plot.notes;
  if (cl.names.size() == 2) {
    in.gridname = ::BaseName(cl.names[1]) + ".ISO";
    const InputLines grid = ReadInputLines(in.gridname);
    notes.insert(notes.end(), grid.notes.begin(), grid.notes.end());
    in.grid = ParseGridFile(grid);
  }
  if (cl.drav) {
    in.dravname = DravFileName(*cl.drav);
    in.drav = ReadDravFile(in.dravname);
    in.cloudname = SpreadFileName(in.dravname);
    in.cloud = ReadSpreadCloud(in.cloudname);
    notes.insert(notes.end(), in.drav->notes.begin(), in.drav->notes.end());
  }
  if (cl.future) {
    in.future = ReadFutureLine(in, *cl.future);
    notes.insert(notes.end(), in.future->notes.begin(), in.future->notes.end());
  }
  for (const std::string& note : notes) console.Line("isodraw: " + note);
  CheckWindows(in);
  if (in.plot.species.empty()) {
    console.Line("isodraw: " + in.plotname + " holds no isopleths; nothing to draw");
  } else {
    DrawAll(in, console);
  }
}

// Both command lines, as a run that cannot read its own prints them.
void Usage(TextOut& console) {
  console.Line(usage);
  console.Line(seriesusage);
}

// A drawing run to its end: a stop is its message, and a file far larger than any the chain
// writes, which only the machine's memory refuses, stops naming what was being drawn.
int RunDrawing(TextOut& console, const std::string& drawing, const std::function<void()>& draw) {
  const RunEnd end = RunUntilStop(
      [&] {
        try {
          draw();
        } catch (const std::bad_alloc&) {
          throw ProgramStop("isodraw: not enough memory to draw " + drawing);
        }
      },
      "", "isodraw: internal error: ");
  if (!end.stop_text.empty()) console.Line(end.stop_text);
  return CheckConsole(console, "isodraw", end.status, 1);
}

// isodraw --series NAME [NAME ...]: a command line of its own, of names only.
int SeriesMain(int argc, const char* const* argv, TextOut& console) {
  std::vector<std::string> names;
  for (int k = 2; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a.starts_with("-") && a.size() > 1) break;
    names.emplace_back(a);
  }
  if (names.empty() || static_cast<int>(names.size()) != argc - 2) {
    Usage(console);
    console.Flush();
    return 1;
  }
  return RunDrawing(console, "the series of " + names.front(),
                    [&] { DrawSeriesFiles(names, console); });
}

}  // namespace

int IsodrawMain(int argc, const char* const* argv, TextOut& console) {
  if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
    Usage(console);
    for (std::string_view line : help) console.Line(line);
    return console.Flush() ? 0 : 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    console.Line(VersionLine("isodraw"));
    return console.Flush() ? 0 : 1;
  }
  if (argc >= 2 && std::string_view(argv[1]) == seriesoption)
    return SeriesMain(argc, argv, console);
  const std::optional<CommandLine> cl = ReadCommandLine(argc, argv);
  if (!cl) {
    Usage(console);
    console.Flush();
    return 1;
  }
  // A normal end has no closing line: the pictures written are the last lines.
  return RunDrawing(console, ::BaseName(cl->names[0]) + ".PRN and its files",
                    [&] { Run(*cl, console); });
}

}  // namespace isodraw
