#include "ganto/ganto_main.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/file_names.h"
#include "common/printable.h"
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
constexpr Format kDrawn("(\" \", A4, \\)");
constexpr Format kNone("(A, A4)");
constexpr Format kReadFailed("(A, A, A, I0, A)");
constexpr Format kWindow("(A, I3)");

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

// The plot-description file is written under a name of its own and takes the place of the old
// one only when it is complete, so a run that cannot finish leaves the plot of an earlier run
// as it was; its lock keeps a second run of the same name from writing it at the same time. A
// link to a file is followed, so that the link stays. A device in the place of the plot (a link
// to /dev/stdout, say) cannot be replaced and is written straight; a folder cannot be written.
void PlacePlot(GantoRun& run) {
  run.plotwritten = run.plotname;
  struct stat st {};
  if (stat(run.plotname.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) CannotOpen(run, run.plotname + ": " + std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return;
    struct stat link {};
    std::error_code error;
    if (lstat(run.plotname.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      const std::filesystem::path target = std::filesystem::canonical(run.plotname, error);
      if (!error) run.plotname = target.string();
    }
  }
  run.plotwritten = run.plotname + ".tmp";
}

bool PlotStraight(const GantoRun& run) {
  return run.plotwritten == run.plotname;
}

// The plot file of a run that did not finish: removed while the run still holds it, so that it
// cannot be the file of a run started since.
void DropPlot(GantoRun& run) {
  if (!run.plot.IsOpen()) return;
  if (!PlotStraight(run)) std::remove(run.plotwritten.c_str());
  run.plot.Close();
}

void CloseAll(GantoRun& run) {
  if (run.isofile != nullptr) std::fclose(run.isofile);
  run.isofile = nullptr;
  run.reader.sources.CloseAll();
  DropPlot(run);
  run.errmes.Close();
}

}  // namespace

void OpenFiles(GantoRun& run, std::string_view infoarg, std::string_view isoarg) {
  run.infobase = BaseName(infoarg);
  run.isobase = BaseName(isoarg);
  std::string infoname = run.infobase + ".INF";
  run.isoname = run.isobase + ".ISO";
  run.plotname = run.infobase + ".PRN";
  if (!run.reader.OpenOptionsFile(infoname)) CannotOpen(run, infoname);
  run.isofile = OpenForReading(run.isoname);
  // A device (/dev/zero) is no data file and could be read for ever: it is met as a file that
  // is not there.
  struct stat data {};
  if (run.isofile != nullptr &&
      (fstat(fileno(run.isofile), &data) != 0 || !S_ISREG(data.st_mode))) {
    std::fclose(run.isofile);
    run.isofile = nullptr;
  }
  if (run.isofile == nullptr) CannotOpen(run, run.isoname);
  PlacePlot(run);
  LockHolder holder;
  errno = 0;
  if (!run.plot.CreateLocked(run.plotwritten, holder)) {
    const int error = errno;
    if (holder.held) {
      const std::string process =
          holder.pid > 0 ? " (process " + std::to_string(holder.pid) + ")" : "";
      CannotOpen(run, run.plotwritten + ": another run of ganto" + process + " is writing " +
                          run.plotname + "; wait for it to end");
    }
    CannotOpen(run, run.plotwritten + ": " + std::strerror(error != 0 ? error : EIO));
  }
  errno = 0;
  if (!run.errmes.Create(kMessageFile)) {
    const int error = errno;
    DropPlot(run);
    CannotOpen(run, std::string(kMessageFile) + ": " + std::strerror(error != 0 ? error : EIO));
  }
  run.reader.console = &run.screen.out;
  run.reader.errmes = &run.errmes;
  // The plot file is not the reader's to close: after an error it is removed while still held.
  run.reader.plot = nullptr;
  run.reader.infoname = run.infobase;
  run.output.plot = &run.plot;
}

void ReadIsoData(IsoGrid& iso, std::FILE* f, const std::string& path, TextOut& console) {
  FixedText<recordcolumns> line;
  std::size_t extent = 0;
  const std::optional<IsoFailure> failure = ReadIsoFile(
      [&](std::string_view& record) {
        if (!ReadLine(f, line, extent)) return false;
        // As far as the record's text goes, so that a record cut inside a field is seen as cut.
        record = line.View().substr(0, std::min<std::size_t>(extent, recordcolumns));
        return true;
      },
      kDataRules, iso);
  if (!failure) return;
  const IsoFailure& bad = *failure;
  std::string why = ": a value cannot be read";
  if (bad.problem == IsoProblem::FileEnds) why = ": the file ends before it";
  if (bad.problem == IsoProblem::TooManySpecies) why = ": more than 10 species";
  if (bad.problem == IsoProblem::BadWindow) {
    why = ": the averaging window (columns " + std::to_string(bad.place.first) + "-" +
          std::to_string(bad.place.Last()) + ") is no whole number of hours from 1 to " +
          std::to_string(maxwindowhours);
  }
  if (bad.problem == IsoProblem::BadNumber || bad.problem == IsoProblem::Blank) {
    why += " (columns " + std::to_string(bad.place.first) + "-" + std::to_string(bad.place.Last());
    if (bad.recordend > 0) {
      why += ": the record ends at column " + std::to_string(bad.recordend) +
             (bad.problem == IsoProblem::BadNumber ? ", inside the field" : ", before the field");
    } else if (bad.problem == IsoProblem::Blank) {
      why += ": blank";
    } else {
      std::string_view text = line.Columns(bad.place.first, bad.place.Last());
      text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
      text = text.substr(0, text.find_last_not_of(' ') + 1);
      why += ": \"" + Printable(text) + "\" is no number";
    }
    why += ")";
  }
  Write(console, kReadFailed,
        {"Error in GANTO reading file: ", path, ", record ", bad.record, std::string_view(why)});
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
        run->isofile = nullptr;
        if (!(run->iso.count > 0.1f)) {
          Write(console, kText, {"Error: No plot species in the ISO file created by TAVRO"});
          throw ReturnCode(codenospecies);
        }
        WriteHeader(*run);
        ReadOptions(*run);
        DrawRequests(*run);
        Write(run->plot, kText, {"DONE"});
        // After DONE, where a reader of the plots stops: the plots of 1-hour peaks end as
        // they always have, and the window of any other follows them.
        if (run->iso.window != onehour) Write(run->plot, kWindow, {"WINDOW=", run->iso.window});
        run->errmes.Close();
        std::remove(kMessageFile);
        if (PlotStraight(*run)) {
          run->plot.Close();
        } else {
          run->plot.CloseAs(run->plotname);
        }
      },
      std::string(ReturnCode(codenormal).StopText()), " Internal error: ");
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
    ProgramStop stop = ReturnCode(codewrite);
    end.stop_text = std::string(stop.StopText());
    end.status = stop.Status();
  }
  Write(console, kText, {end.stop_text});
  return CheckConsole(console, "ganto", end.status, codewrite & 0xFF);
}
