#pragma once
// Output names of every program come from an input name as typed.

#include <string>
#include <string_view>

// The name without its extension: trailing blanks dropped and cut at the first "." of the last
// path component only, so "runs/v1.2/la" keeps its folder and "A.B.C" gives "A".
std::string BaseName(std::string_view name);

// Where the last path component of a name starts.
std::size_t LastComponentStart(std::string_view name);

// The name without its trailing blanks.
std::string_view TrimTrailingBlanks(std::string_view name);
