#include "common/text_out.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/printable.h"

TextOut TextOut::Screen(std::FILE* stream) {
  // Before anything is written to the stream, as the buffering mode must be.
  std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
  return TextOut(stream, true);
}

bool TextOut::Create(const std::string& path) {
  Close();
  error_ = 0;
  name_ = path;
  file_ = std::fopen(path.c_str(), "w");
  owned_ = file_ != nullptr;
  return owned_;
}

bool TextOut::Close() {
  if (file_ != nullptr) {
    if (owned_) {
      errno = 0;
      // The stream is released even when its last buffer cannot be written.
      if (std::fclose(file_) != 0) Fail();
    } else {
      Flush();
    }
  }
  file_ = nullptr;
  owned_ = false;
  capture_ = nullptr;
  return !Failed();
}

bool TextOut::IsTerminal() const {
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
  if (file_ != nullptr) {
    // After a failure the file is incomplete whatever follows; its owner is told at the check.
    if (Failed() || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail();
  } else if (capture_ != nullptr) {
    capture_->append(text);
  }
}

bool TextOut::Flush() {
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
