/*
 * Builds the text of a reader stop in layers: PlaceText feeds ErrLine, ErrLine feeds StopText, and
 * StopAt throws the result as a ProgramStop. A mark whose line is 0 or less yields an empty place,
 * and the colon after it goes too.
 */
#include "reader/stop_lines.h"

#include "common/printable.h"
#include "common/program_stop.h"

std::string PlaceText(const SourceMark& mark) {
  if (mark.line <= 0) return "";
  return Printable(mark.file) + " line " + std::to_string(mark.line);
}

std::string ErrLine(const SourceMark& mark, std::string_view text) {
  const std::string place = PlaceText(mark);
  return " Err: " + (place.empty() ? std::string() : place + ": ") + std::string(text);
}

std::string StopText(std::string_view fixed, const SourceMark& mark, std::string_view text) {
  return std::string(fixed) + "\n" + ErrLine(mark, text);
}

void StopAt(std::string_view fixed, const SourceMark& mark, std::string_view text, int status) {
  throw ProgramStop(StopText(fixed, mark, text), status);
}

std::string Quoted(std::string_view text) {
  std::string out(1, '"');
  out += Printable(text);
  out += '"';
  return out;
}
