/*
 * Folder and path helpers for setting up a project, plus the check of a chosen range of years. The
 * path functions share one convention: trailing separators are stripped first and a single '/' is
 * added back where a folder is meant, so joining never doubles it. Only EnsureProjectFolders
 * creates anything; the others compute a result or look at what exists.
 */
#include "gui/foundation/core/project/project_layout.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

namespace {

// Used as a run-time format string with the folder as its one argument, so a changed text may hold
// no other placeholder.
constexpr const char* kProjectDataDenied = "Error. Access denied to project data folder.\n[{}]";
constexpr const char* kLibraryDenied = "Error. Access denied to library folder.\n[{}]";

struct LayoutFolder {
  const char* relative;
  const char* message;
};
// Parents stand before their subfolders, because the folders are made one by one in this order.
constexpr LayoutFolder kLayout[] = {
    {"Project/", kProjectDataDenied},      {"Project/EtV/", kProjectDataDenied},
    {"Library/", kLibraryDenied},          {"Library/Typhoon_DB/", kLibraryDenied},
    {"Library/WS_Ratio/", kLibraryDenied},
};

// A root "/" becomes empty, which callers must allow for.
std::string WithoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  return std::string(path);
}

// Byte offsets of the UTF-8 characters of `text`, with text.size() at the end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

bool EnsureProjectFolders(const std::string& projectFolder, tg::gui::UiService& ui) {
  for (const auto& [relative, message] : kLayout) {
    // Plain joining: projectFolder must already end in a separator.
    const std::string folder = projectFolder + relative;
    if (tg::folder_exists(folder)) continue;
    // make_folder finds the parent without regard to case, as the layout
    // folders above were found.
    if (!tg::make_folder(folder) || !tg::folder_exists(folder)) {
      ui.ShowMessage(fmt::format(fmt::runtime(message), folder));
      return false;
    }
  }
  return true;
}

std::string EffectiveProjectName(std::string_view text) {
  std::string name = tg::trim(text);
  return name.empty() ? std::string("Untitled") : name;
}

std::string NewProjectFolder(std::string_view chosenFolder, std::string_view name, bool ownFolder) {
  if (chosenFolder.empty()) return {};
  // A chosen "/" is stripped to nothing and gets its slash back here, so the root survives.
  std::string folder = WithoutTrailingSeparators(tg::to_slash(chosenFolder)) + "/";
  if (ownFolder) folder += std::string(name) + "/";
  return folder;
}

std::string NewProjectFilePath(std::string_view chosenFolder, std::string_view name,
                               bool ownFolder) {
  const std::string folder = NewProjectFolder(chosenFolder, name, ownFolder);
  if (folder.empty()) return {};
  return folder + std::string(name) + ".tgp";
}

std::string NearestExistingFolder(std::string_view folder) {
  std::string path = tg::trim(folder);
  if (path.empty() || tg::folder_exists(path)) return path;
  // Each pass cuts one component, so the loop ends. If only "/a" exists, "/a/b/c" goes to "/a/b/"
  // and then returns "/a/".
  for (;;) {
    path = WithoutTrailingSeparators(path);
    if (path.empty()) return "/";
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;  // a relative name: nothing above it
    path.resize(slash + 1);
    if (path == "/" || tg::folder_exists(path)) return path;
  }
}

std::string NewProjectStartFolder(std::string_view documents, std::string_view home) {
  for (const std::string_view candidate : {documents, home}) {
    // A candidate that leads only to "/" is empty after stripping, so the next one is tried before
    // the root is used.
    const std::string found = WithoutTrailingSeparators(NearestExistingFolder(candidate));
    if (!found.empty() && tg::folder_exists(found)) return found;
  }
  return "/";
}

std::string CompactPath(std::string_view path, int maxChars) {
  const std::vector<std::size_t> starts = CharacterStarts(path);
  // The list has one extra entry for the end of the text, hence the minus one.
  const int count = static_cast<int>(starts.size()) - 1;
  if (count <= maxChars) return std::string(path);
  const int room = maxChars - 3;
  // No room for any character of the path: a limit of 2 gives "..", and zero or less gives an
  // empty text.
  if (room <= 0)
    return std::string("...").substr(0, static_cast<std::size_t>(std::max(0, maxChars)));
  // The last component with its separator, as far as it fits, then the start.
  const std::size_t slash = path.find_last_of('/');
  int tailChars = 0;
  if (slash != std::string_view::npos) {
    for (std::size_t i = slash; i < path.size(); ++i)
      if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) ++tailChars;
  }
  tailChars = std::min(tailChars, room);
  // For "/home/user/data/site.tgp" and a limit of 16, room is 13, the tail "/site.tgp" takes 9 and
  // the head 4, giving "/hom.../site.tgp".
  const int headChars = room - tailChars;
  const std::size_t headEnd = starts[static_cast<std::size_t>(headChars)];
  const std::size_t tailStart = starts[static_cast<std::size_t>(count - tailChars)];
  return std::string(path.substr(0, headEnd)) + "..." + std::string(path.substr(tailStart));
}

PeriodCheck CheckTyphoonDbPeriod(int& first, int& last, int dbFirst, int dbLast) {
  const auto available = [&](int year) {
    return year >= 1941 && year <= 2040 && year >= dbFirst && year <= dbLast;
  };
  if (!available(first)) return PeriodCheck::FirstUnavailable;
  if (!available(last)) return PeriodCheck::LastUnavailable;
  // The swap changes the caller's variables, even if the period then proves too short. It must
  // come before the lengths are counted.
  if (first > last) std::swap(first, last);
  // Both ends count: 2000 to 2009 is ten years and passes the first test, 2000 to 2008 does not.
  // The second test asks for ten years from kPeriodBaseYear up to the last year.
  if (last - first + 1 < 10 || last - (kPeriodBaseYear - 1) < 10) return PeriodCheck::TooShort;
  return PeriodCheck::Ok;
}

}  // namespace tg::gui
