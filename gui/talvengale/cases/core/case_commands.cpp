/*
 * Checks a copy's name, copies a case on disk and decides which folder a delete may remove.
 * CopyCase works on a duplicate of the source record: it creates the target folder, fills it in
 * one of two ways, points the record's site list into it, and writes the case file last. The
 * caller adds the returned record to the project. Paths are built by plain concatenation, so the
 * joined case folder has to end in a separator.
 */
#include "gui/talvengale/cases/core/case_commands.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"

namespace tg::cases {

using tg::gui::CaseData;
using tg::gui::ProjectData;

std::optional<Refusal> CheckCopyName(const std::string& text,
                                     const std::vector<std::string>& existingNames) {
  const std::string name = tg::trim(text);
  if (name.empty()) return Refusal{"Please input the case name.", IDC_COPY_DESTINATION};
  if (!tg::gui::IsValidPathText(name) || !tg::is_safe_name_part(name))
    return Refusal{"The following character cannot be used for the case name.\n\t\\/:,;*?\"<>|",
                   IDC_COPY_DESTINATION};
  // Case is ignored because names become folders, and a file system may treat "Site1" and "site1"
  // as one: typing " site1 " is refused when "Site1" exists.
  for (const std::string& other : existingNames)
    if (tg::iequals(other, name))
      return Refusal{"This case name already exists.", IDC_COPY_DESTINATION};
  return std::nullopt;
}

std::optional<CaseData> CopyCase(const CaseServices& services, const ProjectData& project,
                                 const CaseData& source, const CaseCopyResult& request) {
  tg::gui::UiService& ui = services.ui;
  tg::gui::WaitCursor wait(ui);
  // Shows the message and yields the empty result, so a failing step can report and leave in one
  // return.
  const auto fail = [&](const std::string& message) -> std::optional<CaseData> {
    ui.ShowMessage(message);
    return std::nullopt;
  };

  CaseData copy = source;
  copy.Id = 0;  // another case: the project gives it an identity of its own
  copy.CaseName = tg::trim(request.destination);
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  const std::string from = tg::gui::JoinCaseFolder(&source, root);
  const std::string to = tg::gui::JoinCaseFolder(&copy, root);
  if (to.empty() || !tg::gui::CreateFolderPath(to) || !tg::folder_exists(to))
    return fail(fmt::format("Error. Access denied to case folders.\n[{}]", to));

  // Split while the record still holds the source's list path; both branches below overwrite it
  // but need the file name, and the second also needs the folder.
  const tg::gui::FolderAndFileName list =
      tg::gui::SplitFolderAndFileName(copy.DesignSite_list_file);
  const std::string siteData = to + "#SiteData/";

  if (request.copyResults == 1) {
    tg::gui::CopyFolderTree(from, to);
    copy.DesignSite_list_file = siteData + list.fileName;
    // The sites follow the copied list when there is one, so the record
    // names no file of the source; a damaged one stops the copy.
    std::optional<tg::Error> listError;
    // A list that is merely absent is accepted here, and the record then keeps the sites it took
    // over from the source.
    if (!tg::gui::ReadDesignSiteList(copy.DesignSite_list_file, services.roughnessTable, copy,
                                     &listError) &&
        tg::gui::IsDamaged(listError))
      return fail(listError->what());
  } else {
    std::optional<tg::Error> listError;
    // Reads the list at its old place first, so a missing or damaged one is reported before any
    // site file is copied.
    if (!tg::gui::ReadDesignSiteList(copy.DesignSite_list_file, services.roughnessTable, copy,
                                     &listError))
      return fail(tg::gui::IsDamaged(listError)
                      ? std::string(listError->what())
                      : fmt::format("The file does not exist.\n[{}]", copy.DesignSite_list_file));
    copy.DesignSite_list_file = siteData + list.fileName;
    if (!tg::gui::CreateFolderPath(siteData))
      return fail(fmt::format("Error. Access denied to site-list folders.\n[{}]", siteData));
    tg::gui::CopyFolderTree(list.folder, siteData);
    // The site files now lie in the copy's "#SiteData/": read the list there
    // again, so that no site of the copy points into the source.
    if (!tg::gui::ReadDesignSiteList(copy.DesignSite_list_file, services.roughnessTable, copy,
                                     &listError))
      return fail(listError ? std::string(listError->what())
                            : fmt::format("The file does not exist.\n[{}]",
                                          copy.DesignSite_list_file));
    // Created before the loop because copy_file does not create the directories of its target.
    const std::string y2out = to + "y2out/";
    if (!tg::gui::CreateFolderPath(y2out))
      return fail(fmt::format("Error. Access denied to \"JMA Best Track\" folders.\n[{}]", y2out));
    for (const char* file : {"y2out/y2out101", "y2fctl101", "y2fctl_list.txt"}) {
      std::error_code ec;
      // The error code keeps copy_file from throwing. It is not examined, so a source without one
      // of these files can still be copied.
      std::filesystem::copy_file(from + file, to + file,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!tg::gui::CreateCaseFolders(copy, project, tg::gui::kCreateChainControls, ui))
      return std::nullopt;
  }

  const std::string caseFile = to + tg::gui::kCaseFileName;
  // Comes last so that it records the final name and list path. After a full copy it also replaces
  // the case file that arrived with the source's tree and still described the source.
  if (!tg::gui::WriteCaseFile(caseFile, copy, 0))
    return fail(fmt::format("A file does not open.\n[{}]", caseFile));
  return copy;
}

// An empty string means refusal, which the delete command turns into a message. The name is
// checked before it is joined, since ".." would lead out of the root.
std::string DeletableCaseFolder(const ProjectData& project, const CaseData& c) {
  if (!tg::is_safe_name_part(c.CaseName) || !tg::gui::IsValidPathText(c.CaseName)) return {};
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  // A relative root would depend on the working directory, so it is refused like an empty one.
  if (root.empty() || !tg::gui::IsAbsolutePath(root)) return {};
  return tg::gui::JoinCaseFolder(&c, root);
}

}  // namespace tg::cases
