#pragma once
// A line-oriented text destination: the console, a report file, a print file, or (in tests) a
// string. Records are written whole; a record may be left open for the next output.
//
// A write, flush or close of a file can fail (a full disk, a file on a device that refuses
// output). The first failure is remembered and nothing more is written to that file; its owner
// asks at its next flush or at the close, so that no run reports an output it did not write.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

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
  // Flushes and closes a file this object opened; a borrowed stream is only flushed. False
  // when this or any earlier write to the file failed.
  bool Close();
  bool IsOpen() const { return file_ != nullptr || capture_ != nullptr; }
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
  void Raw(std::string_view text);
  void Escaped(std::string_view text);
  void WipeStatus();
  void Fail();

  bool instatus_ = false;
  std::size_t statuslength_ = 0;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  std::string* capture_ = nullptr;
  bool escape_ = false;
  int error_ = 0;
  std::string name_;
};
