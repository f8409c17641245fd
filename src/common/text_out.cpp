#include "common/text_out.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/printable.h"

TextOut TextOut::Screen(std::FILE* stream) {
  // Before anything is written to the stream, as the buffering mode must be.
  std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
  return TextOut(stream, true);
}

namespace {

// What a file is given in one write at most (the block of most file systems, as the standard
// streams buffer); a text longer than that is given on its own.
constexpr std::size_t passbytes = 4096;
// A name that goes to another file between its opening and its lock is opened again, so many
// times at most.
constexpr int lockattempts = 8;

int OpenForWriting(const std::string& path, bool truncate) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseKeepingErrno(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

}  // namespace

bool TextOut::Adopt(int fd, const std::string& path) {
  struct stat st {};
  regular_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  fd_ = fd;
  name_ = path;
  passed_ = 0;
  wholeend_ = 0;
  pending_.clear();
  pending_.reserve(passbytes);
  return true;
}

bool TextOut::Create(const std::string& path) {
  Close();
  error_ = 0;
  name_ = path;
  const int fd = OpenForWriting(path, true);
  return fd >= 0 && Adopt(fd, path);
}

bool TextOut::CreateLocked(const std::string& path, LockHolder& holder) {
  Close();
  error_ = 0;
  name_ = path;
  holder = {};
  for (int attempt = 0; attempt < lockattempts; ++attempt) {
    // Opened without replacing anything, so that a file another run holds keeps every byte.
    const int fd = OpenForWriting(path, false);
    if (fd < 0) return false;
    struct stat opened {};
    if (fstat(fd, &opened) != 0) {
      CloseKeepingErrno(fd);
      return false;
    }
    if (!S_ISREG(opened.st_mode)) return Adopt(fd, path);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0 && (errno == EACCES || errno == EAGAIN)) {
      struct flock probe {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      const bool known = fcntl(fd, F_GETLK, &probe) == 0;
      ::close(fd);
      // Released in the meantime: the file is free to be taken.
      if (known && probe.l_type == F_UNLCK) continue;
      holder.held = true;
      holder.pid = known ? static_cast<long>(probe.l_pid) : 0;
      errno = EAGAIN;
      return false;
    }
    // Any other refusal of the lock is a file system that keeps none: the file is written
    // unlocked. The name may have gone to another file since it was opened (a run that renames
    // its file when it is complete); then that file is the one to take.
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      if (ftruncate(fd, 0) != 0) {
        CloseKeepingErrno(fd);
        return false;
      }
      return Adopt(fd, path);
    }
    ::close(fd);
  }
  holder.held = true;
  errno = EAGAIN;
  return false;
}

bool TextOut::Close() {
  if (fd_ >= 0) {
    if (!Failed()) PassPending();
    pending_.clear();
    errno = 0;
    // The descriptor is released even when the close reports a failure.
    if (::close(fd_) != 0 && errno != EINTR) Fail();
    fd_ = -1;
  } else if (file_ != nullptr) {
    Flush();
  }
  file_ = nullptr;
  capture_ = nullptr;
  return !Failed();
}

bool TextOut::CloseAs(const std::string& finalpath) {
  if (fd_ < 0 || !Flush()) return false;
  errno = 0;
  if (std::rename(name_.c_str(), finalpath.c_str()) != 0) {
    Fail();
    return false;
  }
  name_ = finalpath;
  return Close();
}

bool TextOut::IsTerminal() const {
  if (fd_ >= 0) return isatty(fd_) != 0;
  return file_ != nullptr && isatty(fileno(file_)) != 0;
}

void TextOut::Put(std::string_view text) {
  if (instatus_) {
    statuslength_ += text.size();
  } else {
    WipeStatus();
  }
  if (escape_) {
    Escaped(text);
  } else {
    Raw(text);
  }
}

void TextOut::StatusBegin() {
  WipeStatus();
  Raw("\r");
  instatus_ = true;
}

void TextOut::StatusEnd() {
  instatus_ = false;
  Flush();
}

void TextOut::WipeStatus() {
  if (statuslength_ == 0) return;
  Raw("\r");
  for (std::size_t i = 0; i < statuslength_; ++i) Raw(" ");
  Raw("\r");
  statuslength_ = 0;
}

// The line ends are the records' own; every other control character came with a text.
void TextOut::Escaped(std::string_view text) {
  std::array<char, 4> room{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') continue;
    std::string_view escape = ControlEscape(text[i], room);
    if (escape.empty()) continue;
    Raw(text.substr(start, i - start));
    Raw(escape);
    start = i + 1;
  }
  Raw(text.substr(start));
}

void TextOut::Raw(std::string_view text) {
  if (fd_ >= 0) {
    if (!Failed() && !text.empty()) Keep(text);
  } else if (file_ != nullptr) {
    // After a failure the file is incomplete whatever follows; its owner is told at the check.
    if (Failed() || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail();
  } else if (capture_ != nullptr) {
    capture_->append(text);
  }
}

void TextOut::Keep(std::string_view text) {
  if (pending_.size() + text.size() > passbytes) {
    if (!PassPending()) return;
    if (text.size() > passbytes) {
      Pass(text);
      return;
    }
  }
  pending_.append(text);
}

bool TextOut::PassPending() {
  if (pending_.empty()) return true;
  const bool passed = Pass(pending_);
  pending_.clear();
  return passed;
}

// A write that is cut short (a full disk, a file-size limit) is tried on from where it stopped
// until the system refuses it.
bool TextOut::Pass(std::string_view bytes) {
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  const std::size_t lastend = bytes.substr(0, done).rfind('\n');
  if (lastend != std::string_view::npos) wholeend_ = passed_ + lastend + 1;
  passed_ += done;
  if (done == bytes.size()) return true;
  errno = error;
  Fail();
  KeepWholeRecords();
  return false;
}

// A reader of the file (the resume of a grid from it, a script) meets its last record whole
// or not at all, never a number cut inside its field.
void TextOut::KeepWholeRecords() {
  pending_.clear();
  if (regular_ && passed_ > wholeend_) {
    if (ftruncate(fd_, static_cast<off_t>(wholeend_)) == 0) passed_ = wholeend_;
  }
}

bool TextOut::Flush() {
  if (fd_ >= 0) {
    if (!Failed()) PassPending();
    return !Failed();
  }
  if (file_ != nullptr && !Failed()) {
    errno = 0;
    if (std::fflush(file_) != 0) Fail();
  }
  return !Failed();
}

void TextOut::Fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

std::string TextOut::FailureText() const {
  return "Error writing file " + name_ + ": " + std::strerror(error_);
}
