#include "reader/source_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

std::FILE* OpenForReading(const std::string& path, std::string* why) {
  // Judged before opening: opening some devices already waits or acts.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (why != nullptr) *why = std::strerror(errno);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    if (why != nullptr) *why = std::strerror(EISDIR);
    return nullptr;
  }
  // A pipe is text that ends; a device (a terminal, /dev/zero) is no file of commands.
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    if (why != nullptr) *why = "a device, not a file";
    return nullptr;
  }
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) {
    if (why != nullptr) *why = std::strerror(errno != 0 ? errno : EIO);
    return nullptr;
  }
  // What was opened is what was judged, unless it changed in between.
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode) ||
      !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
    std::fclose(f);
    if (why != nullptr) *why = "not a file";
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
