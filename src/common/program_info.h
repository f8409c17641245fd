#pragma once
// What --version says: the program, the release and, for a build from a git checkout, the
// commit it was built from.

#include <string>
#include <string_view>

std::string VersionLine(std::string_view program);
