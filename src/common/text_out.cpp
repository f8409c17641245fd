#include "common/text_out.h"

#include <unistd.h>

bool TextOut::Create(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  owned_ = file_ != nullptr;
  return owned_;
}

void TextOut::Close() {
  if (file_ != nullptr) {
    if (owned_) {
      std::fclose(file_);
    } else {
      std::fflush(file_);
    }
  }
  file_ = nullptr;
  owned_ = false;
  capture_ = nullptr;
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
  Raw(text);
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

void TextOut::Raw(std::string_view text) {
  if (file_ != nullptr) {
    std::fwrite(text.data(), 1, text.size(), file_);
  } else if (capture_ != nullptr) {
    capture_->append(text);
  }
}

void TextOut::Flush() {
  if (file_ != nullptr) std::fflush(file_);
}
