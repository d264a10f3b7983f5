// Folders of the desktop programs: listing the files that match a wildcard
// pattern, and copying, deleting and creating folder trees. Nothing here
// follows a symbolic link into another tree, and the deletes refuse any path
// that could reach beyond the folder meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tg::gui {

// Appends to `names` the names (without folder) of the files in the pattern's
// folder that match its last component, a wildcard pattern ("/case/*.txt",
// "/case/Oc101.txt"): '*' any characters, '?' one character, ASCII letters
// without regard to case, "*.*" every name. When the pattern's extension holds
// no wildcard a name's extension must equal it (".dat" does not take
// ".data"). Folders, hidden files (names beginning with '.') and entries that
// are not regular files are skipped; sub-folders are not searched. A pattern
// without folder lists the current folder. Names come in byte order.
void FindFilesByPattern(std::string_view pattern, std::vector<std::string>& names);
// As FindFilesByPattern, appending the pattern's folder + name of each file.
void FindFilesInFolder(std::string_view pattern, std::vector<std::string>& paths);
// As FindFilesByPattern (names without folder; one folder only, despite the name).
void FindFilesRecursive(std::string_view pattern, std::vector<std::string>& names);

// Copies the contents of folder `source` into folder `destination`, both of
// which must exist: files replace files of the same name; a sub-folder is
// created and copied into only when it did not exist in the destination (one
// that exists is left as it is). A symbolic link to a file is copied as the
// file; one to a folder is not entered. False when either folder is missing,
// the source cannot be listed, or the destination lies inside the source;
// failures of single copies are skipped.
bool CopyFolderTree(std::string_view source, std::string_view destination);

// Deletes the files that match a wildcard pattern (as FindFilesByPattern
// lists them), making each deletable first; a symbolic link is removed, never
// what it names. Nothing happens when the pattern's folder is not an absolute
// path below the root.
void DeleteFilesByPattern(std::string_view pattern);

// Deletes a folder with everything in it, making read-only entries deletable
// first; symbolic links inside are removed, never followed. True when the
// folder itself is gone. Refuses (false) an empty or relative path, the root,
// and a path that is itself a symbolic link.
bool DeleteFolderTree(std::string_view folder);

// Creates every missing folder level of `path` up to its last '/': the part
// after the last '/' is a file name and is never created, so a folder to be
// created ends in '/'. Existing levels are found without regard to ASCII case.
// True when every level exists afterwards; false at the first level that
// cannot be created, or for a drive-letter path.
bool CreateFolderPath(std::string_view path);

}  // namespace tg::gui
