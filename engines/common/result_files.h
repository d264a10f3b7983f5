// The result files of one engine run. Check first, write after, replace last:
//   1. the run names its inputs and its results; a result named like an
//      input, like another result or like a folder is refused before any
//      file is opened for writing (console lines naming the key, the result
//      and the input; error stop 2 naming the control file);
//   2. every result is written under a temporary name beside its target
//      ("<target>.partial"), each write checked;
//   3. commit() renames them over their targets once the run has succeeded.
// A run that fails before commit() leaves every earlier result byte for byte:
// the destructor removes its temporary files. Temporary files that a killed
// run left behind are removed when the next run declares the same result.
//
// A run that reads back a result it wrote earlier in the same run reads it
// from working_path().
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/file_identity.h"
#include "common/paths.h"

namespace tg {

inline constexpr std::string_view kPartialSuffix = ".partial";

class ResultFiles {
 public:
  class File;

  // `control_file` is the file an error stop names when a result's name is
  // refused: the names come from it.
  explicit ResultFiles(std::string control_file);
  ~ResultFiles();
  ResultFiles(const ResultFiles&) = delete;
  ResultFiles& operator=(const ResultFiles&) = delete;

  // A file the run reads; `what` says what it is in the console ("the
  // observation file"). Names that are not there are still compared (the
  // run reports them missing itself).
  void add_input(std::string_view name, std::string what);

  // What add_output does with a result named like a folder: refuse it by
  // its key as it refuses the other names, or end the run as opening the
  // folder for writing would (error stop 1 naming it).
  enum class FolderName { refuse_key, stop_not_found };

  // A result the run writes, named by `key` in the control file (the text
  // the console shows, e.g. "site_info(2).output_file = 'a.csv'"). Refused
  // when its name is a folder, an input or another result of the run.
  // Removes a temporary file of this result left by a killed run. The
  // reference stays valid as long as this object.
  File& add_output(std::string_view name, std::string key,
                   FolderName folder = FolderName::refuse_key);

  // find_path (paths.h) for the names of this run's results, each folder
  // resolved and listed once.
  std::string find(std::string_view name) { return m_paths.find(name); }

  // Renames every written result over its target, in the order declared,
  // then removes the targets of the results marked with remove_target().
  // A result declared but never written (nor marked) keeps its earlier file.
  void commit();

 private:
  [[noreturn]] void refuse(const std::string& key, const std::string& why) const;

  std::string m_control_file;
  std::unordered_map<std::string, std::string> m_inputs;   // identity -> what
  std::unordered_map<std::string, std::string> m_outputs;  // identity -> key
  // A run may declare thousands of results in one folder: each folder is
  // resolved once.
  FileIdentities m_identities;
  PathFinder m_paths;
  std::deque<File> m_files;
  bool m_committed = false;
};

// One result: the temporary file is created on the first write.
class ResultFiles::File {
 public:
  File(std::string target, std::string key);
  // `direct`: the target is a device or a pipe, written in place (the
  // constructor above finds it out itself).
  File(std::string target, std::string key, bool direct);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Appends `text`; a failed write ends the run (error stop -1 naming the
  // target). The first call creates the temporary file (error stop 1 naming
  // the target when its folder cannot take it).
  void write(std::string_view text);
  // The open temporary file, for writers that stream into a FILE*; created
  // on the first call as write() does. Writes through it are checked when
  // the file is closed.
  std::FILE* stream();
  // Closes the temporary file, checked (a full disk shows here).
  void close();
  // Closes the temporary file and renames it over the target.
  void replace_target();
  // Removes the temporary file unless it has replaced its target.
  void discard();
  // Marks the result as not produced by this run: nothing of it is written,
  // and commit() removes the target's earlier file, so that a table of an
  // earlier run never looks like this run's (a run over several sites whose
  // site failed). A failed removal ends the run (error stop -1 naming it).
  void remove_target();

  const std::string& target() const { return m_target; }
  const std::string& key() const { return m_key; }
  // Where the result's bytes are now: the temporary file once written and
  // until it replaces the target, else the target.
  const std::string& working_path() const {
    return (m_file != nullptr || m_written) && !m_placed ? m_partial : m_target;
  }
  bool written() const { return m_written || m_file != nullptr; }

 private:
  std::string m_target;
  std::string m_partial;
  std::string m_key;
  std::FILE* m_file = nullptr;
  bool m_written = false;  // the temporary file exists and is closed
  bool m_placed = false;
  bool m_direct = false;  // a device: written in place, never renamed
  bool m_remove = false;  // remove_target(): the target goes at commit()
  friend class ResultFiles;
};

}  // namespace tg
