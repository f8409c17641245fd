#pragma once
// The main program: start of run, the option loop with its dispatch and ordering rules, the
// preparation before a calculation, and END.

#include <array>
#include <string_view>

#include "common/fixed_text.h"
#include "reader/keyword_table.h"
#include "tavro/tavro_run.h"

enum class OptionWord : std::uint8_t {
  Echo,
  Off,
  Mlist,
  Nomlist,
  Accu,
  Title,
  Time,
  Place,
  Met,
  Mech,
  Zeni,
  Boun,
  Emis,
  Mole,
  Mass,
  Calc,
  Drav,
  Isop,
  End,
};

// The option words of the command file, in the order they are tested: the first that matches
// decides. MET, OFF and END are exact; the others take longer words.
inline constexpr std::array kOptionWords{
    Exactly("ECHO", OptionWord::Echo),        Exactly("OFF", OptionWord::Off),
    Exactly("NOEC", OptionWord::Off),         StartingWith("MLI", OptionWord::Mlist),
    StartingWith("NOM", OptionWord::Nomlist), StartingWith("MOD", OptionWord::Accu),
    StartingWith("TITL", OptionWord::Title),  Exactly("TIME", OptionWord::Time),
    StartingWith("PLAC", OptionWord::Place),  Exactly("MET", OptionWord::Met),
    Exactly("MECH", OptionWord::Mech),        Exactly("ZENI", OptionWord::Zeni),
    Exactly("BOUN", OptionWord::Boun),        Exactly("EMIS", OptionWord::Emis),
    Retired("MOLE", OptionWord::Mole),        Exactly("MASS", OptionWord::Mass),
    Exactly("CALC", OptionWord::Calc),        Exactly("DRAV", OptionWord::Drav),
    Exactly("ISOP", OptionWord::Isop),        Exactly("END", OptionWord::End),
};

// The run's date-and-time stamp: MM/DD/YY HH:MM:SS, blank-filled to 40 characters.
FixedText<40> MakeStamp(const std::tm& now);

// Opens the files for the command-file name, writes the banner and the start stamp and reads
// the first line. Stops the run when a file cannot be opened or created.
void StartRun(TavroRun& run, std::string_view cmdarg);

// Reads and dispatches options until END.
void OptionLoop(TavroRun& run);

// Hands the option word in control.option to its reader.
void DispatchOption(TavroRun& run);

// Rebuilds the time-dependent tables that TIME, PLACE, MET or ZENI made stale.
void PrepareCalculation(TavroRun& run);

// The whole program: command line to exit status. Writes the stop text as the last line.
int TavroMain(int argc, const char* const* argv, TextOut& console, ClockSource clock);
