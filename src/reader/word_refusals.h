#pragma once
// What the command reader says besides the fixed stop text when a word is refused: the names
// accepted in its place, or the form a value is written in. Each is one line after the stop
// text, naming the file and line of the word.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/program_stop.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"

// " Err: RUN1.INP line 4: " and the text, the place being where the last word began.
std::string WordLine(const Reader& r, std::string_view text);

// " Err: RUN1.INP line 4: BOUN TRAN takes O3SU, O3AL, ..., not "O3S"".
std::string AcceptedLine(const Reader& r, std::string_view where, std::string_view accepted,
                         const FixedText<4>& word);

// Stops the run for a word that no entry of the table matches: the fixed stop text, then the
// accepted names of the table.
template <typename Id, std::size_t N>
[[noreturn]] void RefuseName(const Reader& r, std::string_view stop, std::string_view where,
                             const std::array<Keyword<Id>, N>& table, const FixedText<4>& word) {
  throw ProgramStop(std::string(stop) + "\n" + AcceptedLine(r, where, AcceptedNames(table), word));
}

// Called after the word of a keyword that takes a value. A value typed after a blank instead of
// its delimiter (VOC 1.0) would be misread: the word takes the digits and the value read is
// what is left of them, or the point or sign is stepped over as the delimiter. Stops the run
// with the form the value is written in: " Err: RUN1.INP line 3: VOC needs = before its value:
// VOC=1.0", the keyword being the letters of the last word before the blank.
void ExpectDelimiter(const Reader& r, char delimiter = '=');
