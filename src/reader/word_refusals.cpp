/*
 * Words the line that follows a stop text, placed at the last word's mark, and stops the run when
 * a value follows a blank instead of its delimiter.
 */
#include "reader/word_refusals.h"

#include "common/printable.h"
#include "reader/value_ranges.h"

std::string WordLine(const Reader& r, std::string_view text) {
  return ErrLine(r.wordmark, text);
}

std::string AcceptedLine(const Reader& r, std::string_view where, std::string_view accepted,
                         const FixedText<4>& word) {
  return WordLine(r, std::string(where) + " takes " + std::string(accepted) + ", not \"" +
                         Printable(word.Trimmed()) + "\"");
}

void ExpectDelimiter(const Reader& r, char delimiter) {
  if (!r.blankbeforenumber) return;
  // The word's stored columns may hold the blank and the first digits after it.
  std::string_view word = r.wordbeforeblank.Trimmed();
  if (word.empty()) {
    word = r.curword.Trimmed();
    // A word without a blank stays whole, since find then gives npos; "VOC 1" becomes "VOC".
    word = word.substr(0, word.find(' '));
  }
  const std::string shown = Printable(word);
  std::string number(r.numberafterblank.Trimmed());
  // With no number held, the message still shows a complete form, such as VOC=value.
  if (number.empty()) number = "value";
  throw ProgramStop(WordLine(
      r, shown + " needs " + delimiter + " before its value: " + shown + delimiter + number));
}
