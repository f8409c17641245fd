#include "common/text_out.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "support/lock_holder.h"
#include "support/temp_dir.h"

namespace {

// The exit status of body run in a child process, so that a limit or a lock it sets stays
// there; -1 when the child did not exit.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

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

// A file-size limit cuts a write inside a record. The file keeps its whole records: a reader
// never meets a number cut inside its field, as a grid resumed from it would.
TEST(TextOut, AFileSizeLimitLeavesWholeRecords) {
  struct Case {
    const char* what;
    bool flusheach;  // as a grid writes its data file; else as a report, passed on in blocks
    rlim_t limit;    // bytes
  } cases[] = {
      {"a record flushed at a time, cut inside one", true, 1000},
      {"a record flushed at a time, cut inside another one", true, 41 * 20},
      {"blocks of records, the limit inside a block", false, 50000},
      {"blocks of records, the limit inside the first record", false, 20},
  };
  // Records of different lengths, so that a cut at any place shows.
  auto record = [](int k) {
    return std::string(static_cast<std::size_t>(20 + k % 21), 'a' + k % 26);
  };
  for (const Case& c : cases) {
    TempDir dir;
    const int status = InChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      const rlimit limit{c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
      TextOut out;
      if (!out.Create("R.ISO")) return 11;
      for (int k = 0; k < 5000 && !out.Failed(); ++k) {
        out.Line(record(k));
        if (c.flusheach) out.Flush();
      }
      out.Close();
      return out.Error() == EFBIG ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << c.what;
    std::string whole;
    for (int k = 0; k < 5000; ++k) whole += record(k) + "\n";
    const std::string file = TempDir::Read("R.ISO");
    EXPECT_LE(file.size(), c.limit) << c.what;
    EXPECT_EQ(whole.substr(0, file.size()), file) << c.what;
    EXPECT_TRUE(file.empty() || file.back() == '\n') << c.what;
    // Nothing whole is lost when each record was passed on by itself.
    if (c.flusheach) {
      EXPECT_GT(file.size() + 45, c.limit) << c.what;
    }
  }
}

// Two runs of the same name: the second one's file is refused while the first holds it, and
// the first one's file keeps every byte; a holder that ends, also by a kill, holds nothing.
TEST(TextOut, ALockedFileIsLeftToTheProcessThatHoldsIt) {
  TempDir dir;
  LockHolderProcess first("R.OUT", "the first run's report");
  ASSERT_TRUE(first.Locked());
  TextOut second;
  LockHolder holder;
  EXPECT_FALSE(second.CreateLocked("R.OUT", holder));
  EXPECT_TRUE(holder.held);
  EXPECT_EQ(holder.pid, static_cast<long>(first.Pid()));
  EXPECT_EQ(TempDir::Read("R.OUT"), "the first run's report\n");
  first.Release();
  EXPECT_TRUE(second.CreateLocked("R.OUT", holder));
  EXPECT_FALSE(holder.held);
  EXPECT_EQ(TempDir::Read("R.OUT"), "");  // taken, it is replaced
  second.Close();

  // A holder killed in the middle of its run.
  const int status = InChild([] {
    TextOut out;
    LockHolder h;
    if (out.CreateLocked("R.OUT", h)) kill(getpid(), SIGKILL);
    return 1;
  });
  EXPECT_EQ(status, -1);  // killed
  EXPECT_TRUE(second.CreateLocked("R.OUT", holder));
  EXPECT_FALSE(holder.held);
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
