#include "common/file_identity.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "common/paths.h"

namespace tg {
namespace {

std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string identity_of_found(const std::string& found) {
  namespace fs = std::filesystem;
  const fs::path p = fs::path(absolute_path(found)).lexically_normal();
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(p, ec);
  return lower_case((ec ? p : resolved).string());
}

}  // namespace

std::string file_identity(std::string_view name) { return identity_of_found(find_path(name)); }

std::string FileIdentities::of_found(const std::string& found) {
  namespace fs = std::filesystem;
  const fs::path p = fs::path(absolute_path(found)).lexically_normal();
  const fs::path name = p.filename();
  if (name.empty() || name == "." || name == "..") return identity_of_found(found);
  // A name that is no link (or not there yet) resolves to its folder's
  // identity and its name, as weakly_canonical makes it: one lstat per name,
  // the folder resolved once. A link is resolved whole.
  struct stat st;
  if (::lstat(p.c_str(), &st) == 0 ? S_ISLNK(st.st_mode) : errno != ENOENT)
    return identity_of_found(found);
  const std::string folder = p.parent_path().string();
  auto [it, added] = m_folders.try_emplace(folder);
  if (added) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(p.parent_path(), ec);
    it->second = ec ? std::string() : resolved.string();
  }
  if (it->second.empty()) return identity_of_found(found);
  return lower_case((fs::path(it->second) / name).string());
}

}  // namespace tg
