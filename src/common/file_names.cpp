/*
 * Cuts names by narrowing views of the caller's text; only BaseName copies its result.
 */
#include "common/file_names.h"

std::string_view TrimTrailingBlanks(std::string_view name) {
  std::size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

std::size_t LastComponentStart(std::string_view name) {
  std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string BaseName(std::string_view name) {
  name = TrimTrailingBlanks(name);
  // Without a dot this is npos, and substr then keeps the whole name.
  std::size_t dot = name.find('.', LastComponentStart(name));
  return std::string(name.substr(0, dot));
}
