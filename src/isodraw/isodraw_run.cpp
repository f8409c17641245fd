#include "isodraw/isodraw_run.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_names.h"
#include "common/program_info.h"
#include "common/program_stop.h"
#include "isodraw/axis_frame.h"
#include "isodraw/diagram_svg.h"
#include "isodraw/grid_file.h"
#include "isodraw/output_files.h"
#include "isodraw/plot_file.h"
#include "isodraw/ridge_line.h"

namespace isodraw {

namespace {

constexpr std::string_view usage = "usage: isodraw PLOTNAME[.PRN] [GRIDNAME[.ISO]]";
constexpr std::string_view help[] = {
    "Draws the plot-description file PLOTNAME.PRN (written by ganto) as one SVG diagram per",
    "species, PLOTNAME-SPECIES.svg; with the isopleth data file GRIDNAME.ISO (written by tavro)",
    "it also draws the ridge line between VOC-limited and NOx-limited air.",
    "",
    "  -h, --help show this help and end",
    "  --version  show the version and end",
    "",
    "Reference: docs/options-file.md; man isodraw",
};

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The ridge runs over the grid's levels, which another run's scales may put beyond any page of
// this plot's axes; the scales are the second record of the grid file.
void CheckRidgeReach(const RidgeLine& ridge, const PlotFrame& frame, const std::string& gridname) {
  for (const std::vector<DataPoint>& stretch : ridge.stretches) {
    for (DataPoint p : stretch) {
      if (!WithinReach(frame, p)) {
        throw ProgramStop("isodraw: " + gridname +
                          ", line 2: the grid's scales put its ridge line too far outside the "
                          "axes of the plot file to be drawn");
      }
    }
  }
}

void DrawAll(const std::string& plotbase, const PlotFile& plot, const std::optional<IsoGrid>& grid,
             const std::string& gridname, TextOut& console) {
  std::map<std::string, int> seen;
  for (const SpeciesPlot& species : plot.species) {
    std::optional<RidgeLine> ridge;
    std::string ridgenote;
    if (grid) {
      int s = FindGridSpecies(*grid, species.name);
      if (s == 0) {
        ridgenote = "; no ridge line: " + species.name + " is not in " + gridname;
      } else {
        ridge = FindRidgeLine(*grid, s);
        CheckRidgeReach(*ridge, FrameOf(plot), gridname);
        ridgenote = ridge->stretches.empty()
                        ? "; no ridge line: every column of the grid peaks at an edge"
                        : ", ridge line";
      }
    }
    std::string svg = DiagramSvg(plot, species, ridge ? &*ridge : nullptr);
    std::string name = SvgFileName(plotbase, species.name, ++seen[species.name]);
    WriteFileReplacing(name, svg);
    console.Line("Wrote " + name + " (" + species.name + ": " +
                 Count(species.lines.size(), "isopleth", "isopleths") + ridgenote + ")");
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
  if (argc < 2 || argc > 3) {
    console.Line(usage);
    console.Flush();
    return 1;
  }
  int status = 0;
  try {
    const std::string plotbase = ::BaseName(argv[1]);
    const std::string plotname = plotbase + ".PRN";
    PlotFile plot = ReadPlotFile(plotname);
    std::optional<IsoGrid> grid;
    std::string gridname;
    if (argc == 3) {
      gridname = ::BaseName(argv[2]) + ".ISO";
      grid = ReadGridFile(gridname);
    }
    for (const std::string& note : plot.notes) console.Line("isodraw: " + note);
    if (plot.species.empty()) {
      console.Line("isodraw: " + plotname + " holds no isopleths; nothing to draw");
    } else {
      DrawAll(plotbase, plot, grid, gridname, console);
    }
  } catch (const ProgramStop& stop) {
    console.Line(stop.StopText());
    status = stop.Status();
  } catch (const std::exception& fault) {
    console.Line(std::string("isodraw: internal error: ") + fault.what());
    status = 1;
  }
  if (!console.Flush() && status == 0) {
    // Nothing can be shown where the console goes; the status is what is left to tell.
    std::fprintf(stderr, "isodraw: standard output: %s\n", std::strerror(console.Error()));
    status = 1;
  }
  return status;
}

}  // namespace isodraw
