#include "common/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, ControlCharactersBecomeEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"PLOT", "PLOT"},
      {"a\tb", "a\\tb"},
      {"\r\n", "\\r\\n"},
      {std::string("x\0y", 3), "x\\x00y"},
      {"\x01\x1b[2J", "\\x01\\x1B[2J"},
      {"\x7f", "\\x7F"},
      // A backslash and the bytes of other scripts are the user's own text.
      {"C:\\RUN\\A.INC", "C:\\RUN\\A.INC"},
      {"\xc3\xa9t\xe9", "\xc3\xa9t\xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
