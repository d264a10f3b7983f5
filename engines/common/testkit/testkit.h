// Helpers for the engines' tests: a fresh temporary folder per test, files
// written and read whole, and built programs run as child processes.
#pragma once

#include <string>
#include <vector>

namespace tg::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes out of scope. path() ends in '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + relative
  std::string operator/(const std::string& relative) const { return path_ + relative; }

 private:
  std::string path_;
};

// Writes bytes to a file, creating its parent folders.
void write_file(const std::string& path, const std::string& bytes);
// The whole file; an empty string with *ok false when it cannot be read.
std::string read_file(const std::string& path, bool* ok = nullptr);
bool exists(const std::string& path);

struct RunResult {
  int exit_code = -1;   // the process's exit code; -1 when it ended by a signal
  std::string output;   // standard output and standard error, interleaved
};

// Runs a program with an argument vector in `cwd`, standard input from
// `stdin_text` (empty: /dev/null), and waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::string& stdin_text = {});

// Path of a built engine, e.g. engine_path("Gale2").
std::string engine_path(const std::string& name);
// Path of a file under the source tree, e.g. source_path("testdata/x").
std::string source_path(const std::string& relative);

}  // namespace tg::testing
