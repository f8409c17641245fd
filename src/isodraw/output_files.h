#pragma once
// The names of isodraw's files and the writing of a picture so that its name only ever holds a
// complete one.

#include <string>
#include <string_view>

namespace isodraw {

// The picture of a species next to the plot file: "BASE-SPECIES.svg", the species name without
// its blanks (characters that would leave the folder become "_"); the second and later plots
// of the same species in one file get "-2", "-3", ... after the name.
std::string SvgFileName(std::string_view base, std::string_view species, int occurrence);

// Writes the text under a temporary name beside the file and renames it when complete, so an
// interrupted or failed write leaves nothing under the file's name (and an old file as it
// was). Stops with a message naming the file when it cannot be written.
void WriteFileReplacing(const std::string& filename, std::string_view text);

}  // namespace isodraw
