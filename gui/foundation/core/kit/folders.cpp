/*
 * Lists the regular files that match a wildcard pattern, and copies, deletes and creates folder
 * trees through POSIX directory calls. A pattern is split into folder and file part, and
 * ListMatches turns the two into sorted names, which the finders hand out and DeleteFilesByPattern
 * unlinks. Both deletes first pass their folder through DeletableFolder, whose empty result means
 * refusal. Tree copy and tree removal read a folder's whole list of names before they work on its
 * entries, then recurse. No state is kept between calls.
 */
#include "gui/foundation/core/kit/folders.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

namespace {

// Length of the UTF-8 character that begins with byte c.
std::size_t CharLength(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80             ? 1
         : (u & 0xE0) == 0xC0 ? 2
         : (u & 0xF0) == 0xE0 ? 3
         : (u & 0xF8) == 0xF0 ? 4
                              : 1;
}

// Wildcard match: '*' any run of characters, '?' exactly one character,
// ASCII letters without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  // Only the latest '*' is remembered. On a mismatch it takes one more character and matching
  // resumes just behind it: "*ab" against "aab" fails at the second 'a', lets '*' take the first
  // 'a', and then matches "ab".
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      // A multi-byte character counts as one for '?'; the minimum keeps n inside the name when its
      // last character is cut short.
      n += std::min(CharLength(name[n]), name.size() - n);
    } else if (p < pattern.size() && tg::upper_ascii(pattern[p]) == tg::upper_ascii(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += std::min(CharLength(name[starN]), name.size() - starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// For "Oc*.*" and the name "Oc101" the first match fails for want of a dot; the second drops ".*"
// and matches "Oc*".
bool NameMatches(std::string_view pattern, std::string_view name) {
  if (WildcardMatch(pattern, name)) return true;
  // "x.*" also takes a name without extension, so "*.*" takes every name.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

bool ExtensionEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (tg::upper_ascii(a[i]) != tg::upper_ascii(b[i])) return false;
  return true;
}

struct Pattern {
  std::string folder;  // as given, "" for the current folder
  std::string file;
};

Pattern SplitPattern(std::string_view patternText) {
  const std::string p = tg::to_slash(patternText);
  return {tg::folder_of(p), tg::file_name_of(p)};
}

// The matching plain files of the pattern's folder, in byte order.
std::vector<std::string> ListMatches(const Pattern& pattern) {
  std::vector<std::string> names;
  // An extension without wildcard is compared again below. That includes an empty one, which keeps
  // only names whose extension is empty too.
  const std::string extension = SplitPathParts(pattern.file).extension;
  const bool anyExtension = extension.find_first_of("*?") != std::string::npos;
  const std::string folder =
      pattern.folder.empty() ? std::string("./") : tg::find_path(pattern.folder);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // This also drops "." and "..".
    if (name.empty() || name[0] == '.') continue;
    struct stat st;
    // stat follows links, so a link to a regular file is listed, while a dangling link or one to a
    // folder is not.
    if (::stat((tg::with_trailing_slash(folder) + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (!NameMatches(pattern.file, name)) continue;
    if (!anyExtension && !ExtensionEquals(SplitPathParts(name).extension, extension)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so the sort is what makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string WithoutTrailingSlashesKeepingRoot(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The folder a delete may work in: absolute, normalised and not the root;
// empty when it is none of these.
std::string DeletableFolder(std::string_view folder) {
  const std::string f = tg::to_slash(folder);
  if (f.empty() || f[0] != '/') return {};
  // The root test runs on the normalised and trimmed form, so a longer spelling that comes down to
  // "/" is refused as well.
  const std::string normal = WithoutTrailingSlashesKeepingRoot(MakeAbsolutePath(f, "/"));
  return normal == "/" ? std::string() : normal;
}

// Gives the owner the permissions in `bits` on `path` (never through a link).
void AddOwnerPermissions(const std::string& path, mode_t bits) {
  struct stat st;
  // chmod would act on the target of a link, hence the early return for links.
  if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
  // The mask 07777 drops the file type but keeps the set-id and sticky bits. A failed chmod is not
  // reported; the delete that follows shows the outcome.
  if ((st.st_mode & bits) != bits) ::chmod(path.c_str(), (st.st_mode & 07777) | bits);
}

// The names in `folder` other than "." and "..", read before any is changed;
// false when the folder cannot be listed.
bool ListEntries(const std::string& folder, std::vector<std::string>& names) {
  // POSIX leaves open whether readdir reports entries added or removed during the scan, so the
  // names are collected first. The handle is closed before a caller recurses, so a deep tree does
  // not hold one open per level.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return true;
}

// Works depth first. Failures on entries need no tracking, because rmdir refuses a folder that is
// not empty and its result is the one returned.
bool RemoveTree(const std::string& folder) {
  // Listing needs read permission, and removing entries needs write and search permission, so this
  // must come before ListEntries.
  AddOwnerPermissions(folder, S_IRWXU);
  if (std::vector<std::string> names; ListEntries(folder, names)) {
    for (const std::string& name : names) {
      const std::string path = folder + '/' + name;
      struct stat st;
      // lstat keeps a link to a folder out of the S_ISDIR branch: the link is unlinked and its
      // target is never entered.
      if (::lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        RemoveTree(path);
      } else {
        AddOwnerPermissions(path, S_IWUSR);
        ::unlink(path.c_str());
      }
    }
  } else {
    return false;
  }
  return ::rmdir(folder.c_str()) == 0;
}

// Follows links, so a link to a folder is accepted as either end of a copy.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CopyFile(const std::string& from, const std::string& to) {
  struct stat st;
  // A link in the destination is replaced, not written through.
  if (::lstat(to.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(to.c_str());
  // With an error code the copy does not throw; the code is not read, so a failed file is skipped
  // and the walk goes on.
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

// False only when `source` itself cannot be listed; the results for sub-folders are dropped.
// Sockets, pipes and devices fit no branch and are not copied.
bool CopyInto(const std::string& source, const std::string& destination) {
  std::vector<std::string> names;
  if (!ListEntries(source, names)) return false;
  for (const std::string& name : names) {
    const std::string from = source + '/' + name;
    const std::string to = destination + '/' + name;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // The second stat overwrites st with the link's target, so S_ISREG here judges the target.
      // Dangling links fail the stat.
      if (::stat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) CopyFile(from, to);
    } else if (S_ISDIR(st.st_mode)) {
      // A folder that already exists in the destination is not entered.
      if (::mkdir(to.c_str(), 0777) == 0) CopyInto(from, to);
    } else if (S_ISREG(st.st_mode)) {
      CopyFile(from, to);
    }
  }
  return true;
}

// Absolute path with links resolved; empty when realpath fails, for instance because the path does
// not exist.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

void FindFilesByPattern(std::string_view pattern, std::vector<std::string>& names) {
  for (std::string& name : ListMatches(SplitPattern(pattern))) names.push_back(std::move(name));
}

void FindFilesInFolder(std::string_view pattern, std::vector<std::string>& paths) {
  const Pattern p = SplitPattern(pattern);
  // The folder goes in front as the pattern gave it, not in the form find_path returned for
  // opening it.
  for (const std::string& name : ListMatches(p)) paths.push_back(p.folder + name);
}

void FindFilesRecursive(std::string_view pattern, std::vector<std::string>& names) {
  FindFilesByPattern(pattern, names);
}

bool CopyFolderTree(std::string_view sourceText, std::string_view destinationText) {
  const std::string source =
      tg::find_path(WithoutTrailingSlashesKeepingRoot(tg::to_slash(sourceText)));
  const std::string destination =
      tg::find_path(WithoutTrailingSlashesKeepingRoot(tg::to_slash(destinationText)));
  if (source.empty() || destination.empty() || !IsFolder(source) || !IsFolder(destination))
    return false;
  // Links could hide that one folder lies inside the other, so the resolved paths are compared.
  const std::string realSource = RealPath(source);
  const std::string realDestination = RealPath(destination);
  if (realSource.empty() || realDestination.empty()) return false;
  // A destination inside the source would make CopyInto keep finding the folders it has just
  // created. The slash added to the prefix stops "/a/b" from matching "/a/bc".
  if (realDestination == realSource ||
      realDestination.starts_with(tg::with_trailing_slash(realSource)))
    return false;
  return CopyInto(source, destination);
}

void DeleteFilesByPattern(std::string_view patternText) {
  Pattern pattern = SplitPattern(patternText);
  // The checked folder replaces the given one before anything is listed, so listing and deleting
  // work on the same place. A pattern without folder gives an empty string here and ends the call.
  pattern.folder = DeletableFolder(pattern.folder);
  if (pattern.folder.empty()) return;
  pattern.folder = tg::with_trailing_slash(pattern.folder);
  const std::vector<std::string> names = ListMatches(pattern);
  if (names.empty()) return;
  const std::string folder = tg::find_path(pattern.folder);
  // Unlinking needs write and search permission on the folder. With no match the function has
  // already returned and the folder's mode stays as it was.
  AddOwnerPermissions(folder, S_IWUSR | S_IXUSR);
  for (const std::string& name : names) {
    const std::string path = folder + name;
    AddOwnerPermissions(path, S_IWUSR);
    ::unlink(path.c_str());
  }
}

bool DeleteFolderTree(std::string_view folderText) {
  const std::string normal = DeletableFolder(folderText);
  if (normal.empty()) return false;
  const std::string folder = tg::find_path(normal);
  struct stat st;
  // DeletableFolder has cut trailing slashes; with one, lstat would resolve a link and a linked
  // folder would pass this test.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return RemoveTree(folder);
}

bool CreateFolderPath(std::string_view pathText) {
  const std::string path = tg::to_slash(pathText);
  if (IsAbsolutePath(path) && path[0] != '/') return false;  // a drive letter
  // Each '/' ends one level, outermost first, so a parent is there before its child. "/a/b/c.txt"
  // tries "/a/" and "/a/b/"; a path without '/' creates nothing and gives true.
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (slash == 0) continue;  // the root
    const std::string level = path.substr(0, slash + 1);
    if (!tg::folder_exists(level) && !tg::make_folder(level)) return false;
  }
  return true;
}

}  // namespace tg::gui
