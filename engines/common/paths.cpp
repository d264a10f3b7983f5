#include "common/paths.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/text.h"

namespace tg {

std::string to_slash(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string with_trailing_slash(std::string_view path) {
  std::string s(path);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string folder_key(std::string_view raw) { return with_trailing_slash(to_slash(trim(raw))); }

static bool stat_path(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

// The entry of `folder` whose name equals `name` without regard to ASCII case.
static bool find_entry_nocase(const std::string& folder, const std::string& name,
                              std::string& found) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (iequals(e->d_name, name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

static std::string lower_ascii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string find_path(std::string_view path_in) {
  const std::string path = to_slash(path_in);
  struct stat st;
  if (path.empty() || stat_path(path, st)) return path;
  // Walk component by component, keeping exact matches and replacing the
  // rest by a case-insensitive match in the folder found so far.
  std::string built;
  std::size_t i = 0;
  if (path[0] == '/') {
    built = "/";
    i = 1;
  }
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    const std::string comp = path.substr(i, slash - i);
    const bool last = slash >= path.size();
    if (!comp.empty()) {
      std::string candidate = built + comp;
      if (comp != "." && comp != ".." && !stat_path(candidate, st)) {
        std::string found;
        if (find_entry_nocase(built, comp, found))
          candidate = built + found;
        else if (!last)
          return path;  // a missing folder: report the name as given
        // A missing last name keeps its spelling inside the folder found, so a
        // new file goes into the existing folder whatever its capitals.
      }
      built = candidate;
    }
    if (!last) built += '/';
    i = slash + 1;
  }
  return built;
}

int read_found_file(const std::string& name, std::string& out, std::string* found) {
  const std::string path = to_slash(name);
  int status = read_file_status(path, out);
  std::string read = path;
  if (status != 0) {
    // Not there as spelled: another spelling of the name, or the reason.
    std::string other = find_path(path);
    if (other != path) {
      status = read_file_status(other, out);
      read = std::move(other);
    }
  }
  if (found != nullptr) *found = std::move(read);
  return status;
}

std::string PathFinder::find(std::string_view path) {
  struct stat st;
  bool there = false;
  return find(path, st, there);
}

std::string PathFinder::find(std::string_view path_in, struct stat& st, bool& there) {
  there = false;
  const std::string path = to_slash(path_in);
  const std::size_t k = path.rfind('/');
  const std::string folder = k == std::string::npos ? std::string() : path.substr(0, k + 1);
  const std::string name = path.substr(folder.size());
  if (name.empty() || name == "." || name == "..") {
    std::string found = find_path(path);
    there = stat_path(found, st);
    return found;
  }
  auto [it, added] = m_folders.try_emplace(folder);
  Folder& f = it->second;
  if (added) f.found = folder.empty() ? std::string() : find_path(folder);
  const std::string candidate = f.found + name;
  if (stat_path(candidate, st)) {
    there = true;
    return candidate;
  }
  // Not there as spelled: a case-insensitive match among the folder's
  // entries (the first in listing order, as find_path takes it).
  struct stat fs;
  const std::string listed = f.found.empty() ? std::string(".") : f.found;
  if (!stat_path(listed, fs)) return candidate;
  if (!f.has_list || fs.st_mtim.tv_sec != f.listed.tv_sec ||
      fs.st_mtim.tv_nsec != f.listed.tv_nsec) {
    f.names.clear();
    f.has_list = true;
    f.listed = fs.st_mtim;
    if (DIR* d = ::opendir(listed.c_str())) {
      while (dirent* e = ::readdir(d)) f.names.try_emplace(lower_ascii(e->d_name), e->d_name);
      ::closedir(d);
    }
  }
  const auto match = f.names.find(lower_ascii(name));
  if (match == f.names.end()) return candidate;
  std::string found = f.found + match->second;
  there = stat_path(found, st);
  return found;
}

FolderListing::FolderListing(const std::string& folder)
    : m_found(folder.empty() ? std::string() : with_trailing_slash(find_path(folder))) {
  if (DIR* d = ::opendir(m_found.empty() ? "." : m_found.c_str())) {
    while (dirent* e = ::readdir(d)) {
      m_types.try_emplace(e->d_name, e->d_type);
      m_lower.try_emplace(lower_ascii(e->d_name), e->d_name);
    }
    ::closedir(d);
  }
}

bool FolderListing::has_file(std::string_view name) const {
  auto it = m_types.find(std::string(name));
  if (it == m_types.end()) {
    const auto match = m_lower.find(lower_ascii(name));
    if (match == m_lower.end()) return false;
    it = m_types.find(match->second);
  }
  if (it->second == DT_REG) return true;
  if (it->second != DT_LNK && it->second != DT_UNKNOWN) return false;
  // A link, or a file system that gives no types: the entry's stat decides.
  struct stat st;
  return stat_path(m_found + it->first, st) && S_ISREG(st.st_mode);
}

// A name there as spelled costs one stat; find_path looks up the others.
bool file_exists(const std::string& path) {
  struct stat st;
  return (stat_path(to_slash(path), st) || stat_path(find_path(path), st)) && S_ISREG(st.st_mode);
}

bool folder_exists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return (stat_path(to_slash(path), st) || stat_path(find_path(path), st)) && S_ISDIR(st.st_mode);
}

bool make_folder(const std::string& path) {
  if (path.empty()) return false;
  if (folder_exists(path)) return true;
  std::string p = to_slash(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // A parent spelled in another case is used as it exists.
  const std::string parent = folder_of(p);
  const std::string target = (parent.empty() ? std::string() : find_path(parent)) + file_name_of(p);
  return ::mkdir(target.c_str(), 0777) == 0 || folder_exists(target);
}

std::string current_folder() {
  std::vector<char> buf(PATH_MAX);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "./";
    buf.resize(buf.size() * 2);
  }
  return with_trailing_slash(buf.data());
}

bool change_folder(const std::string& path) { return ::chdir(find_path(path).c_str()) == 0; }

std::string absolute_path(std::string_view path) {
  std::string p = to_slash(path);
  if (!p.empty() && p[0] == '/') return p;
  return current_folder() + p;
}

std::string folder_of(std::string_view path) {
  const std::string p = to_slash(path);
  const std::size_t k = p.rfind('/');
  return k == std::string::npos ? std::string() : p.substr(0, k + 1);
}

std::string file_name_of(std::string_view path) {
  const std::string p = to_slash(path);
  const std::size_t k = p.rfind('/');
  return k == std::string::npos ? p : p.substr(k + 1);
}

std::string_view name_part_fault(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name == "." || name == "..") return "names a folder, not a file";
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return "holds a folder separator: the result would leave its folder";
  return {};
}

bool is_safe_name_part(std::string_view name) { return name_part_fault(name).empty(); }

}  // namespace tg
