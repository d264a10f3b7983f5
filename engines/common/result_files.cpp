#include "common/result_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/file_identity.h"
#include "common/paths.h"

namespace tg {

namespace {
// A device or a pipe (/dev/null, or a link to one) holds no earlier result to
// keep and cannot be renamed over: it is written directly.
bool is_device(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); }

bool names_device(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && is_device(st);
}
}  // namespace


ResultFiles::ResultFiles(std::string control_file) : m_control_file(std::move(control_file)) {}

ResultFiles::~ResultFiles() {
  if (m_committed) return;
  for (File& f : m_files) f.discard();
}

void ResultFiles::add_input(std::string_view name, std::string what) {
  if (name.empty()) return;
  // A run may name thousands of inputs in one folder (a profile per site and
  // direction): each folder is resolved once.
  m_inputs.try_emplace(m_identities.of_found(find_path(name)), std::move(what));
}

void ResultFiles::refuse(const std::string& key, const std::string& why) const {
  console_line(fmt::format("{}: {}", key, why));
  error_stop(kErrorRead, 0, m_control_file);
}

ResultFiles::File& ResultFiles::add_output(std::string_view name, std::string key,
                                           FolderName folder) {
  // The stat of the lookup serves the folder check here and the device
  // check of the file.
  struct stat st;
  bool there = false;
  const std::string target = m_paths.find(name, st, there);
  if (there && S_ISDIR(st.st_mode)) {
    if (folder == FolderName::stop_not_found) error_stop(kErrorNotFound, 0, std::string(name));
    refuse(key, fmt::format("{} is a folder", name));
  }
  const std::string id = m_identities.of_found(target);
  if (const auto it = m_inputs.find(id); it != m_inputs.end())
    refuse(key, fmt::format("{} is {}", name, it->second));
  if (const auto [it, added] = m_outputs.try_emplace(id, key); !added)
    refuse(key, fmt::format("{} is the result of {} as well", name, it->second));
  const bool direct = there && is_device(st);
  return m_files.emplace_back(target, std::move(key), direct);
}

void ResultFiles::commit() {
  // Every file closed (a full disk shows at the close) before the first
  // target is replaced.
  for (File& f : m_files)
    if (f.written()) f.close();
  for (File& f : m_files)
    if (f.written()) f.replace_target();
  for (File& f : m_files) {
    if (!f.m_remove || f.m_direct) continue;
    std::error_code ec;
    std::filesystem::remove(f.m_target, ec);  // false without error when absent
    if (ec) error_stop(kErrorInternal, ec.value(), f.m_target);
  }
  m_committed = true;
}

ResultFiles::File::File(std::string target, std::string key)
    : File(target, std::move(key), names_device(target)) {}

ResultFiles::File::File(std::string target, std::string key, bool direct)
    : m_target(std::move(target)),
      m_partial(m_target + std::string(kPartialSuffix)),
      m_key(std::move(key)),
      m_direct(direct) {
  if (m_direct) {
    m_partial = m_target;
    return;
  }
  // What a killed run left behind.
  struct stat st;
  if (::stat(m_partial.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(m_partial.c_str());
}

ResultFiles::File::~File() {
  if (m_file != nullptr) std::fclose(m_file);
}

std::FILE* ResultFiles::File::stream() {
  if (m_file == nullptr) {
    if (m_placed || m_written) error_stop(kErrorInternal, 0, m_target);  // written once only
    m_file = std::fopen(m_partial.c_str(), "wb");
    if (m_file == nullptr) error_stop(kErrorNotFound, errno, m_target);
  }
  return m_file;
}

void ResultFiles::File::write(std::string_view text) {
  std::FILE* f = stream();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size())
    error_stop(kErrorInternal, errno, m_target);
}

void ResultFiles::File::close() {
  if (m_file == nullptr) return;
  const bool flushed = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
  const int flush_errno = errno;
  // A rename over an existing file makes the file system place the new
  // file's blocks and start writing them, in the rename (so that a crash
  // cannot leave the name empty). Started here, that work runs on the thread
  // that closes the result (a run's several writers at once) rather than in
  // commit(), one result after another; the rename then finds it done.
  struct stat st;
  if (flushed && !m_direct && ::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::sync_file_range(::fileno(m_file), 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: errors show below
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  m_written = true;
  if (!flushed || !closed) error_stop(kErrorInternal, flushed ? errno : flush_errno, m_target);
}

void ResultFiles::File::replace_target() {
  close();
  if (!m_direct && std::rename(m_partial.c_str(), m_target.c_str()) != 0)
    error_stop(kErrorInternal, errno, m_target);
  m_placed = true;
}

void ResultFiles::File::remove_target() {
  discard();
  m_written = false;  // nothing to place at commit()
  m_remove = true;
}

void ResultFiles::File::discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
    m_written = true;
  }
  if (m_written && !m_placed && !m_direct) std::remove(m_partial.c_str());
}

}  // namespace tg
