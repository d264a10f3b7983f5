// The one writer of whole files for the desktop programs and tools: projects,
// cases, settings, control files and exports all go through it, so a failed
// write never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tg::gui {

// How the lines of a written file end. The text handed to the writer always
// separates lines with "\n".
//   lf   - files of this system (UTF-8, LF);
//   crlf - CSV files a user exports for other programs, and a file of another
//          product that was read with CR LF and is rewritten in place.
enum class LineEnd { lf, crlf };

// The line end a file of another product was read with: crlf when its first
// line ends in CR LF, else lf. Pass it back to WriteWholeFile to keep it.
LineEnd DetectLineEnd(std::string_view bytes);

// Writes `text` as the whole content of `path`: the bytes (with "\n" turned
// into "\r\n" for LineEnd::crlf) go to a new temporary file in the target's
// folder, every write, the flush to disk and the close are checked, and only
// then is the temporary file renamed over the target. An existing target keeps
// its permissions; a symbolic link is followed, so the file it names is
// replaced and the link stays. The writer does not re-encode: `text` holds the
// bytes to store (UTF-8 for this system's files).
// False on any failure (folder missing or not writable, disk full, target a
// folder); the old file is then unchanged and no temporary file is left.
bool WriteWholeFile(const std::string& path, std::string_view text, LineEnd lineEnd = LineEnd::lf);

// Whole files that a job derives from its inputs (the summary tables and the
// drawing data of a case), written as a group: each file's bytes go to a new
// temporary file beside its target as soon as they are ready, from any
// thread, and Commit() puts them all in place at the end. Targets, links and
// permissions are taken as WriteWholeFile takes them.
//
// What the group guarantees:
//   - a target is only ever replaced whole, by a rename: until Commit()
//     renames its temporary file, it keeps its earlier bytes. A job that stops
//     before Commit() (a refused input, an exception, a kill) leaves every
//     earlier file byte for byte; the destructor removes the temporary files
//     (a killed job leaves hidden ".<name>.<hex>.tmp" files beside the
//     targets, which nothing reads);
//   - a temporary file that replaces an existing file is on the disk before
//     its rename: its write-back starts as soon as it is written, so the
//     disk works while the job computes, and Commit() waits for it
//     (fdatasync) before it renames the file. After a crash or a power cut
//     each existing target therefore holds its earlier or its new bytes,
//     whole;
//   - a file that did not exist before is renamed into place without that
//     wait (no earlier bytes can be lost): a power cut soon after the job may
//     leave such a new file empty or cut, as the kernel had not yet written
//     it; the readers refuse a cut file, and the job run again writes it.
// A group made with FileWriteGroup::Wait::everyFile (what a user saves as
// one, such as a project and its case files) also starts the write-back of
// each new file as it is written, and its Commit() first waits until every
// file of the group is on the disk, then renames them one by one in their
// order: each file is then as safe as WriteWholeFile makes it, while the
// disk writes all of them at once.
// WriteWholeFile, which waits for every file it writes, stays the writer of
// single files a user saves (settings, control files).
class FileWriteGroup {
 public:
  // Which files Commit() waits for before their rename.
  enum class Wait { replacedFiles, everyFile };
  explicit FileWriteGroup(Wait wait = Wait::replacedFiles) : m_wait(wait) {}
  ~FileWriteGroup();
  FileWriteGroup(const FileWriteGroup&) = delete;
  FileWriteGroup& operator=(const FileWriteGroup&) = delete;

  // Writes `text` (as WriteWholeFile writes it) into a temporary file beside
  // `path`; safe to call from several threads at once. Commit() renames the
  // files in ascending `order` (equal orders in the order written), so that
  // of two writes to one target the later one stands; without an order, the
  // order of the calls (a group takes one form or the other). False, with the target left as it is
  // and nothing of this file to commit, when the temporary file cannot be made or written.
  bool Write(const std::string& path, std::string_view text, LineEnd lineEnd = LineEnd::lf);
  bool Write(int64_t order, const std::string& path, std::string_view text,
             LineEnd lineEnd = LineEnd::lf);

  // Renames every temporary file over its target, a file that replaces an
  // existing one once it is on the disk; the files of different targets on
  // several threads. True when every file written so far was written and
  // put in place; a file that fails keeps its earlier bytes (its temporary
  // file removed) and does not stop the others. The group is empty
  // afterwards and may be used again. `failed`, when given, receives the
  // paths (as given to Write) of the files that were written but could not
  // be put in place, in their order (a Write that failed was told then).
  bool Commit(std::vector<std::string>* failed = nullptr);

 private:
  struct Staged {
    int64_t order = 0;
    std::string path;       // as written
    std::string target;     // the file to replace (a link followed)
    std::string temporary;  // beside it
    bool replaces = false;  // the target existed when the file was written
  };
  bool Stage(int64_t order, const std::string& path, std::string_view text, LineEnd lineEnd);

  bool WaitsFor(const Staged& s) const { return s.replaces || m_wait == Wait::everyFile; }

  const Wait m_wait;
  std::mutex m_mutex;
  std::vector<Staged> m_staged;
  int64_t m_calls = 0;  // writes without an order so far
  bool m_failed = false;
};

// `text` into `group` when there is one (put in place by its Commit()), else
// written at once by WriteWholeFile: for writers that serve both.
bool WriteFileTo(FileWriteGroup* group, const std::string& path, std::string_view text);

}  // namespace tg::gui
