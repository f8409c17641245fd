/*
 * Turns an options file and a grid of peaks into a plot-description file, with one GantoRun
 * holding the open files, the grid, the options and the output state. GantoMain opens the files,
 * reads the grid, writes the header, reads the options and traces the requests, each step using
 * what earlier ones left in the run. A failure is thrown as a stop that ends this sequence early.
 * The closing, the check for failed writes and the final status line then follow for complete and
 * stopped runs alike.
 */
#include "ganto/ganto_main.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <span>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/file_names.h"
#include "common/program_info.h"
#include "common/program_stop.h"
#include "common/run_end.h"
#include "reader/source_files.h"

namespace {

constexpr Format kText("(A)");
constexpr Format kNamed("(A, A)");
constexpr Format kEndRequest("(A, 1X, A)");
constexpr Format kAxes("(1P, 2E10.2)");
constexpr Format kTitle("(A72)");
// The closing backslash keeps the console line open, so the names of drawn species follow one
// another on it.
constexpr Format kDrawn("(\" \", A4, \\)");
constexpr Format kNone("(A, A4)");
constexpr Format kReadFailed("(A, A, A, I0, A)");

// The data file as its format has it: 27X before the peaks, and nothing asked of the values
// beyond being numbers; a file without species has its own stop once it is read.
constexpr ReadRules kDataRules{.levels = false};
constexpr int recordcolumns = PlaceOf(IsoItem::Peak, maxisospecies).Last();

constexpr const char* kMessageFile = "ErrMes.tmp";
constexpr const char* kHelp[] = {
    "usage: ganto OPTIONSFILE[.INF] ISOFILE[.ISO]",
    "Traces the isopleths asked for in OPTIONSFILE.INF over the grid of peaks in ISOFILE.ISO",
    "(written by an ISOP option of tavro) and writes them to the plot-description file",
    "OPTIONSFILE.PRN. The last line is \"Return code\" and four digits; see the reference.",
    "",
    "  -h, --help show this help and end",
    "  --version  show the version and end",
    "",
    "Reference: docs/options-file.md; man ganto",
};
constexpr float endofline = 9.9f;

// The tracer's points go to the plot output.
class ToPlot final : public IsoplethSink {
 public:
  explicit ToPlot(PlotOutput& out) : out_(out) {}
  void Point(float x, float y, int pen, float level) override { AddPoint(out_, x, y, pen, level); }

 private:
  PlotOutput& out_;
};

[[noreturn]] void CannotOpen(GantoRun& run, const std::string& name) {
  Write(run.screen.out, kNamed, {"Error in GANTO opening file: ", name});
  throw ReturnCode(codefile);
}

// Also runs after a stop at any stage, so the data file may not have been opened yet or may
// already be closed; the null pointer marks both cases.
void CloseAll(GantoRun& run) {
  if (run.isofile != nullptr) std::fclose(run.isofile);
  run.isofile = nullptr;
  run.reader.sources.CloseAll();
  run.plot.Close();
  run.errmes.Close();
}

}  // namespace

// Both inputs are opened before any output is created, so a missing input leaves an earlier plot
// file untouched. The pointers set at the end refer to members of run, which must therefore stay
// at the same address afterwards.
void OpenFiles(GantoRun& run, std::string_view infoarg, std::string_view isoarg) {
  run.infobase = BaseName(infoarg);
  run.isobase = BaseName(isoarg);
  std::string infoname = run.infobase + ".INF";
  run.isoname = run.isobase + ".ISO";
  std::string plotname = run.infobase + ".PRN";
  if (!run.reader.OpenOptionsFile(infoname)) CannotOpen(run, infoname);
  run.isofile = OpenForReading(run.isoname);
  if (run.isofile == nullptr) CannotOpen(run, run.isoname);
  // The message file first: a folder that takes no new file must not cost the user the plot
  // file of an earlier run, which creating the plot file would already have emptied.
  if (!run.errmes.Create(kMessageFile)) CannotOpen(run, kMessageFile);
  if (!run.plot.Create(plotname)) {
    // The message file is closed before its removal, since some platforms refuse to delete an open
    // file.
    run.errmes.Close();
    std::remove(kMessageFile);
    CannotOpen(run, plotname);
  }
  run.reader.console = &run.screen.out;
  run.reader.errmes = &run.errmes;
  run.reader.plot = &run.plot;
  run.reader.infoname = run.infobase;
  run.output.plot = &run.plot;
}

void ReadIsoData(IsoGrid& iso, std::FILE* f, const std::string& path, TextOut& console) {
  FixedText<recordcolumns> line;
  const std::optional<IsoFailure> failure = ReadIsoFile(
      [&](std::string_view& record) {
        if (!ReadLine(f, line)) return false;
        // The view points into line, which the next call overwrites, so a record is valid only
        // until the next one is requested.
        record = line.View();
        return true;
      },
      kDataRules, iso);
  if (!failure) return;
  const char* why = ": a value cannot be read";
  if (failure->problem == IsoProblem::FileEnds) why = ": the file ends before it";
  if (failure->problem == IsoProblem::TooManySpecies) why = ": more than 10 species";
  Write(console, kReadFailed,
        {"Error in GANTO reading file: ", path, ", record ", failure->record, why});
  throw ReturnCode(codefile);
}

// Goes one unit up in the first non-zero digit for scales below 1, and to the next whole number
// above that. 0.28 truncates to 0, becomes 2.8 with decade 10, and gives 3 / 10 = 0.3; 12.5 gives
// 13, and an exact 2 gives 3. A scale of 0 leaves the loop and stays 0.
float AxisMaximum(float scale) {
  float value = scale;
  float decade = 1.0f;
  for (int k = 0; k < 10; ++k) {
    std::int32_t v = TruncToInt(value);
    if (v != 0) return static_cast<float>(v + 1) / decade;
    value *= 10.0f;
    decade *= 10.0f;
  }
  return value;
}

void WriteHeader(GantoRun& run) {
  Write(run.plot, kText, {"ISOPLOTDATA"});
  Write(run.plot, kTitle, {run.iso.title});
  Write(run.plot, kAxes, {AxisMaximum(run.iso.vocscale), AxisMaximum(run.iso.noxscale)});
}

void DrawRequests(GantoRun& run) {
  const IsoGrid& iso = run.iso;
  PlotOutput& out = run.output;
  out.oneplot = run.options.oneplot;
  out.vocscale = iso.vocscale;
  out.noxscale = iso.noxscale;
  ToPlot sink(out);
  for (int k = 1; k <= run.options.nplots; ++k) {
    const PlotRequest& q = run.options.requests[k];
    for (int s = 1; s <= iso.nspec; ++s) {
      if (iso.names[s] != q.species) continue;
      BeginRequest(out, q.species, q.units, q.factor);
      Table<float, maxlevels> levels;
      // Requested levels are in the request's units while the grid is in ppm: with a factor of
      // 1000, a level of 80 is traced at 0.08.
      for (int l = 1; l <= q.nlevels; ++l) levels[l] = q.levels[l] / q.factor;
      DrawSpecies(run.contour, iso, s, std::span<const float>(levels.begin(), q.nlevels), sink);
      // When no level lies strictly between the grid's smallest and largest value, DrawSpecies
      // sends no point; a request left unopened gets a console message instead of an end mark.
      if (out.requestopen) {
        WriteList(run.plot, {endofline, endofline});
        Write(run.plot, kEndRequest, {"END      ", q.species});
        Write(run.screen.out, kDrawn, {q.species});
        run.screen.nameline = true;
      } else {
        EndNameLine(run.screen);
        Write(run.screen.out, kNone, {"No Isopleths within Concentration Range for ", q.species});
        Pause(run.screen, "Press Enter to continue...");
      }
    }
  }
}

int GantoMain(int argc, const char* const* argv, TextOut& console, std::FILE* keyboard) {
  if (argc == 2) {
    const std::string_view a = argv[1];
    if (a == "-h" || a == "--help") {
      for (const char* line : kHelp) console.Line(line);
      return console.Flush() ? 0 : 1;
    }
    if (a == "--version") {
      console.Line(VersionLine("ganto"));
      return console.Flush() ? 0 : 1;
    }
  }
  // Created outside the guarded steps, so that the files can still be closed and checked after a
  // stop.
  auto run = std::make_unique<GantoRun>(console, keyboard);
  RunEnd end = RunUntilStop(
      [&] {
        if (argc != 3) {
          Write(console, kText, {"Error in GANTO: Two input files must be given on CmdLine"});
          throw ProgramStop(" Error in GANTO", 1);
        }
        OpenFiles(*run, argv[1], argv[2]);
        ReadIsoData(run->iso, run->isofile, run->isoname, console);
        std::fclose(run->isofile);
        // Cleared so that CloseAll does not close the same file twice.
        run->isofile = nullptr;
        // A count of 0 stops here and a count of 1 passes, before the header is written.
        if (!(run->iso.count > 0.1f)) {
          Write(console, kText, {"Error: No plot species in the ISO file created by TAVRO"});
          throw ReturnCode(codenospecies);
        }
        WriteHeader(*run);
        ReadOptions(*run);
        DrawRequests(*run);
        // Reached only if no step threw a stop, so this line marks a complete plot file.
        Write(run->plot, kText, {"DONE"});
        run->errmes.Close();
        std::remove(kMessageFile);
        run->plot.Close();
      },
      std::string(ReturnCode(codenormal).StopText()), " Internal error: ");
  // Closing comes before the Failed tests because buffered text may be written, and fail, only at
  // that point.
  CloseAll(*run);
  EndNameLine(run->screen);
  // A file that could not be written ends any run with the code of its own, after the lines
  // that name it and the reason; the stop before it has shown its own lines already.
  bool failed = false;
  for (const TextOut* f : {&run->plot, &run->errmes}) {
    if (!f->Failed()) continue;
    Write(console, kText, {f->FailureText()});
    failed = true;
  }
  if (failed) {
    // This stop is used for its text and status and is not thrown, as the guarded sequence has
    // already ended.
    ProgramStop stop = ReturnCode(codewrite);
    end.stop_text = std::string(stop.StopText());
    end.status = stop.Status();
  }
  Write(console, kText, {end.stop_text});
  return CheckConsole(console, "ganto", end.status, codewrite & 0xFF);
}
