#pragma once
// A line-oriented text destination: the console, a report file, a print file, or (in tests) a
// string. Records are written whole; a record may be left open for the next output.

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

  // Creates or replaces the file at path; false when it cannot be created.
  bool Create(const std::string& path);
  // Flushes and closes a file this object opened; a borrowed stream is only flushed.
  void Close();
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
  void Flush();

  // A status text (the running time of a simulation) between StatusBegin and StatusEnd: it
  // stays on the current line without ending it and is wiped before the next output, so on a
  // terminal it overwrites itself and never mixes with the lines around it.
  void StatusBegin();
  void StatusEnd();

 private:
  void Raw(std::string_view text);
  void WipeStatus();

  bool instatus_ = false;
  std::size_t statuslength_ = 0;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  std::string* capture_ = nullptr;
};
