#pragma once
// Names of the files of a run, derived from the command-file name as typed.

#include <string>
#include <string_view>

// The name without its extension: cut at the first "." of the last path component only, so
// "runs/v1.2/la" keeps its folder and "A.B.C" gives "A".
std::string BaseName(std::string_view cmdarg);

// The command file to open: the name without trailing blanks, with ".INP" added when its last
// path component has no extension.
std::string CommandFileName(std::string_view cmdarg);
