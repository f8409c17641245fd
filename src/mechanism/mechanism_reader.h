#pragma once
// The MECH option: rate units, the CNUM list and the REACTIONS list with their rate expressions.

#include <array>
#include <cstdint>

#include "mechanism/mechanism.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"

enum class MechSubCommand : std::uint8_t { Reactions, Cnum };

// The sub-commands of MECH, told apart by their first two letters.
inline constexpr std::array kMechSubCommands{
    StartingWith("RE", MechSubCommand::Reactions),
    StartingWith("CN", MechSubCommand::Cnum),
};

// Reads the rest of a MECH option into the (cleared) mechanism tables, starting on the
// character that ended the option word and returning on the "<" that closes the option. M is
// appended as the last species. Every error writes its diagnostic lines and stops the run.
void ReadMech(Reader& r, Mechanism& mech);
