#include "gui/foundation/core/kit/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/paths.h"

namespace tg::gui {

LineEnd DetectLineEnd(std::string_view bytes) {
  const std::size_t lf = bytes.find('\n');
  return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r' ? LineEnd::crlf
                                                                         : LineEnd::lf;
}

namespace {

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new, empty file beside `target`, created exclusively (mode 0666 less the
// umask, as any new file gets); -1 when none can be created.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath) {
  const std::string folder = tg::folder_of(target);
  const std::string name = tg::file_name_of(target);
  std::random_device seed;
  std::minstd_rand draw(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = fmt::format("{}.{}.{:08x}.tmp", folder, name, static_cast<unsigned>(draw()));
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view text, LineEnd lineEnd) {
  if (path.empty() || path.back() == '/') return false;
  std::string target = path;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) == nullptr) return false;
    target = resolved;
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;

  std::string tempPath;
  const int fd = CreateTemporaryBeside(target, tempPath);
  if (fd < 0) return false;
  bool ok = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && (lineEnd == LineEnd::crlf ? WriteAll(fd, WithCrLf(text)) : WriteAll(fd, text));
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tempPath.c_str());
  return ok;
}

}  // namespace tg::gui
