#include "isodraw/output_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/program_stop.h"

namespace isodraw {

std::string SvgFileName(std::string_view base, std::string_view species, int occurrence) {
  std::string name(base);
  name += '-';
  for (char c : species) {
    if (c == ' ' || c == '\t') continue;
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
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw ProgramStop("isodraw: cannot create " + temporary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ignored);
      throw ProgramStop("isodraw: cannot write " + temporary);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, filename, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    throw ProgramStop("isodraw: cannot replace " + filename + ": " + error.message());
  }
}

}  // namespace isodraw
