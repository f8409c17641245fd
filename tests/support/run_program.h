#pragma once
// Runs a built program in the current folder and keeps what a user sees: the console and the
// exit status.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

struct ProgramResult {
  int status;  // -1 when the program did not end by itself
  std::string console;
};

inline ProgramResult RunProgram(const std::string& binary, const std::string& args) {
  std::string command = binary + " " + args + " > console.txt 2>&1 < /dev/null";
  int raw = std::system(command.c_str());
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return {status, TempDir::Read("console.txt")};
}

inline std::string LastLine(const std::string& text) {
  if (text.empty()) return "";
  std::string t = text.substr(0, text.size() - 1);
  return t.substr(t.rfind('\n') + 1);
}
