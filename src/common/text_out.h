#pragma once
// A line-oriented text destination: the console, a report file, a print file, or (in tests) a
// string. Records are written whole; a record may be left open for the next output.
//
// A write, flush or close of a file can fail (a full disk, a file on a device that refuses
// output, a file-size limit). The first failure is remembered and nothing more is written to
// that file; its owner asks at its next flush or at the close, so that no run reports an output
// it did not write. A file that fails keeps whole records only: what a failed write left of a
// record is cut off again, so the file ends with the last record that reached it whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The process that holds the lock of a file another run is writing.
struct LockHolder {
  bool held = false;  // another process holds the file
  long pid = 0;       // ... this one (0 when the system does not say)
};

class TextOut {
 public:
  TextOut() = default;  // writes nowhere until opened or bound
  explicit TextOut(std::FILE* borrowed) : file_(borrowed) {}
  explicit TextOut(std::string* capture) : capture_(capture) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { Close(); }

  // A program's screen on stream (standard output): each line is passed on as it ends, to a
  // pipe or a file too, so that a run that is killed has shown what it did; and the control
  // characters of the text written (the user's words quoted in messages) are escaped.
  static TextOut Screen(std::FILE* stream);

  // Creates or replaces the file at path; false when it cannot be created (errno tells why).
  // The file starts with no failure remembered.
  bool Create(const std::string& path);
  // As Create, but the file is first locked for this process, before anything in it is
  // replaced: a file that another process holds is left untouched, Create fails and holder
  // names that process. The lock is advisory (it keeps out the runs that ask for it) and the
  // system drops it when the file is closed or the process ends, however it ends. A file that
  // is no regular file (a device) is not locked, and neither is one on a file system that
  // keeps no locks.
  bool CreateLocked(const std::string& path, LockHolder& holder);
  // Flushes and closes a file this object opened; a borrowed stream is only flushed. False
  // when this or any earlier write to the file failed.
  bool Close();
  // Flushes the file, gives it the name finalpath in place of the file there, and closes it,
  // so that finalpath is either the old file or the whole new one. False, with the file still
  // open under its own name, when a write or the renaming failed (its errno in Error()).
  bool CloseAs(const std::string& finalpath);
  bool IsOpen() const { return fd_ >= 0 || file_ != nullptr || capture_ != nullptr; }
  // True for a console that is a terminal (progress displays are shown only there).
  bool IsTerminal() const;

  // Text added to the current record.
  void Put(std::string_view text);
  // Ends the current record.
  void EndLine() { Put("\n"); }
  // A whole record.
  void Line(std::string_view text) {
    Put(text);
    EndLine();
  }
  // Passes what is written on to the file; false when this or an earlier write failed.
  bool Flush();

  // The first failure of a write, flush or close since the file was created.
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }  // its errno value, 0 while none failed
  // The path given to Create.
  const std::string& Name() const { return name_; }
  // "Error writing file NAME: REASON", REASON the system's text for the failure.
  std::string FailureText() const;

  // Control characters are written escaped from now on (the screen's; a test's capture).
  void EscapeControls() { escape_ = true; }

  // A status text (the running time of a simulation) between StatusBegin and StatusEnd: it
  // stays on the current line without ending it and is wiped before the next output, so on a
  // terminal it overwrites itself and never mixes with the lines around it.
  void StatusBegin();
  void StatusEnd();

 private:
  TextOut(std::FILE* borrowed, bool escape) : file_(borrowed), escape_(escape) {}
  bool Adopt(int fd, const std::string& path);
  void Raw(std::string_view text);
  void Escaped(std::string_view text);
  void WipeStatus();
  void Fail();
  // The files this object opened: the text is kept in pending_ and passed on in whole writes.
  void Keep(std::string_view text);
  bool Pass(std::string_view bytes);
  bool PassPending();
  void KeepWholeRecords();

  bool instatus_ = false;
  std::size_t statuslength_ = 0;
  std::FILE* file_ = nullptr;  // a borrowed stream
  int fd_ = -1;                // a file this object opened
  bool regular_ = false;       // ... which is a regular file, and so can be cut back
  std::string pending_;
  std::uint64_t passed_ = 0;    // bytes the file has taken
  std::uint64_t wholeend_ = 0;  // the end of the last record it has taken whole
  std::string* capture_ = nullptr;
  bool escape_ = false;
  int error_ = 0;
  std::string name_;
};
