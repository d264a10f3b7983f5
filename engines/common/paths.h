// Paths as the engines and the desktop programs use them: '/' separated, '\'
// from Windows-made files taken as a separator too, names found without
// regard to ASCII case, a folder text ending in '/'.
#pragma once

#include <ctime>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tg {

// Every '\' becomes '/'.
std::string to_slash(std::string_view path);
// Appends '/' unless the text already ends in one. An empty text stays empty:
// it names no folder.
std::string with_trailing_slash(std::string_view path);
// The path without its trailing '/'s; the root "/" stays.
std::string without_trailing_slash(std::string_view path);
// trim + to_slash + with_trailing_slash, the form of every folder key.
std::string folder_key(std::string_view raw);

// The existing path that matches `path` exactly or, component by component,
// without regard to ASCII case. A last name that does not exist yet keeps its
// spelling inside the folder found (so a new file lands in the existing
// folder); when a folder on the way is missing, `path` is returned unchanged
// (so a caller reports the name it was given).
std::string find_path(std::string_view path);

// read_file_status (text.h) of a name looked up as find_path does it, opened
// as spelled first: a file that is there costs one open, and the lookup runs
// only when that fails. `found`, when given, receives the name read (or
// tried last).
int read_found_file(const std::string& name, std::string& out, std::string* found = nullptr);

// find_path for many names in few folders (the results of a run, thousands in
// one folder): each folder is resolved once and listed once, and listed again
// only when its modification time has changed; a name then costs one stat.
class PathFinder {
 public:
  std::string find(std::string_view path);
  // find, and whether the name found exists, with its stat (what the check
  // made, followed through links) in `st`.
  std::string find(std::string_view path, struct stat& st, bool& there);

 private:
  struct Folder {
    std::string found;                                    // the folder as find_path gives it
    std::unordered_map<std::string, std::string> names;  // ASCII small letters -> entry
    struct timespec listed {};                            // modification time when listed
    bool has_list = false;
  };
  std::unordered_map<std::string, Folder> m_folders;  // folder as given -> found
};

// The entries of one folder listed once, for a run that asks after thousands
// of names in it (the site profiles of a flow solver's folder): a name is
// found as find_path finds it (as spelled, else without regard to ASCII
// case) with no system call of its own. Entries made after the listing are
// not seen. The table of names in small letters is made on the first name
// not there as spelled; a listing is used by one thread.
class FolderListing {
 public:
  // `folder` as find_path takes it, ending in '/' ("" for the current
  // folder); a folder that cannot be listed lists nothing.
  explicit FolderListing(const std::string& folder);
  // The small-letter table points into the entries: no copies.
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  FolderListing(FolderListing&&) = default;
  FolderListing& operator=(FolderListing&&) = default;
  // file_exists for `name` (no folder part) inside the folder.
  bool has_file(std::string_view name) const;

 private:
  // Names looked up by their text, without a string made for each.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Types = std::unordered_map<std::string, unsigned char, NameHash, std::equal_to<>>;
  std::string m_found;                      // the folder as find_path gives it
  Types m_types;                            // entry -> its d_type
  std::vector<const std::string*> m_order;  // the entries in listing order
  // Small letters -> the first entry so spelled, made on the first miss.
  mutable std::unordered_map<std::string, const std::string*> m_lower;
  mutable bool m_has_lower = false;
};

bool file_exists(const std::string& path);    // a regular file (case-insensitive lookup)
bool folder_exists(const std::string& path);  // a folder (case-insensitive lookup)
// Creates one folder; its parent must exist. True when the folder exists afterwards.
bool make_folder(const std::string& path);

std::string current_folder();  // ends in '/'
bool change_folder(const std::string& path);
// `path` resolved against the current folder when relative (no symlink resolution).
std::string absolute_path(std::string_view path);
// The folder part of a path, ending in '/' ("" when there is none).
std::string folder_of(std::string_view path);
std::string file_name_of(std::string_view path);

// A name that becomes part of a file name: not empty, no separator, not . or ..
bool is_safe_name_part(std::string_view name);
// Why `name` cannot be part of a file name, as a phrase that follows the name
// ("" when it can): it is empty, holds a folder separator, or is "." or ".."
// (which name folders).
std::string_view name_part_fault(std::string_view name);

// Path texts of the desktop side, under the design's names: splitting a path,
// storing a path relative to a file's folder and turning it back into a full
// path, and the check of names the user types. A path that begins with a
// drive letter ("C:") names nothing here: it is kept as it stands, so that the
// code that uses it reports it missing by its name.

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

}  // namespace tg
