#include "gui/foundation/core/kit/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/paths.h"
#include "common/run_threads.h"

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

// The file a write to `path` replaces: `path` itself, or the file a symbolic
// link there names (the link stays); `exists` and `st` tell whether it is
// there and what it is. False when nothing can be written there: an empty
// path, a folder, a link that leads nowhere, something else than a file.
bool ResolveTarget(const std::string& path, std::string& target, struct stat& st, bool& exists) {
  if (path.empty() || path.back() == '/') return false;
  target = path;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) == nullptr) return false;
    target = resolved;
  }
  exists = ::stat(target.c_str(), &st) == 0;
  return !exists || S_ISREG(st.st_mode);
}

// A temporary file beside `target` holding `text`, with the permissions of
// the target when it exists; its descriptor, still open, or -1 (nothing
// left behind) when it cannot be made or written.
int WriteTemporary(const std::string& target, const struct stat& st, bool exists,
                   std::string_view text, LineEnd lineEnd, std::string& tempPath) {
  const int fd = CreateTemporaryBeside(target, tempPath);
  if (fd < 0) return -1;
  bool ok = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
  ok = ok && (lineEnd == LineEnd::crlf ? WriteAll(fd, WithCrLf(text)) : WriteAll(fd, text));
  if (ok) return fd;
  ::close(fd);
  ::unlink(tempPath.c_str());
  return -1;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view text, LineEnd lineEnd) {
  std::string target, tempPath;
  struct stat st;
  bool exists = false;
  if (!ResolveTarget(path, target, st, exists)) return false;
  const int fd = WriteTemporary(target, st, exists, text, lineEnd, tempPath);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tempPath.c_str());
  return ok;
}

FileWriteGroup::~FileWriteGroup() {
  for (const Staged& s : m_staged) ::unlink(s.temporary.c_str());
}

bool FileWriteGroup::Write(const std::string& path, std::string_view text, LineEnd lineEnd) {
  int64_t order = 0;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    order = m_calls++;
  }
  return Stage(order, path, text, lineEnd);
}

bool FileWriteGroup::Write(int64_t order, const std::string& path, std::string_view text,
                           LineEnd lineEnd) {
  return Stage(order, path, text, lineEnd);
}

bool FileWriteGroup::Stage(int64_t order, const std::string& path, std::string_view text,
                           LineEnd lineEnd) {
  Staged staged;
  staged.order = order;
  staged.path = path;
  struct stat st;
  bool ok = ResolveTarget(path, staged.target, st, staged.replaces);
  const int fd =
      ok ? WriteTemporary(staged.target, st, staged.replaces, text, lineEnd, staged.temporary) : -1;
  if (fd >= 0) {
    // The write-back of a file Commit() waits for starts now (a request,
    // which returns without waiting); Commit() waits for its end.
    if (WaitsFor(staged)) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ok = ::close(fd) == 0;
    if (!ok) ::unlink(staged.temporary.c_str());
  }
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (fd < 0 || !ok) {
    m_failed = true;
    return false;
  }
  m_staged.push_back(std::move(staged));
  return true;
}

namespace {

// True when the temporary file at `path` is on the disk (fdatasync).
bool FlushTemporary(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool flushed = fd >= 0 && ::fdatasync(fd) == 0;
  if (fd >= 0) flushed = (::close(fd) == 0) && flushed;
  return flushed;
}

// Threads that wait for the disk or rename during a FileWriteGroup::Commit().
constexpr std::size_t kMaxGroupCommitThreads = 8;

}  // namespace

bool FileWriteGroup::Commit(std::vector<std::string>* failed) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Staged> staged = std::move(m_staged);
  m_staged.clear();
  bool ok = !m_failed;
  m_failed = false;
  m_calls = 0;
  std::stable_sort(staged.begin(), staged.end(),
                   [](const Staged& a, const Staged& b) { return a.order < b.order; });
  const auto report = [&](const std::vector<char>& done) {
    for (std::size_t i = 0; i < staged.size(); ++i)
      if (!done[i] && failed != nullptr) failed->push_back(staged[i].path);
    return ok && std::find(done.begin(), done.end(), 0) == done.end();
  };
  if (m_wait == Wait::everyFile) {
    // Every file on the disk first, then the renames in order: a crash
    // leaves each target whole, and a later file in place only after the
    // earlier ones. The waits run on several threads, so that the file
    // system commits the files together instead of one journal commit
    // after another (their write-back runs since each was written). A file
    // that fails keeps its target as it was.
    std::vector<char> done(staged.size(), 0);
    tg::for_each_index<char>(
        staged.size(), std::min<std::size_t>(kMaxGroupCommitThreads, std::size_t(tg::run_threads())),
        [&](std::size_t i, char&) { done[i] = FlushTemporary(staged[i].temporary) ? 1 : 0; });
    for (std::size_t i = 0; i < staged.size(); ++i) {
      if (done[i] && ::rename(staged[i].temporary.c_str(), staged[i].target.c_str()) != 0)
        done[i] = 0;
      if (!done[i]) ::unlink(staged[i].temporary.c_str());
    }
    return report(done);
  }
  // The files of one target in order, one chain each; the chains run on
  // several threads, so that the waits of one file (for the disk, for the
  // removal of the file it replaces) overlap those of the others.
  std::vector<std::vector<std::size_t>> chains;
  std::unordered_map<std::string_view, std::size_t> chainOf;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const auto [at, added] = chainOf.try_emplace(staged[i].target, chains.size());
    if (added) chains.emplace_back();
    chains[at->second].push_back(i);
  }
  std::vector<char> done(staged.size(), 0);
  tg::for_each_index<char>(chains.size(),
                           std::min<std::size_t>(kMaxGroupCommitThreads, std::size_t(tg::run_threads())),
                           [&](std::size_t c, char&) {
                             for (const std::size_t i : chains[c]) {
                               const Staged& s = staged[i];
                               // A file that replaces another is on the disk before its rename
                               // (the request made at writing has mostly done the work by now).
                               const bool flushed = !s.replaces || FlushTemporary(s.temporary);
                               if (flushed && ::rename(s.temporary.c_str(), s.target.c_str()) == 0)
                                 done[i] = 1;
                               else
                                 ::unlink(s.temporary.c_str());
                             }
                           });
  return report(done);
}

bool WriteFileTo(FileWriteGroup* group, const std::string& path, std::string_view text) {
  return group != nullptr ? group->Write(path, text) : WriteWholeFile(path, text);
}

}  // namespace tg::gui
