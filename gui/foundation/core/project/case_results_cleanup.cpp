#include "gui/foundation/core/project/case_results_cleanup.h"

#include "common/paths.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/results/wsr_result_file.h"

namespace tg::gui {

bool IsSafeFileLabel(std::string_view label) {
  // A wildcard would make the name a pattern that takes other files too.
  return tg::is_safe_name_part(label) && label.find_first_of("*?") == std::string_view::npos;
}

std::vector<std::string> DeleteCaseResults(const std::string& caseFolder, const CaseData& c,
                                           const CaseResultsCleanup& what) {
  std::vector<std::string> skipped;
  if (caseFolder.empty() || !tg::gui::IsAbsolutePath(caseFolder)) return skipped;
  std::string folder = caseFolder;
  if (folder.back() != '/') folder += '/';

  if (!what.keepGale3Results) DeleteFolderTree(folder + kResultPart3Folder);
  for (const char* pattern : {"fort.*", "trace_*.txt", "Sg_log.txt"})
    DeleteFilesByPattern(folder + pattern);
  if (what.gale2Outputs) {
    for (const char* pattern : {"dxlog.txt", "rsim_time*.txt"})
      DeleteFilesByPattern(folder + pattern);
  }
  for (const DesignSite& site : c.Sites) {
    const std::string& label = site.SiteName;
    if (!IsSafeFileLabel(label)) {
      skipped.push_back(label);
      continue;
    }
    // The wind-speed-class table goes with them: no view may show the
    // classes of an earlier run as this run's.
    for (const char* suffix : {"_result.txt", "_result_tymxV.txt", "_result_ymxV.txt",
                               "_result_ymxV_S.txt", "_result_ymxV_S.log", "_ws_class.dat"})
      DeleteFilesByPattern(folder + label + suffix);
  }
  DeleteFilesByPattern(folder + "DrawData_*.dat");
  // The uncertainty result of the recurrence step, likewise.
  DeleteFilesByPattern(folder + kWsrResultName);
  return skipped;
}

}  // namespace tg::gui
