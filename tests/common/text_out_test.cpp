#include "common/text_out.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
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

// /dev/full takes the file's creation and refuses every byte written, as a full disk does.
TEST(TextOut, AFailedWriteIsRememberedUntilTheOwnerAsks) {
  TextOut out;
  ASSERT_TRUE(out.Create("/dev/full"));
  out.Line("short");  // still in the buffer: nothing has failed yet
  EXPECT_FALSE(out.Failed());
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(out.Error(), ENOSPC);
  EXPECT_EQ(out.FailureText(), "Error writing file /dev/full: No space left on device");
  out.Line("more");
  EXPECT_FALSE(out.Close());
  EXPECT_TRUE(out.Failed());  // still known after the close

  // A record longer than the buffer fails as it is written; the close alone tells too.
  ASSERT_TRUE(out.Create("/dev/full"));
  EXPECT_FALSE(out.Failed());
  out.Put(std::string(1 << 16, 'x'));
  EXPECT_TRUE(out.Failed());
  ASSERT_TRUE(out.Create("/dev/full"));
  out.Line("short");
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(out.Error(), ENOSPC);
}

TEST(TextOut, AFileWrittenWholeReportsNoFailure) {
  std::string path = testing::TempDir() + "text_out_whole.txt";
  TextOut out;
  ASSERT_TRUE(out.Create(path));
  out.Line("line");
  EXPECT_TRUE(out.Flush());
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(out.Name(), path);
  std::remove(path.c_str());
}

TEST(TextOut, TheScreenEscapesControlCharactersAndPassesEachLineOn) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  TextOut screen = TextOut::Screen(stream);
  screen.Line(" Word read was \tVOC\x01\x7F");
  // On the file without a flush, as on a pipe to a program that shows it.
  std::array<char, 64> seen{};
  const ssize_t n = pread(fileno(stream), seen.data(), seen.size(), 0);
  EXPECT_EQ(std::string(seen.data(), n > 0 ? static_cast<std::size_t>(n) : 0),
            " Word read was \\tVOC\\x01\\x7F\n");
  screen.Close();
  std::fclose(stream);
}

TEST(TextOut, EscapingLeavesTheStatusDisplayAlone) {
  std::string text;
  TextOut out(&text);
  out.EscapeControls();
  out.StatusBegin();
  out.Put("T=  1.00");
  out.StatusEnd();
  out.Line("a\rb");
  EXPECT_EQ(text, "\rT=  1.00\r        \ra\\rb\n");
}

}  // namespace
