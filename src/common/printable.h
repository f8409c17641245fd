#pragma once
// Text from the user's files as a message shows it. A control character in a quoted word or
// line would act on the terminal (move the cursor, clear the line, ring) instead of showing
// what the file holds, so it is written as an escape the user can read.

#include <array>
#include <string>
#include <string_view>

// The escape of one character: \t, \n, \r, or \xNN for the other control characters and DEL;
// empty for a character that shows as itself. room holds the text of a \xNN.
std::string_view ControlEscape(char c, std::array<char, 4>& room);

// The text with each control character escaped; everything else, bytes above 127 included, as
// it is.
std::string Printable(std::string_view text);
