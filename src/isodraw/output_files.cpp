/*
 * Builds picture file names and replaces a file in one step. The text goes to a ".tmp" file beside
 * the target, and only a successfully closed one is renamed over it.
 */
#include "isodraw/output_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/program_stop.h"
#include "common/text_out.h"

namespace isodraw {

std::string SvgFileName(std::string_view base, std::string_view species, int occurrence) {
  std::string name(base);
  name += '-';
  for (char c : species) {
    if (c == ' ' || c == '\t') continue;
    // The cast keeps the bytes of non-ASCII letters, negative where char is signed, from counting
    // as control characters. A name "A/B" becomes "A_B".
    name += c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ? '_' : c;
  }
  if (occurrence > 1) {
    name += '-';
    name += std::to_string(occurrence);
  }
  return name + ".svg";
}

void WriteFileReplacing(const std::string& filename, std::string_view text) {
  const std::string temporary = filename + ".tmp";
  std::error_code ignored;
  TextOut out;
  if (!out.Create(temporary)) {
    throw ProgramStop("isodraw: cannot create " + temporary + ": " + std::strerror(errno));
  }
  out.Put(text);
  if (!out.Close()) {
    // The error_code overload does not throw, so a failed removal cannot displace the message
    // about the write.
    std::filesystem::remove(temporary, ignored);
    throw ProgramStop("isodraw: cannot write " + temporary + ": " + std::strerror(out.Error()) +
                      "; " + filename + " is left as it was");
  }
  std::error_code error;
  std::filesystem::rename(temporary, filename, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    throw ProgramStop("isodraw: cannot replace " + filename + ": " + error.message());
  }
}

}  // namespace isodraw
