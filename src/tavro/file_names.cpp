#include "tavro/file_names.h"

namespace {

std::string_view TrimTrailingBlanks(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

std::size_t LastComponentStart(std::string_view s) {
  std::size_t slash = s.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string BaseName(std::string_view cmdarg) {
  std::string_view name = TrimTrailingBlanks(cmdarg);
  std::size_t dot = name.find('.', LastComponentStart(name));
  return std::string(name.substr(0, dot));
}

std::string CommandFileName(std::string_view cmdarg) {
  std::string_view name = TrimTrailingBlanks(cmdarg);
  std::string file(name);
  if (name.find('.', LastComponentStart(name)) == std::string_view::npos) file += ".INP";
  return file;
}
