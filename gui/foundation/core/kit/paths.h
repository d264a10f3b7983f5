// Path texts of the desktop programs: the documents folder, splitting a path,
// storing a path relative to a file's folder and turning it back into a full
// path, and the check of names the user types.
//
// The separator is '/'; a '\' from a file made by the Windows edition is read
// as '/'. A folder text ends in '/'. A path that begins with a drive letter
// ("C:") names nothing here: it is kept as it stands, so that the code that
// uses it reports it missing by its name.
#pragma once

#include <string>
#include <string_view>

namespace tg::gui {

// The user's documents folder, without trailing '/'. The Qt layer sets it once
// at start-up (from the platform's documents location); empty until then.
void SetMyDocumentsFolder(std::string folder);
std::string GetMyDocumentsFolder();
// The folder the new-project dialog starts in: the documents folder.
std::string GetDefaultProjectFolder();

// True for a path that is not relative to anything: it begins with '/' (or
// '\'), or with a drive letter and ':' (kept, and reported missing when used).
bool IsAbsolutePath(std::string_view path);

// The parts of a path: drive ("C:" for a drive-letter path, else empty),
// folder (up to and including the last '/'), name (without extension) and
// extension (from the last '.' of the name, point included).
struct PathParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;
};
PathParts SplitPathParts(std::string_view path);

// Folder (drive and folder part, ending in '/' when the path has one) and
// file name (name and extension).
struct FolderAndFileName {
  std::string folder;
  std::string fileName;
};
FolderAndFileName SplitFolderAndFileName(std::string_view path);

// `path` relative to the folder `base`, for storing in a file: "./" or one
// "../" per folder of `base` below the folders they share, then the rest of
// the path ("/P/A/x.txt" against "/P/B/" gives "../A/x.txt", a path equal to
// the base gives "./"). A base without trailing '/' is a folder all the same.
// The path (trimmed) is returned unchanged when it is empty or relative, or
// when its first component differs from the base's (another drive), or,
// below "/", when its first folder differs from the base's (nothing shared
// below the root). Components compare exactly, with case.
std::string MakeRelativePath(std::string_view path, std::string_view base);

// `path` made full against the folder `base` ("." and ".." resolved by text,
// a trailing '/' kept): an absolute path is only normalised, a drive-letter
// path only gets '/' for '\', and an empty path gives the base without its
// trailing '/'. A relative base is taken against the current folder, and an
// empty base means the current folder. The base need not exist; the current
// folder is never changed.
std::string MakeAbsolutePath(std::string_view path, std::string_view base);

// `path` made full against the current folder, by text.
std::string GetShortFullPath(std::string_view path);

// A stored relative path resolved against `base` by text alone: "./" and
// "../" components, then the rest ("../../x/y.tpk" against "/A/B/C" gives
// "/A/x/y.tpk"). An absolute path is returned unchanged (with '/' for '\'), a
// drive-letter path as given. Empty when the path has no components, when it
// does not begin with a "." or ".." component ("Data/x" names nothing), or
// when it climbs above the root.
std::string ResolveRelativePath(std::string_view path, std::string_view base);

// True when every character of `text` may stand in a file or folder name: no
// control character, no '"', '<', '>', '|', no wildcard '*' or '?', no
// separator '\', '/' or ':'. Checked by character, so every Japanese character
// passes. The empty text is valid.
bool IsValidPathText(std::string_view text);

}  // namespace tg::gui
