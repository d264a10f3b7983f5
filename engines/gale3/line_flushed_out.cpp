/*
 * Writes each line with its newline and flushes it before returning.
 */
#include "line_flushed_out.h"

#include <cerrno>

#include "error_stop.h"
#include "paths.h"

namespace tg::gale3 {

LineFlushedOut::LineFlushedOut(const std::string& path) {
  // Cleared so that an older error is not reported as the status of this open; -1 covers a failure
  // that sets no errno.
  errno = 0;
  file_ = std::fopen(find_path(path).c_str(), "wb");
  if (file_ == nullptr) error_stop(kErrorNotFound, errno != 0 ? errno : -1, path);
}

LineFlushedOut::~LineFlushedOut() {
  if (file_ != nullptr) std::fclose(file_);
}

void LineFlushedOut::line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace tg::gale3
