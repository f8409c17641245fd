#pragma once
// Names of the files of a run, derived from the command-file name as typed (its base name comes
// from common/file_names.h).

#include <string>
#include <string_view>

#include "common/file_names.h"

// The command file to open: the name without trailing blanks, with ".INP" added when its last
// path component has no extension.
std::string CommandFileName(std::string_view cmdarg);
