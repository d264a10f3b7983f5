/*
 * Writes RemapSettings as the namelist text that TsRemap is run on, reads such a file back, and
 * builds the control and output paths. Paths inside the file are relative to the folder the file
 * lies in: writing makes them so and reading makes them full again, so both sides need the file's
 * own path. The keys and the 1-based file numbers must agree between FormatRemapControl and
 * ReadRemapControl. A read fills a local RemapSettings and hands it over at the end, so a refused
 * file changes nothing in the caller's settings.
 */
#include "tools/tsremapdesk/remap_settings.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::tools {

namespace {

constexpr std::string_view kGroup = "General";

const char* Logical(bool value) { return value ? ".true." : ".false."; }

std::string Real(double value) { return gui::FormatReal(8, false, value); }

// A path quoted for the file: a single quote inside is doubled, as the
// namelist readers take it.
std::string Quoted(std::string_view text) {
  // it's becomes it''s; left single, the quote would end the value early.
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// A value as ReadNamelistValue gives it, less the double quotes that stay
// around a quoted value holding a comma.
std::string Unquoted(std::string value) {
  // The length check keeps a lone double quote, which is both first and last character, as it is.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string FormatRemapControl(const std::string& path, const RemapSettings& s) {
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  auto relative = [&base](std::string_view p) { return Quoted(gui::MakeRelativePath(p, base)); };
  std::string out;
  out += "! 時系列データの風向別風速比による補正\n";
  out += "&General\n";
  out += fmt::format("timeseries_file_num = {}\n", s.Files.size());
  // Numbered from 1, as the reader expects; a list of two writes timeseries_file(1) and
  // timeseries_file(2).
  for (std::size_t i = 0; i < s.Files.size(); ++i)
    out += fmt::format("timeseries_file({}) = '{}'\n", i + 1,
                       relative(s.Files[i].Folder + s.Files[i].FileName));
  out += fmt::format("windspeed_ratio_file = '{}'\n", relative(s.RatioFile));
  out += "\n";
  out += fmt::format("Description = '{}'\n", Quoted(s.Description));
  out += fmt::format("output_folder = '{}'\n", relative(s.OutputFolder));
  out += fmt::format("output_file_header = '{}'\n", Quoted(s.OutputFileHeader));
  out += fmt::format("output_file_footer = '{}'\n", Quoted(s.OutputFileFooter));
  out += "\n";
  // Written as a constant: RemapSettings does not supply it, and ReadRemapControl does not read it
  // back.
  out +=
      "timeseries_file_kind = 1\t! 時系列ファイル種別 (= 0 : Seriesmithデータ, 1 : "
      "AMeDAS変換データ)\n";
  out += "\n";
  out += fmt::format("row_first = {}\t! 読み込み開始行\n", s.FirstRow);
  out += fmt::format("read_to_end = {}\t! 最終行まで読むか\n", Logical(s.ReadToEnd));
  out += fmt::format("row_last = {}\t! 読み込み終了行\n", s.LastRow);
  out += "\n";
  out += fmt::format("IsExtractHeader = {}\t! ヘッダーの抽出フラグ\n", Logical(s.ExtractHeader));
  out += fmt::format(
      "IsSpecifiedHeader = {}\t! ヘッダー行数の指定(false:row_first-1, true:specified value)\n",
      Logical(s.HeaderRowsSpecified));
  out += fmt::format("row_header = {}\t! ヘッダー行数\n", s.HeaderRows);
  out += "\n";
  out += fmt::format("col_ws = {}\t! 風速列の指定\n", s.WindSpeedColumn);
  out += fmt::format("col_wd = {}\t! 風向列の指定\n", s.WindDirectionColumn);
  out += "\n";
  out += fmt::format("valid_ws_lower = {}\t! 風速有効値（下限値）\n", Real(s.ValidWindSpeedLower));
  out += fmt::format("valid_ws_upper = {}\t! 風速有効値（上限値）\n", Real(s.ValidWindSpeedUpper));
  out +=
      fmt::format("valid_wd_lower = {}\t! 風向有効値（下限値）\n", Real(s.ValidWindDirectionLower));
  out +=
      fmt::format("valid_wd_upper = {}\t! 風向有効値（上限値）\n", Real(s.ValidWindDirectionUpper));
  out += "\n";
  out += fmt::format("Interpolation_wd = {}\t! 風向の補間（.true.:補間する、.false.:補間しない）\n",
                     Logical(s.InterpolateDirection));
  out += "\n";
  out += "is_pause = .false.\n";
  out += "/\n";
  return out;
}

bool WriteRemapControl(const std::string& path, const RemapSettings& settings) {
  return gui::WriteWholeFile(path, FormatRemapControl(path, settings));
}

bool ReadRemapControl(const std::string& path, RemapSettings& settings, gui::ErrorSlot error,
                      gui::ReadNotes* notes) {
  gui::CheckedNamelist file;
  if (!file.Open(path) || !file.RequireGroup(kGroup)) return file.Result(error);
  // Made full first, so that a control file named by a relative path still gives a full base
  // folder for the paths in it.
  const std::string base = gui::SplitFolderAndFileName(gui::MakeAbsolutePath(path, {})).folder;
  auto value = [&file](std::string_view key) {
    return Unquoted(file.Value(kGroup, key, gui::Need::Optional).value_or(std::string()));
  };
  // A missing or empty key leaves the target at its default.
  auto setText = [&value](std::string_view key, std::string& target) {
    const std::string v = value(key);
    if (!v.empty()) target = v;
  };

  // Starts from the defaults and not from the caller's settings, so a key the file lacks does not
  // keep a value from an earlier import.
  RemapSettings s;
  int count = 0;
  // The count sizes the list: a file that claims more than any list holds is refused.
  file.Int(kGroup, "timeseries_file_num", count, gui::Between(0, kMaxRemapControlFiles));
  // Checked here and not just at the end, because the resize and the loop below depend on the
  // count.
  if (!file.Ok()) return file.Result(error);
  s.Files.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string v = tg::trim(value(fmt::format("timeseries_file({})", i + 1)));
    // The slot stays in place but empty, so the later files keep their numbers; with a count of 3
    // and no second file, Files[1] has no name.
    if (v.empty()) continue;
    const gui::FolderAndFileName parts =
        gui::SplitFolderAndFileName(gui::MakeAbsolutePath(v, base));
    s.Files[static_cast<std::size_t>(i)].Folder = parts.folder;
    s.Files[static_cast<std::size_t>(i)].FileName = parts.fileName;
  }
  // A numbered entry beyond the count means the count disagrees with the list.
  const std::string beyond = fmt::format("timeseries_file({})", count + 1);
  if (file.HasKey(kGroup, beyond))
    file.Fail(fmt::format("timeseries_file_num = {} but the file lists {}", count, beyond),
              file.LineOf(kGroup, beyond));
  std::string ratio = value("windspeed_ratio_file");
  if (!ratio.empty()) s.RatioFile = gui::MakeAbsolutePath(ratio, base);
  std::string output = value("output_folder");
  if (!output.empty())
    s.OutputFolder = tg::with_trailing_slash(gui::MakeAbsolutePath(output, base));
  // The results are not looked at one by one; the Ok() further down catches a failure in any of
  // these reads and the count disagreement reported above.
  file.Int(kGroup, "row_first", s.FirstRow);
  file.Int(kGroup, "row_last", s.LastRow);
  file.Int(kGroup, "row_header", s.HeaderRows);
  file.Int(kGroup, "col_ws", s.WindSpeedColumn);
  file.Int(kGroup, "col_wd", s.WindDirectionColumn);
  file.Logical(kGroup, "read_to_end", s.ReadToEnd);
  file.Logical(kGroup, "IsExtractHeader", s.ExtractHeader);
  file.Logical(kGroup, "IsSpecifiedHeader", s.HeaderRowsSpecified);
  file.Logical(kGroup, "Interpolation_wd", s.InterpolateDirection);
  file.Real(kGroup, "valid_ws_lower", s.ValidWindSpeedLower);
  file.Real(kGroup, "valid_ws_upper", s.ValidWindSpeedUpper);
  file.Real(kGroup, "valid_wd_lower", s.ValidWindDirectionLower);
  file.Real(kGroup, "valid_wd_upper", s.ValidWindDirectionUpper);
  setText("Description", s.Description);
  setText("output_file_header", s.OutputFileHeader);
  setText("output_file_footer", s.OutputFileFooter);
  if (!file.Ok()) return file.Result(error);
  // Notes and settings go out on success alone.
  file.PassNotes(notes);
  settings = std::move(s);
  return true;
}

// Joins without adding a separator, so outputFolder must end in a slash: /out/ with run1 gives
// /out/run1_ and then the fixed file name; without a description the prefix and its underscore are
// left out.
std::string RemapControlPath(std::string_view outputFolder, std::string_view description) {
  std::string path(outputFolder);
  if (!description.empty()) {
    path += description;
    path += '_';
  }
  path += kRemapControlFileName;
  return path;
}

// Here the description is a subfolder, where RemapControlPath uses it as a prefix. Folder /out,
// description run1, header h_ and footer _f turn an input whose name part is x into
// /out/run1/h_x_f.csv.
std::string RemapOutputPath(const RemapSettings& settings, std::string_view input) {
  std::string folder = tg::with_trailing_slash(settings.OutputFolder);
  const std::string description = tg::trim(settings.Description);
  if (!description.empty()) folder += description + '/';
  const gui::PathParts parts = gui::SplitPathParts(input);
  return folder + tg::trim(settings.OutputFileHeader) + parts.name +
         tg::trim(settings.OutputFileFooter) + ".csv";
}

}  // namespace tg::tools
