/*
 * Turns a failed open of a step's file into error stop 1, reporting the path as the caller spelled
 * it.
 */
#include "gale3/step_files.h"

#include <cerrno>

#include "common/error_stop.h"
#include "common/paths.h"

namespace tg::gale3 {

namespace {

// A failed open need not set errno, so -1 stands in for 0; callers clear errno first to drop older
// errors.
int32_t open_status() { return errno != 0 ? errno : -1; }

}  // namespace

void open_input(LineReader& reader, const std::string& path) {
  errno = 0;
  if (!reader.open(find_path(path))) error_stop(kErrorNotFound, open_status(), path);
}

TextOut::TextOut(const std::string& path) : path_(find_path(path)) {
  errno = 0;
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) error_stop(kErrorNotFound, open_status(), path);
}

void TextOut::line(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.put('\n');
  out_.flush();
}

}  // namespace tg::gale3
