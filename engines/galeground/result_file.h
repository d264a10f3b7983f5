// Result files of GaleGround: created anew, written whole lines at a time,
// and checked when closed, so that a failed write is never taken for success.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tg::galeground {

// The status that an open failure passes to the error stop: errno, or 1
// when the failure left none.
int open_status();

class ResultFile {
 public:
  ResultFile() = default;
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // Creates (or truncates) the file; a failure is error stop 1 naming it.
  void create(const std::string& path);
  // Appends the text and a line end.
  void line(std::string_view text);
  // Flushes and closes; a failed write is error stop 1 naming the file.
  void close();
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace tg::galeground
