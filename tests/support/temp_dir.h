/*
 * Construction makes a uniquely named folder and moves the process into it; destruction moves back
 * and deletes it. The static helpers keep no reference to an object: they resolve relative names
 * against the current folder, so they reach the scratch folder only while a TempDir lives.
 */
#pragma once
// A scratch folder for a test, made the working directory while the test runs.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // Leaves the folder before removing it; the error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  static void Write(const std::string& name, const std::string& text) {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string Read(const std::string& name) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};
