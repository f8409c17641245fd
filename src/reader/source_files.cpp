/*
 * Opens text files for the scanners and stacks them: Push takes over the handle, which Pop or
 * CloseAll later closes, so the caller must not close it.
 */
#include "reader/source_files.h"

#include <sys/stat.h>

#include <stdexcept>
#include <utility>

std::FILE* OpenForReading(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return nullptr;
  struct stat st {};
  // On POSIX systems fopen can open a directory for reading; only reading it would fail.
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

void SourceStack::Push(std::FILE* f, std::string name) {
  if (Full()) throw std::logic_error("SourceStack: more files than levels");
  files_[depth_] = f;
  names_[depth_] = std::move(name);
  lines_[depth_] = 0;
  ++depth_;
}

const std::string& SourceStack::TopName() const {
  static const std::string none;
  return depth_ > 0 ? names_[depth_ - 1] : none;
}

void SourceStack::Pop() {
  if (depth_ == 0) return;
  std::fclose(files_[--depth_]);
  files_[depth_] = nullptr;
}

void SourceStack::CloseAll() {
  while (depth_ > 0) Pop();
}
