// The file a name stands for, as one text for every spelling of it: the
// engines compare output names with their inputs and with each other through
// it, so that no run writes over a file it reads.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tg {

// Made absolute, links and "." / ".." resolved, ASCII capitals made small
// (the design takes file names without regard to case). A file that does not
// exist yet resolves through its folder. `name` is looked up as find_path
// does it first.
std::string file_identity(std::string_view name);

// file_identity for the many names of one check, each folder resolved once:
// a run may name thousands of result files, mostly in one folder, and each
// resolution costs a system call per folder level. `found` is a name as
// find_path gives it.
class FileIdentities {
 public:
  std::string of_found(const std::string& found);

 private:
  std::unordered_map<std::string, std::string> m_folders;  // absolute folder -> resolved
};

}  // namespace tg
