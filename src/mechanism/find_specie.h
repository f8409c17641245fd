#pragma once

#include <string_view>

#include "mechanism/mechanism.h"
#include "reader/command_reader.h"

// Looks the reader's specname up among the mechanism's species and sets specnum; an unknown
// name stops the run, naming where the name was read (the last word, or where) and, when given,
// what it was read as (a list and its entry: "CALC PRINT AVG(2)").
void FindSpecie(Reader& r, const Mechanism& mech, std::string_view item = {});
void FindSpecie(Reader& r, const Mechanism& mech, const SourceMark& where, std::string_view item);
