#include "common/paths.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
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

std::string without_trailing_slash(std::string_view path) {
  std::string s(path);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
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
      const auto [it, added] = m_types.try_emplace(e->d_name, e->d_type);
      if (added) m_order.push_back(&it->first);
    }
    ::closedir(d);
  }
}

bool FolderListing::has_file(std::string_view name) const {
  auto it = m_types.find(name);
  if (it == m_types.end()) {
    if (!m_has_lower) {
      m_has_lower = true;
      for (const std::string* entry : m_order) m_lower.try_emplace(lower_ascii(*entry), entry);
    }
    const auto match = m_lower.find(lower_ascii(name));
    if (match == m_lower.end()) return false;
    it = m_types.find(*match->second);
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
  const std::string p = without_trailing_slash(to_slash(path));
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

// --- The desktop side's path texts ---

namespace {

bool HasDriveLetter(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// The components of a '/' path; empty components (from "//" or a trailing
// '/') are dropped, except that an absolute path's first component is the
// empty root.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    out.emplace_back();
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) out.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// Resolves "." and ".." of `relative` on top of the absolute folder
// `folder` (ends in '/'). The folder is normalised by the same rule first, so
// that a base such as "/P/case/./" is the folder "/P/case" and a "../" of
// `relative` leaves "case", not the ".". A trailing '/' of `relative` is kept.
// Components are written straight into the result ("." and empty ones
// skipped, ".." leaving the last folder; at the root it stays at the root, as
// the platform's full-path rules have it): a project of many sites resolves
// several paths per site.
std::string NormaliseAgainst(std::string_view folder, std::string_view relative) {
  // Written as "/a/b/c" into a buffer large enough for both texts (each may
  // gain a leading '/', and the result a trailing one): each kept component
  // is '/' and its name, so ".." cuts the text back to the last '/'.
  std::string out(folder.size() + relative.size() + 3, '\0');
  char* const first = out.data();
  char* w = first;
  auto apply = [&](std::string_view path) {
    const char* p = path.data();
    const char* const end = p + path.size();
    for (;;) {
      const char* q = p;
      while (q < end && *q != '/') ++q;
      const auto n = static_cast<std::size_t>(q - p);
      if (n == 2 && p[0] == '.' && p[1] == '.') {
        while (w > first && *--w != '/') {
        }
      } else if (n > 0 && !(n == 1 && p[0] == '.')) {
        *w++ = '/';
        std::memcpy(w, p, n);
        w += n;
      }
      if (q == end) break;
      p = q + 1;
    }
  };
  // A folder without '.' or "//" is its own normal form: copied whole (the
  // same components the loop would keep), less its trailing '/'.
  if (!folder.empty() && folder[0] == '/' && folder.find('.') == std::string_view::npos &&
      folder.find("//") == std::string_view::npos) {
    const std::size_t n = folder.size() - (folder.back() == '/' ? 1 : 0);
    std::memcpy(w, folder.data(), n);
    w += n;
  } else {
    apply(folder);
  }
  apply(relative);
  if (w == first) *w++ = '/';
  if (!relative.empty() && relative.back() == '/' && w[-1] != '/') *w++ = '/';
  out.resize(static_cast<std::size_t>(w - first));
  return out;
}

// `text` with '\' read as '/': the text itself, or a copy in `copy` when it
// holds a '\'.
std::string_view SlashView(std::string_view text, std::string& copy) {
  if (text.find('\\') == std::string_view::npos) return text;
  copy = to_slash(text);
  return copy;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || HasDriveLetter(path);
}

PathParts SplitPathParts(std::string_view path) {
  PathParts parts;
  std::string p = to_slash(path);
  if (HasDriveLetter(p)) {
    parts.drive = p.substr(0, 2);
    p.erase(0, 2);
  }
  const std::size_t slash = p.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.folder = p.substr(0, nameStart);
  const std::string file = p.substr(nameStart);
  const std::size_t dot = file.rfind('.');
  parts.name = dot == std::string::npos ? file : file.substr(0, dot);
  parts.extension = dot == std::string::npos ? std::string() : file.substr(dot);
  return parts;
}

FolderAndFileName SplitFolderAndFileName(std::string_view path) {
  const PathParts parts = SplitPathParts(path);
  return {parts.drive + parts.folder, parts.name + parts.extension};
}

std::string MakeRelativePath(std::string_view pathIn, std::string_view baseIn) {
  const std::string path = trim(pathIn);
  if (path.empty() || !IsAbsolutePath(path)) return path;
  const std::string base = to_slash(trim(baseIn));
  if (base.empty()) return path;

  // The path's folders and its last name; the name is never matched against
  // a folder of the base.
  const std::string p = to_slash(path);
  const std::size_t slash = p.rfind('/');
  const std::string name = p.substr(slash + 1);
  const std::vector<std::string> folders = Components(std::string_view(p).substr(0, slash + 1));
  const std::vector<std::string> baseFolders = Components(base);
  if (folders.empty() || baseFolders.empty() || folders[0] != baseFolders[0]) return path;
  // Below the root "/" the first folder plays the part of a drive: a path
  // that shares nothing with the base there (another mount, another tree)
  // stays absolute, so that it still names its file when the project moves.
  if (folders[0].empty()) {
    const std::string& top = folders.size() > 1 ? folders[1] : name;
    if (baseFolders.size() < 2 || top != baseFolders[1]) return path;
  }

  std::size_t shared = 0;
  while (shared < folders.size() && shared < baseFolders.size() &&
         folders[shared] == baseFolders[shared])
    ++shared;
  std::string out;
  if (shared == baseFolders.size()) {
    out = "./";
  } else {
    for (std::size_t i = shared; i < baseFolders.size(); ++i) out += "../";
  }
  for (std::size_t i = shared; i < folders.size(); ++i) out += folders[i] + '/';
  out += name;
  return out;
}

std::string MakeAbsolutePath(std::string_view pathIn, std::string_view baseIn) {
  std::string pathCopy, baseCopy;
  const std::string_view path = SlashView(trim_view(pathIn), pathCopy);
  if (HasDriveLetter(path)) return std::string(path);
  const std::string_view base = SlashView(trim_view(baseIn), baseCopy);
  // The folder with or without its last '/': NormaliseAgainst reads both alike.
  std::string folderCopy;
  std::string_view folder = base;
  if (base.empty()) {
    folder = folderCopy = current_folder();
  } else if (HasDriveLetter(base)) {
    // Kept by text, so that the caller reports the path missing by its name.
    return path.empty() ? without_trailing_slash(base)
                        : with_trailing_slash(base) + std::string(path);
  } else if (base[0] != '/') {
    folder = folderCopy = current_folder() + std::string(base);
  }
  if (path.empty()) return without_trailing_slash(NormaliseAgainst(folder, ""));
  if (path[0] == '/') return NormaliseAgainst("/", path);
  return NormaliseAgainst(folder, path);
}

std::string GetShortFullPath(std::string_view path) { return MakeAbsolutePath(path, {}); }

std::string ResolveRelativePath(std::string_view pathIn, std::string_view baseIn) {
  if (HasDriveLetter(pathIn)) return std::string(pathIn);
  const std::string path = to_slash(pathIn);
  if (!path.empty() && path[0] == '/') return path;
  const std::string base = to_slash(baseIn);

  std::vector<std::string> parts;
  for (const std::string& c : Components(path))
    if (!c.empty()) parts.push_back(c);
  if (parts.empty()) return {};
  if (parts[0] != "." && parts[0] != "..") return {};

  // The base's folders, then the path's components on top of them. The
  // root, or a drive, cannot be climbed above.
  const bool rooted = !base.empty() && base[0] == '/';
  std::vector<std::string> kept;
  std::size_t floor = 0;
  for (const std::string& c : Components(base)) {
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (kept.size() > floor) kept.pop_back();
      continue;
    }
    if (kept.empty() && HasDriveLetter(c)) floor = 1;
    kept.push_back(c);
  }
  std::size_t fromBase = kept.size();  // leading components that came from the base
  for (const std::string& c : parts) {
    if (c == ".") continue;
    if (c == "..") {
      if (kept.size() <= floor) return {};
      kept.pop_back();
      fromBase = std::min(fromBase, kept.size());
      continue;
    }
    kept.push_back(c);
  }
  // Each base folder keeps its '/', so "./" gives the base folder itself.
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < fromBase; ++i) out += kept[i] + '/';
  for (std::size_t i = fromBase; i < kept.size(); ++i) {
    if (i > fromBase) out += '/';
    out += kept[i];
  }
  return out;
}

bool IsValidPathText(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
      case '"':
      case '<':
      case '>':
      case '|':
      case '*':
      case '?':
      case '\\':
      case '/':
      case ':':
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace tg
