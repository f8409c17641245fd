#pragma once
// Another process that holds a file locked as a run of the programs does, with a line of its own
// in it, until it is released (or the holder is destroyed). The lock has to be another
// process's: a process's own locks never keep it out, and its lock on a file goes as soon as it
// closes any descriptor of that file, a read of it in a test included.

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/text_out.h"

class LockHolderProcess {
 public:
  LockHolderProcess(const std::string& path, const std::string& line) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      TextOut out;
      LockHolder holder;
      char c = out.CreateLocked(path, holder) ? 'y' : 'n';
      out.Line(line);
      if (!out.Flush()) c = 'n';
      if (write(ready[1], &c, 1) != 1) _exit(2);
      // Until the test releases the lock or ends.
      if (read(release[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 'n';
    if (pid_ > 0 && read(ready[0], &c, 1) == 1) locked_ = c == 'y';
    close(ready[0]);
  }
  ~LockHolderProcess() { Release(); }
  LockHolderProcess(const LockHolderProcess&) = delete;
  LockHolderProcess& operator=(const LockHolderProcess&) = delete;

  bool Locked() const { return locked_; }
  pid_t Pid() const { return pid_; }

  // Ends the holder, and with it the lock.
  void Release() {
    if (release_ >= 0) {
      close(release_);
      release_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};
