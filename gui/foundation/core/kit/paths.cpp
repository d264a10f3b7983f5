#include "gui/foundation/core/kit/paths.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "common/paths.h"
#include "common/text.h"

namespace tg::gui {

namespace {

std::mutex g_documentsMutex;
std::string g_documentsFolder;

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

std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Resolves "." and ".." of `relative` on top of the absolute folder
// `folder` (ends in '/'). The folder is normalised by the same rule first, so
// that a base such as "/P/case/./" is the folder "/P/case" and a "../" of
// `relative` leaves "case", not the ".". A trailing '/' of `relative` is kept.
// Components are kept as views into the two texts ("." and empty ones
// skipped, ".." leaving the last folder; at the root it stays at the root, as
// the platform's full-path rules have it): a project of many sites resolves
// several paths per site.
std::string NormaliseAgainst(std::string_view folder, std::string_view relative) {
  std::vector<std::string_view> kept;
  auto apply = [&kept](std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string_view::npos) slash = path.size();
      const std::string_view c = path.substr(start, slash - start);
      start = slash + 1;
      if (c.empty() || c == ".") continue;
      if (c == "..") {
        if (!kept.empty()) kept.pop_back();
        continue;
      }
      kept.push_back(c);
    }
  };
  apply(folder);
  apply(relative);
  std::string out = "/";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (!relative.empty() && relative.back() == '/' && out.back() != '/') out += '/';
  return out;
}

}  // namespace

void SetMyDocumentsFolder(std::string folder) {
  const std::lock_guard lock(g_documentsMutex);
  g_documentsFolder = StripTrailingSlashes(tg::to_slash(folder));
}

std::string GetMyDocumentsFolder() {
  const std::lock_guard lock(g_documentsMutex);
  return g_documentsFolder;
}

std::string GetDefaultProjectFolder() { return GetMyDocumentsFolder(); }

bool IsAbsolutePath(std::string_view path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || HasDriveLetter(path);
}

PathParts SplitPathParts(std::string_view path) {
  PathParts parts;
  std::string p = tg::to_slash(path);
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
  const std::string path = tg::trim(pathIn);
  if (path.empty() || !IsAbsolutePath(path)) return path;
  const std::string base = tg::to_slash(tg::trim(baseIn));
  if (base.empty()) return path;

  // The path's folders and its last name; the name is never matched against
  // a folder of the base.
  const std::string p = tg::to_slash(path);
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
  const std::string path = tg::to_slash(tg::trim_view(pathIn));
  if (HasDriveLetter(path)) return path;
  const std::string base = tg::to_slash(tg::trim_view(baseIn));
  std::string folder;
  if (base.empty()) {
    folder = tg::current_folder();
  } else if (HasDriveLetter(base)) {
    // Kept by text, so that the caller reports the path missing by its name.
    return path.empty() ? StripTrailingSlashes(base) : tg::with_trailing_slash(base) + path;
  } else {
    folder = tg::with_trailing_slash(base[0] == '/' ? base : tg::current_folder() + base);
  }
  if (path.empty()) return StripTrailingSlashes(NormaliseAgainst(folder, ""));
  if (path[0] == '/') return NormaliseAgainst("/", path);
  return NormaliseAgainst(folder, path);
}

std::string GetShortFullPath(std::string_view path) { return MakeAbsolutePath(path, {}); }

std::string ResolveRelativePath(std::string_view pathIn, std::string_view baseIn) {
  if (HasDriveLetter(pathIn)) return std::string(pathIn);
  const std::string path = tg::to_slash(pathIn);
  if (!path.empty() && path[0] == '/') return path;
  const std::string base = tg::to_slash(baseIn);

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

}  // namespace tg::gui
