// An output text file whose every line reaches the disk at once, for files
// that must keep the lines written so far when a later read ends the run
// through the error stop (which does not unwind the stack).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "free_format.h"

namespace tg::gale3 {

class LineFlushedOut {
 public:
  // Created or replaced (an existing file whose name differs only in case is
  // the one replaced); error stop 1 with the open status and `path` when it
  // cannot be opened.
  explicit LineFlushedOut(const std::string& path);
  ~LineFlushedOut();
  LineFlushedOut(const LineFlushedOut&) = delete;
  LineFlushedOut& operator=(const LineFlushedOut&) = delete;

  void line(std::string_view text);
  void line(const FreeLine& text) { line(text.str()); }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace tg::gale3
