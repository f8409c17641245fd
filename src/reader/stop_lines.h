#pragma once
// The line every reader stop ends with: after the stop's own fixed text, where the reader was
// (file and line) and what it found there, so that the last line on the screen says where to
// look and why.

#include <string>
#include <string_view>

#include "reader/source_files.h"

// "RUN1.INP line 12", or nothing when the place is unknown.
std::string PlaceText(const SourceMark& mark);

// " Err: RUN1.INP line 12: " and the text (" Err: " and the text when the place is unknown).
std::string ErrLine(const SourceMark& mark, std::string_view text);

// The stop text of a fixed text followed by the line of where and why.
std::string StopText(std::string_view fixed, const SourceMark& mark, std::string_view text);

// Stops the run with that stop text.
[[noreturn]] void StopAt(std::string_view fixed, const SourceMark& mark, std::string_view text,
                         int status = 1);

// A text of the user's, quoted for a message: in double quotes, control characters escaped.
std::string Quoted(std::string_view text);
