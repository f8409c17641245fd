#include "common/text_out.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextOut, StatusTextIsWipedBeforeTheNextOutput) {
  std::string text;
  TextOut out(&text);
  out.Line("first");
  out.StatusBegin();
  out.Put("T=  1.00");
  out.StatusEnd();
  out.StatusBegin();  // a new status replaces the old one
  out.Put("T= 12.50");
  out.StatusEnd();
  out.Line("row");
  EXPECT_EQ(text, "first\n\rT=  1.00\r        \r\rT= 12.50\r        \rrow\n");
}

}  // namespace
