/*
 * Writes and reads the typhoon database settings as one &General namelist group. The writer builds
 * the whole text in memory before a single write; the reader changes a field only when its key
 * yields a value, so what the caller put into the struct serves as the default.
 */
#include "gui/foundation/core/typhoon_db_info_file.h"

#include <fmt/format.h>

#include "gui/foundation/core/file_writer.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"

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
  NamelistFile f;
  if (!f.Open(path)) return FailOpen(error, path);
  // Folders in the file are resolved against the file's own folder, not the working directory.
  const std::string folder = SplitFolderAndFileName(MakeAbsolutePath(path, {})).folder;
  const auto readFolder = [&](const char* key, std::string& into) {
    const std::string v = ReadNamelistValue(f, "General", key);
    if (!v.empty()) into = MakeAbsolutePath(v, folder);
  };
  const auto readInt = [&](const char* key, int32_t& into) {
    if (const auto n = ParseLeadingInt(ReadNamelistValue(f, "General", key))) into = *n;
  };
  readFolder("Typhoon_DB_Path", info.Typhoon_DB_Path);
  readFolder("RDSCt_Path", info.RDSCt_Path);
  readInt("TDBKind", info.TDBKind);
  // Unlike the integers around it, a value that is present but odd does not keep the old setting:
  // 1 gives 1, while 2 or text without a number gives 0.
  if (const std::string v = ReadNamelistValue(f, "General", "Period_of_extract_type"); !v.empty())
    info.Period_of_extract_type = ParseLeadingInt(v) == 1 ? 1 : 0;
  readInt("Period_Beginning", info.Period_Beginning);
  readInt("Period_End", info.Period_End);
  return true;
}

}  // namespace tg::gui
