#include "gui/foundation/core/project/case_folder_loading.h"

#include <string>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/wind_field_control_file.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::gui {

namespace {

constexpr const char* kHandcastFolder = "Handcast/";

// A stored path relative to the case folder made full; an empty path stays
// empty (it names no file, not the case folder itself).
void FixUpPath(std::string& path, const std::string& caseFolder) {
  if (!path.empty() && !IsAbsolutePath(path)) path = MakeAbsolutePath(path, caseFolder);
}

// "1951-2019", or "every year" when the database is read whole.
std::string PeriodText(const TyphoonDbInfo& db) {
  if (db.Period_of_extract_type != 1) return "every year";
  return fmt::format("{}-{}", db.Period_Beginning, db.Period_End);
}

}  // namespace

void ReadCaseFolder(const std::string& folder, CaseData& c, int kind,
                    const std::vector<RoughnessClass>& table) {
  c.ReadError.reset();
  c.LoadNotes.clear();
  std::optional<tg::Error> error;
  const std::string caseFile = folder + kCaseFileName;
  if (!ReadCaseFile(caseFile, c, table, &error)) {
    // Missing or damaged, the case's settings are not known: a save must not
    // write a case file of defaults in their place.
    c.ReadError = error;
  } else {
    FixUpPath(c.DB_information_file, folder);
    FixUpPath(c.DesignSite_list_file, folder);
    FixUpPath(c.TALVEN_Works_Project_File, folder);
    FixUpPath(c.DivideTool_Ctrl_file, folder);
    if (!c.DB_information_file.empty() &&
        !ReadTyphoonDbInfo(c.DB_information_file, c.TyphoonDb, &error)) {
      c.ReadError = error;
    } else if (!c.DB_information_file.empty()) {
      // The track files the engines read, or else the database folder.
      const std::string& db =
          c.TyphoonDb.RDSCt_Path.empty() ? c.TyphoonDb.Typhoon_DB_Path : c.TyphoonDb.RDSCt_Path;
      if (!tg::folder_exists(tg::with_trailing_slash(db)))
        c.LoadNotes.push_back(fmt::format("{}: the typhoon database folder does not exist [{}]",
                                          c.DB_information_file, db));
    }
    if (IsCaseReadable(c) && !c.DesignSite_list_file.empty() &&
        !ReadDesignSiteList(c.DesignSite_list_file, table, c, &error))
      c.ReadError = error;
    c.ClosestApproaches.clear();
    // Every case's engines run as station 101, whatever station_id says.
    // A result of the case's last run: one that is damaged is noted (a new
    // run writes it afresh), never read in part.
    std::optional<tg::Error> refused;
    if (!ReadClosestApproachFile(folder + kY2outFolder + "y2out" + kCaseStationText,
                                 c.ClosestApproaches, &refused) &&
        IsDamaged(refused))
      c.LoadNotes.push_back(refused->what());
  }
  // The chain's control files carry what the case file does not. One that
  // is not there yet leaves the case's values; one that is there but
  // damaged makes the case unreadable (its values are not known), as a
  // damaged case file does.
  const auto refuse = [&](bool read, std::optional<tg::Error>& refused) {
    if (!read && IsDamaged(refused) && IsCaseReadable(c)) c.ReadError = std::move(refused);
    refused.reset();
  };
  std::optional<tg::Error> refused;
  // Gale2.tvi, read after the information file, keeps its period: Gale2
  // extracted the typhoons of that period. Where the two differ, the note
  // names the period kept and the one the information file gives.
  const bool fromInfoFile = IsCaseReadable(c) && !c.DB_information_file.empty();
  const TyphoonDbInfo info = c.TyphoonDb;
  const std::string gale2 = folder + kGale2ControlName;
  const bool gale2Read = ReadGale2Control(gale2, c, &refused);
  refuse(gale2Read, refused);
  if (gale2Read && fromInfoFile && PeriodText(c.TyphoonDb) != PeriodText(info))
    c.LoadNotes.push_back(fmt::format(
        "{}: the typhoon database period {} kept for Gale2, Gale3 and GaleWsr; the information "
        "file {} gives {} (save the case to extract the typhoons of that period)",
        gale2, PeriodText(c.TyphoonDb), c.DB_information_file, PeriodText(info)));
  refuse(ReadGale3Control(folder + kGale3ControlName, c, &refused), refused);
  // One database period for the case: Gale3 counts the typhoons of the
  // years Gale2 extracts, and stops when the two disagree.
  c.db_period_begin = c.TyphoonDb.Period_Beginning;
  c.db_period_end = c.TyphoonDb.Period_End;
  // What the Gale5 file keeps against the design-site list stays with the
  // case, for the output pane of every caller (open, run, tools).
  ReadNotes gale5Notes;
  refuse(ReadGale5Control(folder + kGale5ControlName, c, table, &refused, &gale5Notes), refused);
  for (std::string& note : gale5Notes) c.LoadNotes.push_back(std::move(note));
  refuse(ReadWindTraceControl(folder + kWindTraceControlName, c, table, &refused), refused);
  // The label becomes part of a file name: one that is not a plain name
  // would reach outside Handcast/.
  if (kind != kOffshoreCaseKind && tg::is_safe_name_part(c.YMax2_Site_Label))
    refuse(ReadWindTraceControl(
               folder + kHandcastFolder + c.YMax2_Site_Label + "_" + kWindTraceControlName, c,
               table, &refused),
           refused);
  // The files agree with each other as one case: the values they carry
  // together keep the case's rule (a recurrence period within the
  // simulation length of Gale3.tvi, sites the engines take). The station is
  // kept as Gale2.tvi says; the writers tell a foreign one before a run.
  std::optional<tg::Error> bad;
  if (kind != kOffshoreCaseKind && IsCaseReadable(c) && !CheckCaseValues(c, caseFile, &bad))
    c.ReadError = std::move(bad);
}

bool ReadCaseFolders(ProjectData& project, const std::vector<RoughnessClass>& table) {
  auto read = [&](CaseData& c, int kind) {
    // A name that cannot name a folder has none: nothing is read for it.
    if (!tg::is_safe_name_part(c.CaseName)) return;
    const std::string folder = GetCaseFolder(&c, &project, kind);
    if (!folder.empty()) ReadCaseFolder(folder, c, kind, table);
  };
  for (CaseData& c : project.TyphoonCases) read(c, kTyphoonCaseKind);
  for (CaseData& c : project.OffshoreCases) read(c, kOffshoreCaseKind);
  return true;
}

std::vector<std::string> ReconcileControlFiles(const std::string& folder, const CaseData& c,
                                               const ProjectData& project) {
  CaseData now = c;
  ReadCaseFolder(folder, now, kTyphoonCaseKind, {});
  std::vector<std::string> lines = now.LoadNotes;
  std::optional<tg::Error> error;
  const auto rewrite = [&](const std::string& path, bool written, const std::string& what) {
    lines.push_back(written ? fmt::format("{}: written again from the case ({})", path, what)
                            : std::string(error ? error->what() : path + ": not written"));
  };

  const std::string gale3 = folder + kGale3ControlName;
  CaseData inFile = c;
  if (tg::file_exists(gale3) && ReadGale3Control(gale3, inFile) &&
      (inFile.db_period_begin != c.db_period_begin || inFile.db_period_end != c.db_period_end))
    rewrite(gale3, WriteGale3Control(gale3, c, project, &error),
            fmt::format("typhoon database period {}-{}; the file held {}-{}", c.db_period_begin,
                        c.db_period_end, inFile.db_period_begin, inFile.db_period_end));

  const std::string gale5 = folder + kGale5ControlName;
  if (tg::file_exists(gale5)) {
    const std::vector<std::string> labels = ReadGale5SiteLabels(gale5);
    bool same = labels.size() == c.Sites.size();
    for (std::size_t i = 0; same && i < labels.size(); ++i)
      same = tg::iequals(labels[i], c.Sites[i].SiteName);
    if (!same) {
      std::string names;
      for (const DesignSite& s : c.Sites) names += (names.empty() ? "" : ", ") + s.SiteName;
      std::string held;
      for (const std::string& l : labels) held += (held.empty() ? "" : ", ") + l;
      rewrite(gale5, WriteGale5Control(gale5, project, c, &error),
              fmt::format("design sites {}; the file held {}", names.empty() ? "none" : names,
                          held.empty() ? "none" : held));
    }
  }
  return lines;
}

}  // namespace tg::gui
