// The project file <name>.tgp, which names the project and lists its cases by
// name, and the two operations that load and store a whole project: the
// project file, every case folder's case file and the project settings file.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

class FileWriteGroup;

inline constexpr const char* kProjectFileExtension = ".tgp";

// The most cases of one kind a project file may list.
inline constexpr int kMaxProjectCases = 1000;

// Writes the project file (UTF-8, LF, through the one file writer): the
// header comment, &General with Title, CaseNum and OfsCaseNum, then
// &TyphoonCase and &TyphoonOfsCase with one "Case(n).Label" entry per case.
// False, with any old file whole, when the file cannot be written. With a
// `group` the file is staged there and put in place by its Commit().
bool WriteProjectFile(const std::string& path, const ProjectData& project,
                      ErrorSlot error = nullptr, FileWriteGroup* group = nullptr);

// Reads a project file into `project`, which is first reset to a default
// project: the title (quotes and blanks around it removed; an empty one keeps
// the default), CaseNum typhoon and OfsCaseNum offshore cases with default
// records and each case's name from its label entry.
// False, with `project` untouched, when the file cannot be opened (code 1),
// its first line lacks the header text, or it breaks the reading rule
// (CheckedNamelist; code 2 naming the line): it is empty or cut, &General or
// CaseNum is missing, a count is not a whole number in 0..kMaxProjectCases
// (OfsCaseNum may be absent: no offshore cases), or a count disagrees with
// the labels (a label up to the count missing or empty, or one after it).
bool ReadProjectFile(const std::string& path, ProjectData& project, ErrorSlot error = nullptr);

// Opens the project file at `path`: reads it into a fresh record, sets its
// Folder (the file's folder, made absolute, ending in '/') and FileName, fills
// every case from its case folder (typhoon cases first, `table` handed to the
// case-file readers; a case that cannot be read keeps its entry with its
// ReadError set), then resets `settings` and reads ProjectSettings.tgenv
// of the project folder over it (a missing file leaves the defaults).
// False, with `project` and `settings` untouched, when the project file or
// the settings file cannot be read. `notes` receives the reading notes of
// the settings file and the case folders.
bool OpenProject(const std::string& path, ProjectData& project, ProjectSettings& settings,
                 const std::vector<RoughnessClass>& table, ErrorSlot error = nullptr,
                 ReadNotes* notes = nullptr);

// Stores the project: every typhoon case's case file, then every offshore
// case's (each case folder made when missing, one level only), then the
// settings file in the project folder, then the project file at `path`.
// Every case name is checked first: an empty name, one that cannot be a
// folder name (a separator, "." or ".."), or one that repeats another of its
// kind ignoring ASCII case refuses the save before any file is written (code
// 2, naming the case). A case that could not be read (ReadError) is
// skipped: its files stay as they are. The first case file that cannot be
// written stops the save with false; files already written stay. A settings
// file that cannot be written makes the result false, naming the file, but
// the project file is still written.
// What a save guarantees: every file is written to a temporary file beside
// it and renamed over it only once its bytes are on the disk (the files of
// one save are flushed together, then renamed in the order above). After a
// crash or a power cut at any moment each file holds either its earlier or
// its new bytes, whole; a crash during the renames may leave the earlier
// files of the save new and the later ones old. A file whose flush or
// rename fails keeps its earlier bytes and makes the result false, naming
// it.
bool SaveProject(const ProjectData& project, const std::string& path,
                 const ProjectSettings& settings, ErrorSlot error = nullptr);

}  // namespace tg::gui
