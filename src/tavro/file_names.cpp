/*
 * Looks for a dot only after the last path separator, so v1.2/CITY becomes v1.2/CITY.INP.
 */
#include "tavro/file_names.h"

std::string CommandFileName(std::string_view cmdarg) {
  std::string_view name = TrimTrailingBlanks(cmdarg);
  std::string file(name);
  if (name.find('.', LastComponentStart(name)) == std::string_view::npos) file += ".INP";
  return file;
}
