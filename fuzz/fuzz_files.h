#pragma once
// What every fuzz target needs around a program's readers: a scratch folder of its own for the
// process, and a fuzz input cut into the named files a run reads.
//
// An input is the text of the first file; a line "%%%% NAME" starts the file NAME, which runs to
// the next such line or the end. NAME is a plain file name (letters, digits, ".", "_", "-", at
// most 40 characters); a separator line with any other name is ordinary text.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view kSeparator = "%%%% ";

inline bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 40 || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Cuts the input into files; the text before the first separator belongs to first_name. A
// later file of the same name replaces the earlier one.
inline NamedFiles SplitInput(std::string_view input, const std::string& first_name) {
  NamedFiles files{{first_name, ""}};
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    std::string_view line = input.substr(at, next - at);
    std::string_view name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
    if (name.starts_with(kSeparator) && PlainName(name.substr(kSeparator.size()))) {
      name.remove_prefix(kSeparator.size());
      std::erase_if(files, [&](const auto& f) { return f.first == name; });
      files.emplace_back(std::string(name), "");
    } else {
      files.back().second.append(line);
    }
    at = next;
  }
  return files;
}

// The bundled files with those of the input in place of any of the same name.
inline NamedFiles WithInput(NamedFiles bundled, const std::uint8_t* data, std::size_t size,
                            const std::string& first_name) {
  for (auto& file :
       SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), first_name)) {
    std::erase_if(bundled, [&](const auto& f) { return f.first == file.first; });
    bundled.push_back(std::move(file));
  }
  return bundled;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read %s\n", path.c_str());
    std::abort();
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& name, std::string_view text) {
  std::ofstream(name, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A program that catches every exception in its main function reports one that escaped every
// reader as its last console line, beginning with mark: a fault of the program, which ends the
// process here so that the fuzzer sees it. (A diagnostic line quoting the input never comes
// last: the stop text does.)
inline void AbortOnInternalError(std::string_view console, std::string_view mark) {
  if (console.ends_with('\n')) console.remove_suffix(1);
  const std::size_t end = console.rfind('\n');
  const std::string_view last = end == std::string_view::npos ? console : console.substr(end + 1);
  if (!last.starts_with(mark)) return;
  std::fprintf(stderr, "fuzz: the program ended with an internal error:\n%.*s\n",
               static_cast<int>(last.size()), last.data());
  std::abort();
}

// A folder of this process's own under the system's temporary folder, made the working
// directory for the whole process and removed at its end, so that fuzzers running side by side
// never see each other's files.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("fuzz: mkdtemp");
      std::abort();
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Empties the folder and writes the files of one run into it.
  void Fill(const NamedFiles& files) const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    for (const auto& [name, text] : files) WriteFile(name, text);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
