// A text file Gale2 writes: created or replaced (or appended to), filled
// line by line, and closed with its errors checked, so that a full disk
// never passes for a finished result.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tg::gale2 {

class ResultFile {
 public:
  enum class Mode { replace, append };
  ResultFile() = default;
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // False when the file cannot be opened; open_status() then holds errno.
  bool open(const std::string& path, Mode mode = Mode::replace);
  // Opens or stops the run with code 1, the open status and the path.
  void open_or_stop(const std::string& path);

  // Writes the text and a line end; a failed write stops with code -1 (255).
  void line(std::string_view text);
  // Writes the text as it is (lines with their ends); failures as line().
  void write(std::string_view text);
  // Flushes and closes; a failure stops with code -1 (255) naming the file.
  void close();

  int open_status() const { return open_status_; }
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int open_status_ = 0;
};

}  // namespace tg::gale2
