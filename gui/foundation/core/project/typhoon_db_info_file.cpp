/*
 * Turns the typhoon-database record into namelist text and back. Writing builds the whole text in
 * memory before one write. Reading works on a copy of the caller's record, collects failures in
 * the checked namelist and hands the copy over only when none occurred, so a refused file leaves
 * the caller's values alone.
 */
#include "gui/foundation/core/project/typhoon_db_info_file.h"

#include <fmt/format.h>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

bool WriteTyphoonDbInfo(const std::string& path, const TyphoonDbInfo& info, ErrorSlot error) {
  std::string out = "! Typhoon DB information file for TALVEN Gale\n\n&General\n";
  out += fmt::format("Typhoon_DB_Path = '{}'\t! Typhoon DB path\n", info.Typhoon_DB_Path);
  out += fmt::format("RDSCt_Path = '{}'\n", info.RDSCt_Path);
  WriteNamelistInteger(out, "TDBKind", info.TDBKind);
  out += fmt::format("Period_of_extract_type = {}\t! 0:All period, 1:arbitrary period\n",
                     info.Period_of_extract_type);
  out += fmt::format("Period_Beginning = {}\nPeriod_End = {}\n/\n", info.Period_Beginning,
                     info.Period_End);
  return WriteWholeFile(path, out) || FailWrite(error, path);
}

bool ReadTyphoonDbInfo(const std::string& path, TyphoonDbInfo& info, ErrorSlot error) {
  CheckedNamelist f;
  if (!f.Open(path)) return f.Result(error);
  const std::string folder = SplitFolderAndFileName(MakeAbsolutePath(path, {})).folder;
  constexpr const char* kGroup = "General";
  f.RequireGroup(kGroup);
  // Starting from the caller's values lets absent keys keep them. It also means that a folder in
  // `read` may not come from this file, so the check for a missing database folder looks at the
  // file's raw entries instead.
  TyphoonDbInfo read = info;
  const auto readFolder = [&](const char* key, std::string& into, Need need) {
    std::string v;
    f.Text(kGroup, key, v, need);
    if (!v.empty()) into = MakeAbsolutePath(v, folder);
  };
  readFolder("Typhoon_DB_Path", read.Typhoon_DB_Path, Need::Optional);
  readFolder("RDSCt_Path", read.RDSCt_Path, Need::Optional);
  // The engines read the tracks from RDSCt_Path; a file that names neither
  // folder names no database.
  if (f.Ok() && tg::trim(ReadNamelistValue(f.File(), kGroup, "Typhoon_DB_Path")).empty() &&
      tg::trim(ReadNamelistValue(f.File(), kGroup, "RDSCt_Path")).empty())
    f.Fail("names no database folder (Typhoon_DB_Path, RDSCt_Path)", f.File().GroupLine(kGroup));
  f.Int(kGroup, "TDBKind", read.TDBKind);
  f.Int(kGroup, "Period_of_extract_type", read.Period_of_extract_type);
  // Any value other than 1 becomes 0, so an entry of 2 reads as all periods.
  if (read.Period_of_extract_type != 1) read.Period_of_extract_type = 0;
  f.Int(kGroup, "Period_Beginning", read.Period_Beginning);
  // The order is checked on the merged years: with only Period_Beginning = 2010 in the file and
  // 2007 already held as the end, the read fails and names the line of Period_Beginning.
  f.Int(kGroup, "Period_End", read.Period_End);
  // Gale2 and Gale3 count the years from the first to the last.
  if (f.Ok() && read.Period_Beginning > read.Period_End)
    f.Fail(fmt::format("the database period runs backwards: Period_Beginning = {} follows "
                       "Period_End = {}",
                       read.Period_Beginning, read.Period_End),
           f.LineOf(kGroup, f.HasKey(kGroup, "Period_End") ? "Period_End" : "Period_Beginning"));
  if (!f.Result(error)) return false;
  info = std::move(read);
  return true;
}

}  // namespace tg::gui
