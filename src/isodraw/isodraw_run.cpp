#include "isodraw/isodraw_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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
#include "isodraw/grid_file.h"
#include "isodraw/number_fields.h"
#include "isodraw/output_files.h"
#include "isodraw/plot_file.h"
#include "isodraw/regime_zones.h"
#include "isodraw/spread_cloud.h"
#include "isodraw/svg_text.h"

namespace isodraw {

namespace {

constexpr std::string_view usage =
    "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]] [--drav DRAVNAME]";
constexpr std::string_view help[] = {
    "Draws the plot-description file PLOTNAME.PRN (written by ganto) as one SVG diagram per",
    "species, PLOTNAME-SPECIES.svg; with the isopleth data file GRIDNAME.ISO (written by tavro)",
    "its axes end where the grid ends and the ozone diagram shows the ridge line and the",
    "equal-cut line between NOx-saturated, VOC-limited and NOx-limited air.",
    "",
    "  --drav DRAVNAME  draw the control estimate of DRAVNAME-drav.csv (written by",
    "                   tavro --csv) on the ozone diagram: the base point at the design ozone,",
    "                   its VOC/NOx ratio line, the future point and the requirement",
    "  -h, --help       show this help and end",
    "  --version        show the version and end",
    "",
    "Reference: docs/options-file.md; man isodraw",
};

// The species whose diagram carries the regimes and the control path: the regimes are
// ozone's, and the estimate's design value and target are ozone's.
constexpr std::string_view ozone = "O3";
constexpr std::string_view dravoption = "--drav";

struct CommandLine {
  std::vector<std::string> names;  // the plot file's, then optionally the grid's
  std::optional<std::string> drav;
};

// The names in order and --drav with its name anywhere among them; nothing when the line is
// not one isodraw reads.
std::optional<CommandLine> ReadCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == dravoption || (a.starts_with(dravoption) && a[dravoption.size()] == '=')) {
      if (cl.drav) return std::nullopt;
      if (a == dravoption) {
        if (++k == argc) return std::nullopt;
        cl.drav = argv[k];
      } else {
        cl.drav = std::string(a.substr(dravoption.size() + 1));
      }
      if (cl.drav->empty()) return std::nullopt;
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
  for (const std::string& note : notes) console.Line("isodraw: " + note);
  if (in.plot.species.empty()) {
    console.Line("isodraw: " + in.plotname + " holds no isopleths; nothing to draw");
  } else {
    DrawAll(in, console);
  }
}

}  // namespace

int IsodrawMain(int argc, const char* const* argv, TextOut& console) {
  if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
    console.Line(usage);
    for (std::string_view line : help) console.Line(line);
    return console.Flush() ? 0 : 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    console.Line(VersionLine("isodraw"));
    return console.Flush() ? 0 : 1;
  }
  const std::optional<CommandLine> cl = ReadCommandLine(argc, argv);
  if (!cl) {
    console.Line(usage);
    console.Flush();
    return 1;
  }
  // A normal end has no closing line: the pictures written are the last lines.
  const RunEnd end = RunUntilStop(
      [&] {
        try {
          Run(*cl, console);
        } catch (const std::bad_alloc&) {
          // Only files far larger than any the chain writes come here: the machine's limit, not
          // a fault of the program.
          throw ProgramStop("isodraw: not enough memory to draw " + ::BaseName(cl->names[0]) +
                            ".PRN and its files");
        }
      },
      "", "isodraw: internal error: ");
  if (!end.stop_text.empty()) console.Line(end.stop_text);
  return CheckConsole(console, "isodraw", end.status, 1);
}

}  // namespace isodraw
