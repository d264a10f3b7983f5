#include "gale2/result_file.h"

#include <cerrno>

#include "common/error_stop.h"
#include "common/paths.h"

namespace tg::gale2 {

ResultFile::~ResultFile() {
  if (file_) std::fclose(file_);
}

bool ResultFile::open(const std::string& path, Mode mode) {
  path_ = path;
  errno = 0;
  // The folder is found as every input is, without regard to ASCII case, so
  // a file lands in the folder that the folder test found.
  file_ = std::fopen(find_path(path).c_str(), mode == Mode::append ? "ab" : "wb");
  open_status_ = file_ ? 0 : (errno != 0 ? errno : EIO);
  return file_ != nullptr;
}

void ResultFile::open_or_stop(const std::string& path) {
  if (!open(path)) error_stop(kErrorNotFound, open_status_, path);
}

void ResultFile::line(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
      std::fputc('\n', file_) == EOF) {
    error_stop(kErrorInternal, errno, path_);
  }
}

void ResultFile::write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    error_stop(kErrorInternal, errno, path_);
}

void ResultFile::close() {
  if (!file_) return;
  const bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
  const bool close_failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed || close_failed) error_stop(kErrorInternal, errno, path_);
}

}  // namespace tg::gale2
