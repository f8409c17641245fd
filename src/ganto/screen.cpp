/*
 * Closes any open species line before a prompt and flushes the prompt before blocking on the
 * keyboard, so that the user sees what is awaited.
 */
#include "ganto/screen.h"

#include "common/field_format.h"

namespace {

constexpr Format kText("(A)");

}  // namespace

void EndNameLine(Screen& screen) {
  if (!screen.nameline) return;
  screen.out.EndLine();
  screen.nameline = false;
}

void Pause(Screen& screen, std::string_view prompt) {
  EndNameLine(screen);
  Write(screen.out, kText, {prompt});
  screen.out.Flush();
  if (screen.keyboard == nullptr) return;
  for (int c = std::getc(screen.keyboard); c != EOF && c != '\n'; c = std::getc(screen.keyboard)) {
  }
}
