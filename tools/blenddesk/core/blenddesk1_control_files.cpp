/*
 * Translates the settings records of two engine runs to and from namelist text, and picks the
 * leading year out of an observation series. Each writer composes the complete text in one string
 * before anything reaches the disk; each settings reader fills a local record that the caller
 * receives only after the last check. The writer and reader of a file depend on the same group
 * name, key spellings and base folder, so a change on one side has to be made on the other.
 */
#include "tools/blenddesk/core/blenddesk1_control_files.h"

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "tools/blenddesk/core/control_text.h"

namespace tg::blenddesk {

namespace {

// Used by the writer and the reader alike, so that a file written here is found again under the
// same group on import.
constexpr const char* kDivideGroup = "nml_TSB_Rirud1";
constexpr const char* kRazez2Group = "nml_TSB_Razez2";

}  // namespace

// Everything in the record except caseFile goes into the text; on import that path is derived
// again from the folder of the rsim file.
bool WriteDivideControl(const DivideSettings& settings, const std::string& path) {
  using tg::gui::MakeRelativePath;
  const std::string base = FolderOf(path);
  std::string t;
  t += "! Divide the wind velocity according to the origin\n";
  t += fmt::format("&{}\n", kDivideGroup);
  t += fmt::format("Description = {}\n", Quoted(settings.description));
  t += "\n";
  // The count comes from the list itself, which keeps it in step with the numbered lines below:
  // three files give 3 and the keys (1) to (3), so the reader's probe for (4) finds nothing. An
  // empty list writes 0 and no file line.
  t += fmt::format("AMeDAS_TS_num = {}\t! Max.5000\n", settings.seriesFiles.size());
  for (std::size_t i = 0; i < settings.seriesFiles.size(); ++i) {
    t += fmt::format("AMeDAS_TS_file({}) = {}\n", i + 1,
                     Quoted(MakeRelativePath(settings.seriesFiles[i], base)));
  }
  t += "\n";
  t += fmt::format("rsim_file = {}\t! 台風判定条件ファイル(rsim_timeXXX.txt)\n",
                   Quoted(MakeRelativePath(settings.rsimFile, base)));
  t += "\n";
  tg::gui::WriteNamelistInteger(t, "col_ws", settings.windSpeedColumn, "風速列の指定");
  tg::gui::WriteNamelistInteger(t, "col_wd", settings.windDirectionColumn, "風向列の指定");
  t += "\n";
  tg::gui::WriteNamelistInteger(t, "Period_S", settings.periodStart);
  tg::gui::WriteNamelistInteger(t, "Period_E", settings.periodEnd);
  t += "\n";
  t += fmt::format("output_folder = {}\t! 結果フォルダー\n",
                   Quoted(MakeRelativePath(settings.outputFolder, base)));
  t += "/\n";
  return tg::gui::WriteWholeFile(path, t);
}

bool WriteRazez2Control(const Razez2Settings& settings, const std::string& path) {
  using tg::gui::MakeRelativePath;
  using tg::gui::WriteNamelistString;
  const std::string base = FolderOf(path);
  std::string t;
  t += "!成因別年最大風速の非超過確率分布の推定\n";
  tg::gui::WriteNamelistGroup(t, kRazez2Group);
  WriteNamelistString(t, "Description", settings.description, {}, true);
  t += "\n";
  // With no site name the key is left out altogether rather than written with an empty value; the
  // blank line after it is written either way.
  if (!settings.siteName.empty()) WriteNamelistString(t, "SiteName", settings.siteName, {}, true);
  t += "\n";
  WriteNamelistString(t, "ymax_file", MakeRelativePath(settings.ymaxFile, base),
                      "フェーズ１で出力された年最大風速ファイル(XXXX_ymax.dat)", true);
  WriteNamelistString(t, "output_folder", MakeRelativePath(settings.outputFolder, base),
                      "結果フォルダー", true);
  t += "\n";
  tg::gui::WriteNamelistInteger(t, "Recurrence_period", settings.recurrencePeriod);
  // The key has to stay letter for letter the one that ReadRazez2Control looks up.
  WriteNamelistString(t, "sesonalwind_file", MakeRelativePath(settings.seasonalFile, base),
                      "フェーズ1で出力された季節風の観測値ファイル(XXXX_SesonalWind.csv)", true);
  t += "/\n";
  return tg::gui::WriteWholeFile(path, t);
}

bool ReadDivideControl(const std::string& path, DivideSettings& settings,
                       tg::gui::ErrorSlot error) {
  tg::gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string base = FolderOf(path);
  const auto text = [&](const std::string& key) { return ReadText(file, kDivideGroup, key); };

  DivideSettings read;
  read.description = text("Description");
  // Stays 0 when the key is absent, so the loop is skipped and the check after it looks for entry
  // 1.
  int count = 0;
  // The count sizes nothing, but a corrupt one would still mean millions of
  // lookups: refuse it as the other list readers do.
  file.Int(kDivideGroup, "AMeDAS_TS_num", count, tg::gui::Between(0, kMaxListedEntries));
  for (int i = 1; i <= count && file.Ok(); ++i) {
    const std::string file_i = text(fmt::format("AMeDAS_TS_file({})", i));
    // Skipping an empty entry closes the gap: a count of 3 with entry 2 empty gives two paths,
    // which the next write numbers 1 and 2.
    if (!file_i.empty()) read.seriesFiles.push_back(tg::gui::MakeAbsolutePath(file_i, base));
  }
  // A file numbered beyond the count means the count disagrees with the list.
  if (const std::string beyond = fmt::format("AMeDAS_TS_file({})", count + 1);
      file.Ok() && file.HasKey(kDivideGroup, beyond))
    file.Fail(fmt::format("AMeDAS_TS_num = {} but the file lists {}", count, beyond),
              file.LineOf(kDivideGroup, beyond));
  read.rsimFile = AbsoluteOrEmpty(text("rsim_file"), base);
  // The name is appended directly, which relies on FolderOf keeping the trailing separator. With
  // no rsim file the case file stays empty instead of becoming a bare "CaseData.tvi".
  if (!read.rsimFile.empty()) read.caseFile = FolderOf(read.rsimFile) + "CaseData.tvi";
  file.Int(kDivideGroup, "col_ws", read.windSpeedColumn);
  file.Int(kDivideGroup, "col_wd", read.windDirectionColumn);
  file.Int(kDivideGroup, "Period_S", read.periodStart);
  file.Int(kDivideGroup, "Period_E", read.periodEnd);
  const std::string output = AbsoluteOrEmpty(text("output_folder"), base);
  if (!output.empty()) read.outputFolder = output;
  // One check covers all the lookups above, since a failure is remembered in `file`; it must stay
  // before the move, or a refused file would overwrite the caller's settings.
  if (!file.Ok()) return file.Result(error);
  settings = std::move(read);
  return true;
}

bool ReadRazez2Control(const std::string& path, Razez2Settings& settings,
                       tg::gui::ErrorSlot error) {
  tg::gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string base = FolderOf(path);
  const auto text = [&](const char* key) { return ReadText(file, kRazez2Group, key); };

  Razez2Settings read;
  read.description = text("Description");
  read.siteName = text("SiteName");
  read.ymaxFile = AbsoluteOrEmpty(text("ymax_file"), base);
  read.outputFolder = AbsoluteOrEmpty(text("output_folder"), base);
  // Replaces the record's default of 50, which would otherwise pass for a value taken from the
  // file.
  read.recurrencePeriod = 0;  // absent reads 0
  file.Int(kRazez2Group, "Recurrence_period", read.recurrencePeriod);
  read.seasonalFile = AbsoluteOrEmpty(text("sesonalwind_file"), base);
  if (!file.Ok()) return file.Result(error);
  settings = std::move(read);
  return true;
}

tg::gui::WsClassCaseRecord MakeTyphoonWcdRecord(const DivideSettings& settings) {
  tg::gui::WsClassCaseRecord record;
  record.dataKind = 1;
  record.tcFile = "TropicalCyclone.csv";
  record.ecFile = "ExtratropicalCyclone.csv";
  // Both end years count: 1961 to 2007 gives 2007 - 1961 + 1 = 47.
  record.simulationYears = settings.periodEnd - settings.periodStart + 1;
  record.headerRows = 0;
  // Describes the split result files, so it does not follow settings.windSpeedColumn, which is
  // 1-based and belongs to the observed series.
  record.windSpeedColumn = 6;  // 0-based: the seventh value of a record
  return record;
}

// The series is no namelist; CheckedNamelist serves here for opening the file, parsing the number
// and reporting errors with their line.
bool ReadSeriesPeriod(const std::string& path, int& year, tg::gui::ErrorSlot error) {
  tg::gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::vector<std::string>& lines = file.File().Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty() || line[0] == '#' || line[0] == '!') continue;
    std::vector<std::string> parts;
    // Cutting at the first comma before splitting on blanks handles both separators: "1961,1,1" is
    // cut to "1961", while "1961 1 1" has no comma, stays whole and yields "1961" as its first
    // part.
    tg::gui::SplitValueList(parts, line.substr(0, line.find(',')), " ");
    const std::string first = parts.empty() ? std::string() : parts[0];
    // The first data line decides: if its value is refused, later lines are not tried. Line
    // numbers in errors count from 1, hence i + 1.
    const auto read = file.ParseInt(first, "the year", i + 1, tg::gui::Between(1, 9999));
    if (!read) return file.Result(error);
    year = *read;
    return true;
  }
  file.Fail("the file holds no data line", std::max<std::size_t>(lines.size(), 1));
  return file.Result(error);
}

}  // namespace tg::blenddesk
