/*
 * Writes result files through one C stream, whose error flag gathers failed writes until close()
 * turns them into an error stop.
 */
#include "galeground/result_file.h"

#include <cerrno>

#include "common/error_stop.h"

namespace tg::galeground {

int open_status() { return errno != 0 ? errno : 1; }

ResultFile::~ResultFile() {
  if (file_) std::fclose(file_);
}

void ResultFile::create(const std::string& path) {
  if (file_) close();
  path_ = path;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) error_stop(kErrorNotFound, open_status(), path);
}

void ResultFile::line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

void ResultFile::close() {
  if (!file_) return;
  errno = 0;
  // The flag must be read before fclose ends the stream; clearing file_ afterwards keeps the
  // destructor from closing it again.
  const bool failed = std::ferror(file_) != 0;
  const bool close_failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed || close_failed) error_stop(kErrorNotFound, open_status(), path_);
}

}  // namespace tg::galeground
