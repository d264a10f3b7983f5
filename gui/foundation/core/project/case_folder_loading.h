// Filling the cases of a freshly opened project from their case folders:
// the case file, what it names (typhoon-database information file, design-site
// list), the closest-approach list of the case's station and the engine
// control files written into the folder. Several of these files carry the
// same setting; the fixed reading order decides which one a case ends up
// with: the file read last that holds a value wins.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

// Reads every case of `project` (typhoon cases first, then offshore cases,
// each in list order) from its case folder, in this order:
//   1. CaseData.tvi; only when it opens: the typhoon-database information
//      file, the design-site list and y2out/y2out101 (whatever station_id
//      says) into ClosestApproaches;
//   2. whether or not the case file opened: Gale2.tvi, Gale3.tvi, Gale5.tvi,
//      WindTraceField.tvi; then the Gale3 period (db_period_begin, _end) is
//      set to the case's database period, TyphoonDb's (the information file
//      or, over it, Gale2.tvi), so that Gale2 and Gale3 are written with one
//      period;
//   3. typhoon cases only, and only when YMax2_Site_Label can be part of a
//      file name: Handcast/<label>_WindTraceField.tvi.
// A case whose name cannot name a folder (empty, a separator, "." or "..")
// is left as it is: nothing of the current folder or the case root is read
// for it. Missing control files are silent and leave what they would have
// set; the case file, and the typhoon-database information file and
// design-site list that it names, must be there. One of these three that is
// missing or cannot be read whole sets the case's ReadError (the case is then
// listed but not used); a database folder that does not exist adds a text to
// its LoadNotes, and so does a closest-approach list that is there but
// refused (ClosestApproaches then stays empty). A failure in one case does not stop the others. The
// records must come straight from the project-file reader, since the case file appends its typhoon
// list. Always true. What the control files keep against the case's own files (Gale2.tvi's
// period, Gale5.tvi and the design-site list disagreeing) joins the case's LoadNotes, which
// every caller shows.
bool ReadCaseFolders(ProjectData& project, const std::vector<RoughnessClass>& table);

// One case from the folder `caseFolder` (ending in '/'), in the order above;
// `kind` 1 (offshore) skips the file under Handcast/. For a case folder
// named directly rather than through its project.
void ReadCaseFolder(const std::string& caseFolder, CaseData& c, int kind,
                    const std::vector<RoughnessClass>& table);

// Before a run of case `c` (as the program holds it) in `caseFolder` (ending
// in '/'): the folder is read again as ReadCaseFolder reads it, and every
// note of that reading comes back (a value a control file keeps against the
// case's own files, named with the value kept). Then the control files that
// the run reads and that disagree with the case are written again from the
// case, each with a line that says so: Gale3.tvi when its typhoon database
// period is not the case's, Gale5.tvi when its design sites are not the
// case's (labels in order, ignoring ASCII case). A file that is missing is
// left to the run to report. One line each, for the output pane.
std::vector<std::string> ReconcileControlFiles(const std::string& caseFolder, const CaseData& c,
                                               const ProjectData& project);

}  // namespace tg::gui
