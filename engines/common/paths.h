// Paths as the engines use them: '/' separated, '\' from Windows-made files
// taken as a separator too, names found without regard to ASCII case.
#pragma once

#include <ctime>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tg {

// Every '\' becomes '/'.
std::string to_slash(std::string_view path);
// Appends '/' unless the text already ends in one. An empty text stays empty:
// it names no folder.
std::string with_trailing_slash(std::string_view path);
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
// not seen.
class FolderListing {
 public:
  // `folder` as find_path takes it, ending in '/' ("" for the current
  // folder); a folder that cannot be listed lists nothing.
  explicit FolderListing(const std::string& folder);
  // file_exists for `name` (no folder part) inside the folder.
  bool has_file(std::string_view name) const;

 private:
  std::string m_found;  // the folder as find_path gives it
  std::unordered_map<std::string, unsigned char> m_types;  // entry -> its d_type
  std::unordered_map<std::string, std::string> m_lower;    // small letters -> first entry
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

}  // namespace tg
