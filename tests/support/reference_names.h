#pragma once
// The reference against the tables the readers decide by: every name a reader accepts is
// written in the reference where its option is described.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/keyword_table.h"
#include "support/temp_dir.h"

inline std::string ReferenceText(const std::string& name) {
  return TempDir::Read(std::string(KESTO_SOURCE_DIR) + "/docs/" + name);
}

// The part of a Markdown text from the heading line that starts with heading ("## BOUN",
// "### Keywords") up to the next heading of the same or a higher level; empty when there is no
// such heading.
inline std::string Section(const std::string& doc, const std::string& heading) {
  const std::size_t level = heading.find(' ');
  std::size_t at = doc.rfind(heading, 0) == 0 ? 0 : doc.find("\n" + heading);
  if (at == std::string::npos) return "";
  if (at > 0) ++at;
  std::size_t end = doc.find('\n', at);
  while (end != std::string::npos) {
    const std::size_t next = end + 1;
    std::size_t hashes = 0;
    while (next + hashes < doc.size() && doc[next + hashes] == '#') ++hashes;
    if (hashes >= 1 && hashes <= level && next + hashes < doc.size() && doc[next + hashes] == ' ') {
      return doc.substr(at, next - at);
    }
    end = doc.find('\n', next);
  }
  return doc.substr(at);
}

inline bool ContinuesWord(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether the text writes the name as the reference does: in backticks, in bold or as a
// heading, with the name's letters first. A name that must be written exactly and is shorter
// than the letters a reader keeps of a word may not go on there (`CO` is not `COTA`); the others
// may, since longer words are theirs too (`DILUTION`, `TEMPERATURE`).
inline bool Names(const std::string& text, std::string_view name, KeywordMatch match,
                  std::size_t significant) {
  const bool exact = match == KeywordMatch::Exact && name.size() < significant;
  for (const char* mark : {"`", "**", "## "}) {
    const std::string written = std::string(mark) + std::string(name);
    for (std::size_t at = text.find(written); at != std::string::npos;
         at = text.find(written, at + 1)) {
      const std::size_t after = at + written.size();
      if (!exact || after >= text.size() || !ContinuesWord(text[after])) return true;
    }
  }
  return false;
}

// The names of the table that the text does not write.
template <typename Id, std::size_t N>
std::vector<std::string> Unnamed(const std::string& text, const std::array<Keyword<Id>, N>& table,
                                 std::size_t significant) {
  std::vector<std::string> missing;
  for (const Keyword<Id>& k : table) {
    if (!Names(text, k.name, k.match, significant)) missing.emplace_back(k.name);
  }
  return missing;
}
