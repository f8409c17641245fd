#pragma once
// A fatal error: the diagnostic lines are already written; main writes the stop text and ends.

#include <stdexcept>
#include <string>
#include <string_view>

class ProgramStop : public std::runtime_error {
 public:
  explicit ProgramStop(std::string_view stop_text, int status = 1)
      : std::runtime_error(std::string(stop_text)), status_(status) {}
  // The text written on the console as the run's last line.
  std::string_view StopText() const { return what(); }
  int Status() const { return status_; }

 private:
  int status_;
};
