#pragma once
// The check of an output file at the points where tavro's run must know it is on disk (a
// record of the isopleth data file, the end of the run): a file that could not be written
// stops the run with a stop text that names the file and the system's reason.

#include <cerrno>
#include <cstring>
#include <string>

#include "common/program_stop.h"
#include "common/text_out.h"

// The stop text of a failed file, as tavro's stop texts begin: with a blank.
inline std::string WriteStopText(const TextOut& out) {
  std::string text(1, ' ');
  text += out.FailureText();
  return text;
}

// Flushes the file and stops the run when this or an earlier write to it failed.
inline void CheckWritten(TextOut& out) {
  if (!out.Flush()) throw ProgramStop(WriteStopText(out));
}

// Creates a file the run cannot go on without, or stops the run with a stop text that names
// it and the system's reason.
inline void CreateOrStop(TextOut& out, const std::string& path) {
  errno = 0;
  if (out.Create(path)) return;
  std::string text = " Error creating file " + path + ": ";
  text += std::strerror(errno != 0 ? errno : EIO);
  throw ProgramStop(text);
}

// Closes the file and stops the run when this or an earlier write to it failed.
inline void CloseWritten(TextOut& out) {
  if (!out.Close()) throw ProgramStop(WriteStopText(out));
}
