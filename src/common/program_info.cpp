/*
 * Joins program name and release, adding the commit in parentheses only when it is not empty.
 */
#include "common/program_info.h"

#include "kesto_version.h"

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += " ";
  line += kestoversion;
  if (!kestocommit.empty()) {
    line += " (commit ";
    line += kestocommit;
    line += ")";
  }
  return line;
}
