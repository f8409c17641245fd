#pragma once
// The CALC option: one simulation for given VOC, NOx and CO levels. Its settings (the print
// switches and times, the NAME, dump and FILE lists) outlive the option, so that a later CALC
// without them prints as the one before; the levels persist too, the given and mismatch flags
// belong to one option.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chemistry/printouts.h"
#include "common/fixed_text.h"
#include "common/run_control.h"
#include "common/scenario.h"
#include "common/table.h"
#include "common/text_out.h"
#include "environment/emissions.h"
#include "environment/input_summary.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"
#include "simulation/running_averages.h"

// maxprintspecies (NAME) and maxdumpspecies (CDUMP with RDUMP) come with the printouts.
constexpr int maxfilespecies = 20;  // FILE

enum class CalcCommand : std::uint8_t { Voc, Nox, Co, Print, File };
enum class PrintControl : std::uint8_t {
  Con,
  NoCon,
  Net,
  NoNet,
  Hv,
  NoHv,
  Rrat,
  NoRrat,
  Full,
  Brief,
};
enum class PrintItem : std::uint8_t { Tin, Tst, Tav, Name, Cdump, Rdump, NoDump, Avg };

// The sub-commands of CALC, in the order they are tested.
inline constexpr std::array kCalcCommands{
    Exactly("VOC", CalcCommand::Voc),         Exactly("NOX", CalcCommand::Nox),
    Exactly("NOx", CalcCommand::Nox),         Exactly("CO", CalcCommand::Co),
    StartingWith("PRIN", CalcCommand::Print), Exactly("FILE", CalcCommand::File),
};

// The control words in the brackets of PRINT[...]; the first that matches wins.
inline constexpr std::array kPrintControls{
    StartingWith("CON", PrintControl::Con),  StartingWith("NOC", PrintControl::NoCon),
    Exactly("NET", PrintControl::Net),       StartingWith("NON", PrintControl::NoNet),
    StartingWith("HV", PrintControl::Hv),    Exactly("NOHV", PrintControl::NoHv),
    Exactly("RRAT", PrintControl::Rrat),     StartingWith("NOR", PrintControl::NoRrat),
    StartingWith("FUL", PrintControl::Full), StartingWith("BRI", PrintControl::Brief),
};

// The items after PRINT=.
inline constexpr std::array kPrintItems{
    StartingWith("TIN", PrintItem::Tin),    StartingWith("TST", PrintItem::Tst),
    StartingWith("TAV", PrintItem::Tav),    StartingWith("NAM", PrintItem::Name),
    Exactly("CDUM", PrintItem::Cdump),      Exactly("RDUM", PrintItem::Rdump),
    StartingWith("NOD", PrintItem::NoDump), StartingWith("AVG", PrintItem::Avg),
    StartingWith("AVE", PrintItem::Avg),
};

// What the option hands to the simulation: the print times, and the interval of the FILE
// records, which are written fifteen times as often as the printouts.
struct CalcSchedule {
  float nextprint = 60.0f;  // minutes after the start
  float printint = 60.0f;
  float fileint = 4.0f;
  float nextfile = 0.0f;
};

struct CalcSettings {
  // Levels handed to the simulation (ppmC, ppm, ppm); kept from the previous CALC.
  float voc0 = 0.0f;
  float nox0 = 0.0f;
  float co0 = 0.0f;
  // For one option only.
  bool vocgiven = false;
  bool noxgiven = false;
  bool tavgiven = false;  // PRINT TAV
  CalcMismatch mismatch;  // vocmismatch, noxmismatch, comismatch
  // The running averages hold the results of the last simulation, made with the window and
  // the report species in force: set by the caller after a simulation, cleared by a PRINT TAV
  // that changes the window and by PRINT AVG.
  bool resultsheld = false;

  float calctin = 60.0f;  // first print time, minutes after the start
  float calctst = 60.0f;  // print interval, minutes
  PrintSwitches switches;
  NameList names;
  DumpLists dumps;

  // FILE output; fileon is cleared by the main program after every CALC, the list stays.
  bool fileon = false;
  std::int32_t nfilespec = 0;
  Table<SpeciesName, maxfilespecies> filename;
  Table<std::int16_t, maxfilespecies> fileindex;

  CalcSchedule schedule;
};

// What the option reads and writes besides its own settings.
struct CalcContext {
  Reader& r;  // its console receives the messages
  const Mechanism& mech;
  ReportSpecies& rep;               // AVG
  AverageSettings& window;          // TAV
  Emissions& emis;                  // the levels of the VOC, NOx and CO groups
  RunControl& control;              // emismode; prnused set by FILE
  Scenario& scenario;               // the title, which AVG may replace
  TextOut& print;                   // the print file: the FILE heading
  std::string_view printname = {};  // where the first FILE request makes the print file
};

// Reads the option from the delimiter after the word CALC to the closing "<" (the reader is
// left on it) and hands the print schedule over in calc.schedule. Every syntax error, list
// overflow and unknown species stops the run with its message.
void ReadCalc(CalcContext& c, CalcSettings& calc);

// The heading of the calculation in the report: the levels and the mechanism file.
void PrintCalcHeading(TextOut& report, const CalcSettings& calc, const FixedText<30>& mechfile);

// The peak running average of every report species with the clock time its window is centred
// on, or the last average when the peak was not passed; each line to the console, then to the
// report. Given the sunset (HHMM) of the simulation, a peak whose window ends more than an hour
// after it is followed by a note that names the window and the sunset.
void PrintMaxAverages(TextOut& report, TextOut& console, const ReportSpecies& rep,
                      const RunningAverages& avg, std::int32_t startclock,
                      std::optional<float> sunset = std::nullopt);

// In place of the results of a CALC that ran no simulation (it lacked VOC or NOX): says so,
// and which level is missing. The running averages are shown only while they hold the last
// simulation's results under the window and species in force (calc.resultsheld), as such;
// otherwise, where they would read as this option's own, it says which averages the
// calculations after it report. Each line to the console, then to the report.
void PrintNoSimulation(TextOut& report, TextOut& console, const CalcSettings& calc,
                       const ReportSpecies& rep, const RunningAverages& avg,
                       std::int32_t startclock);
