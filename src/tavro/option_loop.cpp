#include "tavro/option_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "common/csv_out.h"
#include "common/field_format.h"
#include "common/printable.h"
#include "common/program_info.h"
#include "common/program_stop.h"
#include "common/run_end.h"
#include "common/write_check.h"
#include "environment/boundary.h"
#include "environment/emission_codes.h"
#include "environment/emissions.h"
#include "environment/hourly_coverage.h"
#include "environment/input_summary.h"
#include "environment/meteorology.h"
#include "environment/solar.h"
#include "environment/time_profiles.h"
#include "isofile/iso_layout.h"  // the grid's size bounds the workers of -j
#include "mechanism/mechanism_option.h"
#include "photolysis/light_tables.h"
#include "photolysis/photolysis_rates.h"
#include "planning/drav_option.h"
#include "planning/isopleth_grid.h"
#include "planning/isopleth_option.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "simulation/calc_option.h"
#include "simulation/compiled_kernels.h"
#include "simulation/series_csv.h"
#include "simulation/simulation_driver.h"
#include "tavro/file_names.h"
#include "tavro/scenario_options.h"

namespace {

constexpr Format kStamp(R"(I2.2, "/", I2.2, "/", I2.2, " ", I2.2, ":", I2.2, ":", I2.2)");
constexpr Format kNameLine("(A, A)");
constexpr Format kCommandFileIs("(A, A10)");
constexpr Format kBannerLine("(20X, A)");
constexpr Format kMechFile("(A, A30)");
constexpr Format kUnrecognized(
    R"(/, " The options instruction ", A4, " cannot be processed." / " Check printout for information." / " Also look for typos", " in preceeding option and missing < or ;")");

constexpr const char* kBanner[] = {
    "***************************************", "*                                     *",
    "*   KESTO Program - Research Version  *", "*                                     *",
    "*              T A V R O              *", "*                                     *",
    "*             Release 1.1             *", "*                                     *",
    "*               OLB/FNE               *", "*             July, 1990              *",
    "*                                     *", "***************************************",
};

void WriteBanner(TextOut& report) {
  report.Line(" ");
  for (const char* line : kBanner) Write(report, kBannerLine, {line});
  for (int i = 0; i < 6; ++i) report.EndLine();
}

// The separator after the start stamp and before the end stamp: a blank line and two empty.
void WriteSeparator(TextOut& report) {
  report.Line(" ");
  report.EndLine();
  report.EndLine();
}

// The calculation's word is where it was asked for; what it needs comes before it.
void CheckPrerequisites(const Reader& r, const RunControl& c, const char* calc,
                        bool need_emissions) {
  const std::string prefix = std::string(" Cannot run ") + calc;
  const std::string needs = std::string(calc) + " needs ";
  if (!c.havemech) {
    StopAt(prefix + " without a MECHanism", r.wordmark, needs + "a MECH option before it");
  }
  if (!c.havezeni) {
    StopAt(prefix + " without ZENIth data", r.wordmark,
           needs + "a ZENI option before it, after the MECH option it belongs to");
  }
  if (!c.havereac) {
    StopAt(prefix + " without REAC data", r.wordmark,
           needs + "the REAC fractions of a BOUN option before it");
  }
  if (need_emissions && !c.haveemis) {
    StopAt(prefix + " without Emissions data", r.wordmark,
           needs + "an EMIS or MASS option before it");
  }
}

void SetEcho(TavroRun& run, bool on) {
  run.reader.echoon = on;
  run.report.Line(" ");
  run.report.Line(on ? "     =====Echo Print of Input Commands====="
                     : "     =======Echo of Input Turned Off=======");
  run.report.EndLine();
}

void DoMech(TavroRun& run) {
  RunControl& c = run.control;
  // Noted before ReadMechOption moves the reader on, so that it names the source in which the
  // option word stood. CALC and DRAV show it in their headings.
  c.mechfile = run.reader.InIncludeFile() ? run.reader.incname : FixedText<30>("main input file");
  ReadMechOption(run.reader, run.mech, run.repspec, c);
  ForgetLightTables(run.phot);
  // The light tables belong to the photolysis reactions of the mechanism they were read for; a
  // new mechanism has none until a ZENI option gives them, and a calculation without them
  // would run in the dark without a word.
  c.havezeni = false;
}

void DoEmissions(TavroRun& run, OptionWord word) {
  RunControl& c = run.control;
  const Reader& r = run.reader;
  if (word == OptionWord::Mole) {
    StopAt("ERROR - MOLE option no longer supported; use MASS", r.wordmark,
           "MOLE is no option any more: give the emitted masses with MASS");
  }
  c.emismode = word == OptionWord::Mass ? EmisMode::Mass : EmisMode::Emis;
  if (c.emisread) {
    StopAt("ERROR - Only one EMIS or MASS per CALC, DRAV or ISOP", r.wordmark,
           "a second EMIS or MASS since the last calculation: the first would never be used");
  }
  ReadEmis(run.reader, run.emis, run.met.mixinit, c);
  c.emisread = true;
}

// Only once the whole option has been read: a CALC that stops on its own text leaves no CSV.
void StartSeriesCsv(TavroRun& run) {
  CsvTables& csv = run.control.csv;
  CreateOrStop(run.series_csv, CsvFileName(run.control.basename, "series", ++csv.series));
  WriteSeriesHeader(run.series_csv, run.mech, run.calc, run.repspec, run.averages.settings);
  CheckWritten(run.series_csv);
  run.seriescsv = &run.series_csv;
}

void DoCalc(TavroRun& run) {
  RunControl& c = run.control;
  c.waterwarn = true;
  CheckPrerequisites(run.reader, c, "CALC", false);
  c.calcmark = 1;
  c.runkind = RunKind::Calc;
  PrepareCalculation(run);
  CalcSettings& calc = run.calc;
  CalcContext context{run.reader,  run.mech,     run.repspec, run.averages.settings, run.emis,
                      run.control, run.scenario, run.print,   run.printname};
  ReadCalc(context, calc);
  if (calc.fileon && c.csv.on) StartSeriesCsv(run);
  PrintCalcHeading(run.report, calc, c.mechfile);
  const SummaryInputs summary{run.scenario, run.met,  run.profiles, run.solar,
                              run.mech,     run.boun, run.control,  calc.mismatch};
  PrintInputs(run.report, run.reader, summary, run.emis);
  PrepareEmissions(run.report, run.reader, run.mech, run.control.emismode, run.met.pressure,
                   run.emis);
  PrintEmissionInputs(run.report, run.reader, summary, run.emis);
  if (calc.vocgiven && calc.noxgiven) {
    RunSim(run, calc.voc0, calc.nox0, calc.co0, PrintCode::Isopleth);
    calc.resultsheld = true;
  }
  if (run.seriescsv != nullptr) {
    run.seriescsv = nullptr;
    CloseWritten(run.series_csv);
  }
  if (calc.vocgiven && calc.noxgiven) {
    PrintMaxAverages(run.report, run.console, run.repspec, run.averages, run.scenario.startclock,
                     run.solar.sunset);
  } else {
    PrintNoSimulation(run.report, run.console, calc, run.repspec, run.averages,
                      run.scenario.startclock);
  }
  c.emisread = false;
  c.calcmark = 0;
  calc.fileon = false;
}

void DoDrav(TavroRun& run) {
  RunControl& c = run.control;
  c.waterwarn = true;
  c.headcode = HeadCode::Drav;
  CheckPrerequisites(run.reader, c, "DRAV", true);
  PrepareCalculation(run);
  run.report.EndLine();
  run.report.Line("DRAV Calculations Performed");
  run.report.EndLine();
  run.report.EndLine();
  Write(run.report, kMechFile, {"The CHEMICAL MECHANISM file is:  ", c.mechfile});
  const SummaryInputs summary{run.scenario, run.met,  run.profiles, run.solar,
                              run.mech,     run.boun, run.control,  {}};
  PrintInputs(run.report, run.reader, summary, run.emis);
  PrepareEmissions(run.report, run.reader, run.mech, run.control.emismode, run.met.pressure,
                   run.emis);
  PrintEmissionInputs(run.report, run.reader, summary, run.emis);
  RunDrav(run, run.planning.drav, run.workers);
  // Its last printed simulation is the last one the running averages hold.
  run.calc.resultsheld = true;
  c.emisread = false;
}

void DoIsop(TavroRun& run) {
  RunControl& c = run.control;
  c.waterwarn = true;
  c.headcode = HeadCode::Isop;
  CheckPrerequisites(run.reader, c, "ISOP", false);
  PrepareCalculation(run);
  RunIsop(run, run.planning.isop, run.iso_file, c.basename, run.workers);
  // Which grid point the running averages hold afterwards depends on the threads: none is
  // shown as the last result.
  run.calc.resultsheld = false;
  c.emisread = false;
}

// The print file stays only when a calculation wrote to it, whichever way the run ends. One
// that never opened is not this run's to delete.
void ClosePrintFile(TavroRun& run) {
  // Makes a second call harmless: DoEnd closes the file on a normal end, and TavroMain calls this
  // again whichever way the run ended.
  if (!run.print.IsOpen()) return;
  run.print.Close();
  if (!run.control.prnused) std::remove(run.printname.c_str());
}

// Before a calculation: the hourly lists that end before the day it simulates.
void WarnOfShortLists(TavroRun& run) {
  const HourlyLists lists{run.met, run.emis, run.control.haveemis, run.control.emismode,
                          run.mech.ih2o != 0};
  WarnOfShortHourlyLists(lists, run.scenario.tend, run.console, run.report);
}

// The line after the fixed text of an unknown option word: the word, where it was read and the
// words there are.
std::string UnknownOptionLine(const Reader& r, const FixedText<4>& word) {
  // The place may be empty; the colon is then left out with it, and the line starts directly with
  // " Err: unknown option word".
  const std::string place = PlaceText(r.wordmark);
  return " Err: " + (place.empty() ? std::string() : place + ": ") + "unknown option word \"" +
         Printable(word.Trimmed()) + "\"; the option words are " + AcceptedNames(kOptionWords);
}

// The normal end is reported only when the files are on disk.
void DoEnd(TavroRun& run) {
  RunControl& c = run.control;
  // OptionLoop tests this after the option returns, so the rest of DoEnd still runs.
  c.more = false;
  c.stamp = MakeStamp(run.clock());
  WriteList(run.console, {" End time = ", c.stamp});
  WriteSeparator(run.report);
  WriteList(run.report, {" End time = ", c.stamp});
  // Closed before Failed is asked, so that an error met while closing also prevents the normal
  // end.
  ClosePrintFile(run);
  if (run.print.Failed()) throw ProgramStop(WriteStopText(run.print));
  CheckWritten(run.report);
}

// Why the report cannot be made: another run of the name holds it, or the system's reason.
std::string ReportRefusal(const std::string& name, const LockHolder& holder, int error) {
  if (!holder.held) {
    return " Error creating file " + name + ": " + std::strerror(error != 0 ? error : EIO);
  }
  const std::string process = holder.pid > 0 ? " (process " + std::to_string(holder.pid) + ")" : "";
  return " " + name + " is the report of a run still going on" + process +
         ": wait for it to end, or give this run another name";
}

}  // namespace

// The month in tm counts from 0 and the year from 1900, hence the 1 added and the remainder by
// 100: tm_mon 6 and tm_year 126 give 07 and 26. With day 4 and the time 9:05:03 the stamp reads
// 07/04/26 09:05:03.
FixedText<40> MakeStamp(const std::tm& now) {
  std::string text = FormatText(kStamp, {now.tm_mon + 1, now.tm_mday, now.tm_year % 100,
                                         now.tm_hour, now.tm_min, now.tm_sec});
  // A line end left in the stamp would break the start and end lines it is printed in.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return FixedText<40>(text);
}

void StartRun(TavroRun& run, std::string_view cmdarg) {
  RunControl& c = run.control;
  c.cmdarg = std::string(cmdarg);
  c.basename = BaseName(cmdarg);
  std::string cmdfile = CommandFileName(cmdarg);
  std::string why;
  if (!run.reader.OpenCommandFile(cmdfile, &why)) {
    std::string shown = cmdfile;
    if (shown.size() < linelength) shown.resize(linelength, ' ');
    Write(run.console, kNameLine, {" Error opening file,", std::string_view(shown)});
    StopAt(" Error opening input file", {},
           "the command file " + Quoted(cmdfile) + " cannot be opened (" + why + ")");
  }
  std::string reportname = c.basename + ".OUT";
  run.printname = c.basename + ".PRN";
  // The print file is made by the first FILE request that is read to its end. The report is
  // the run's lock on its name: taken before any file of the name is made or replaced, so a
  // second run of the name touches none of the first one's files.
  LockHolder holder;
  errno = 0;
  if (!run.report.CreateLocked(reportname, holder)) {
    const int error = errno;
    Write(run.console, kNameLine, {" Error creating output file: ", std::string_view(reportname)});
    throw ProgramStop(" Error in input-can't create output files.\n" +
                      ReportRefusal(reportname, holder, error));
  }
  c.stamp = MakeStamp(run.clock());
  std::string shown = c.basename;
  if (shown.size() < 10) shown.resize(10, ' ');
  Write(run.console, kCommandFileIs, {" Command File is :", std::string_view(shown)});
  WriteList(run.console, {" Start time = ", c.stamp});
  WriteBanner(run.report);
  WriteList(run.report, {" Start time = ", c.stamp});
  WriteSeparator(run.report);
  GetLine(run.reader);
}

// Whatever follows an option is taken as the next option word, so each handler has to consume all
// of its own text. The loop ends when DoEnd clears more, or through a thrown stop.
void OptionLoop(TavroRun& run) {
  while (run.control.more) {
    GetChar(run.reader);
    GetWord(run.reader);
    run.control.option = run.reader.curword;
    DispatchOption(run);
  }
}

void DispatchOption(TavroRun& run) {
  RunControl& c = run.control;
  Reader& r = run.reader;
  const FixedText<4>& w = c.option;
  const auto* found = FindKeyword(kOptionWords, w);
  if (found == nullptr) {
    Write(run.report, kUnrecognized, {w});
    throw ProgramStop(" Bad exit - unrecgonized option.\n" + UnknownOptionLine(r, w));
  }
  switch (found->id) {
    case OptionWord::Echo:
      SetEcho(run, true);
      break;
    case OptionWord::Off:
      SetEcho(run, false);
      break;
    case OptionWord::Mlist:
      c.listmech = true;
      break;
    case OptionWord::Nomlist:
      c.listmech = false;
      break;
    case OptionWord::Accu:
      ReadAccu(r, run.scenario);
      break;
    case OptionWord::Title:
      ReadTitle(r, run.scenario);
      break;
    case OptionWord::Time:
      ReadTime(r, run.scenario);
      c.solarstale = true;
      c.dilustale = true;
      break;
    case OptionWord::Place:
      run.placemark = r.wordmark;
      ReadPlace(r, run.scenario, run.tzmark);
      c.haveplace = true;
      c.solarstale = true;
      c.dilustale = true;
      break;
    case OptionWord::Met:
      if (!c.haveplace) {
        Write(run.report, kNameLine,
              {" *** WARNING ***   ", " MET calculations performed for default PLACE data."});
      }
      ReadMet(r, run.met, run.scenario, run.profiles.curvezero, c);
      break;
    case OptionWord::Mech:
      DoMech(run);
      break;
    case OptionWord::Zeni:
      if (!c.havemech) {
        StopAt(" ERROR:  ZENI option must follow MECH", r.wordmark,
               "ZENI gives the light tables of a mechanism: a MECH option comes before it");
      }
      ReadZeni(r, run.mech, run.phot, c);
      break;
    case OptionWord::Boun:
      if (!c.havemech) {
        StopAt(" ERROR: BOUN must follow MECH in input", r.wordmark,
               "BOUN names species of a mechanism: a MECH option comes before it");
      }
      ReadBoun(r, run.boun, run.mech, c);
      break;
    case OptionWord::Emis:
    case OptionWord::Mole:
    case OptionWord::Mass:
      DoEmissions(run, found->id);
      break;
    case OptionWord::Calc:
      WarnOfShortLists(run);
      DoCalc(run);
      break;
    case OptionWord::Drav:
      WarnOfShortLists(run);
      DoDrav(run);
      break;
    case OptionWord::Isop:
      WarnOfShortLists(run);
      DoIsop(run);
      break;
    case OptionWord::End:
      DoEnd(run);
      break;
  }
}

void PrepareCalculation(TavroRun& run) {
  RunControl& c = run.control;
  if (!c.solarstale && !c.dilustale) return;
  const Scenario& s = run.scenario;
  if (c.solarstale) {
    BuildSolarTable(s, run.solar);
    BuildPhotTables(run.phot, run.mech, run.solar);
    c.solarstale = false;
  }
  if (c.dilustale) {
    float firstlight = FirstLight([&](float ct) { return SolarPos(s, poselevation, ct); });
    BuildDilution(run.met, run.profiles, s, firstlight, SolarPos(s, posdeclination, 1200.0f));
    c.dilustale = false;
  }
  FindSunTimes(s, run.solar, run.console, run.placemark);
}

namespace {

constexpr const char* kUsage = "usage: tavro [-j N] [--csv] COMMANDFILE[.INP]";
constexpr const char* kHelp[] = {
    "Simulates the photochemistry of a city's design day from a command file (CALC), estimates",
    "the VOC control that brings peak ozone to the target (DRAV), or fills an isopleth grid",
    "(ISOP). Writes COMMANDFILE.OUT (report), .PRN (time series) and .ISO (isopleth grid).",
    "",
    "  -j N       run the grid points of an ISOP option, and the estimates of a DRAV",
    "             sensitivity table or spread, on N threads (default: one per processor)",
    "  --csv      also write the time series, isopleth grids and control estimates as CSV",
    "             files for spreadsheets: COMMANDFILE-series.csv, -grid.csv, -drav.csv",
    "             (and -sensitivity.csv, -spread.csv)",
    "  -h, --help show this help and end",
    "  --version  show the version and end",
    "",
    "Reference: docs/command-file.md and docs/value-ranges.md; man tavro",
};

// The command line: options first, then the command-file name (further arguments ignored).
struct CommandLine {
  bool help = false;
  bool version = false;
  std::int32_t workers = 0;  // 0: one per available processor
  bool csv = false;
  bool generalkernels = false;
  // A view into the argument strings, valid only as long as they are.
  std::string_view cmdarg;
  bool have_cmdarg = false;
  std::string error;  // a malformed option
};

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  for (int k = 1; k < argc && !cl.have_cmdarg; ++k) {
    const std::string_view a = argv[k];
    if (a == "-h" || a == "--help") {
      cl.help = true;
      return cl;
    }
    if (a == "--version") {
      cl.version = true;
      return cl;
    }
    if (a == "--csv") {
      cl.csv = true;
      continue;
    }
    // Not in the help: for developers, who compare the compiled kernels with the general code.
    if (a == "--general-kernels") {
      cl.generalkernels = true;
      continue;
    }
    if (a.starts_with("-j")) {
      std::string_view count = a.substr(2);
      if (count.empty() && k + 1 < argc) count = argv[++k];
      std::int32_t n = 0;
      bool digits = !count.empty() && count.size() <= 4;
      for (char ch : count) {
        if (ch < '0' || ch > '9') digits = false;
      }
      if (digits) {
        for (char ch : count) n = n * 10 + (ch - '0');
      }
      if (!digits || n < 1) {
        cl.error = " -j needs a whole number of threads, 1 or more";
        return cl;
      }
      cl.workers = n;
      continue;
    }
    cl.cmdarg = a;
    cl.have_cmdarg = true;
  }
  return cl;
}

}  // namespace

int TavroMain(int argc, const char* const* argv, TextOut& console, ClockSource clock) {
  const CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.help) {
    console.Line(kUsage);
    for (const char* line : kHelp) console.Line(line);
    return console.Flush() ? 0 : 1;
  }
  if (cl.version) {
    console.Line(VersionLine("tavro"));
    console.Line("compiled kernels: " + CompiledMechanismNames());
    return console.Flush() ? 0 : 1;
  }
  // The run's tables are large: they live on the heap, allocated once before anything runs.
  auto run = std::make_unique<TavroRun>(console, clock);
  run->workers = cl.workers > 0 ? std::min(cl.workers, gridpoints) : DefaultWorkers();
  run->control.csv.on = cl.csv;
  run->control.generalkernels = cl.generalkernels;
  RunEnd end = RunUntilStop(
      [&] {
        if (!cl.error.empty()) {
          console.Line(cl.error);
          console.Line(kUsage);
          throw ProgramStop("Stop - Program terminated.");
        }
        if (!cl.have_cmdarg) {
          console.Line(kUsage);
          throw ProgramStop("Stop - Program terminated.");
        }
        StartRun(*run, cl.cmdarg);
        OptionLoop(*run);
      },
      "-NORMAL TAVRO exit", " Internal error: ");
  ClosePrintFile(*run);
  run->iso_file.Close();
  run->report.Close();  // the last: it holds the run's lock on its name
  run->reader.CloseSources();
  // A file that could not be written makes any run an error stop. Its line follows the stop
  // text (the stop that was this very failure is not repeated), so the last line tells why;
  // the report may be the file that failed, so the console is the only place that can.
  const TextOut* files[] = {&run->report, &run->print, &run->iso_file};
  bool failed = false;
  for (const TextOut* f : files) failed = failed || f->Failed();
  if (failed && end.status == 0) {
    end.stop_text.clear();
    end.status = 1;
  }
  // A stop without text (the rate-expression errors) ends after its diagnostic lines.
  if (!end.stop_text.empty()) console.Line(end.stop_text);
  for (const TextOut* f : files) {
    if (f->Failed() && WriteStopText(*f) != end.stop_text) console.Line(WriteStopText(*f));
  }
  return CheckConsole(console, "tavro", end.status, 1);
}
