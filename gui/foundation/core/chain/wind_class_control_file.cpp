/*
 * Turns one site's settings into namelist text, assembled in a string entry by entry and handed to
 * the disk in a single call at the end, so an exception while formatting leaves the file at the
 * path as it was.
 */
#include "gui/foundation/core/chain/wind_class_control_file.h"

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

bool WriteWcdControl(const WsClassCaseRecord& settings, const std::string& path) {
  try {
    const std::string folder = SplitFolderAndFileName(path).folder;
    std::string out;
    WriteNamelistCommentLine(out, " 風速階級毎の出現頻度を集計");
    WriteNamelistGroup(out, "nml_TSB_WCD");
    WriteNamelistString(out, "Description", settings.Description, {}, true);
    out += '\n';
    // Kinds are held from 0 and written from 1: 0 gives 1, while 1 gives 2 and brings in the
    // ec_file line below.
    WriteNamelistInteger(out, "data_kind", settings.dataKind + 1);
    WriteNamelistString(out, "tc_file", MakeRelativePath(settings.tcFile, folder), {}, true);
    if (settings.dataKind == 1)
      WriteNamelistString(out, "ec_file", MakeRelativePath(settings.ecFile, folder), {}, true);
    out += '\n';
    WriteNamelistInteger(out, "simu_year", settings.simulationYears);
    WriteNamelistInteger(out, "header_row_num", settings.headerRows);
    // The same shift from 0-based to 1-based: column 6 is written as 7.
    WriteNamelistInteger(out, "ws_column", settings.windSpeedColumn + 1);
    WriteNamelistInteger(out, "ws_class_num", settings.classCount);
    WriteNamelistReal(out, "ws_class_width", settings.classWidth);
    out += '\n';
    // An empty folder stands for the control file's own folder and bypasses MakeRelativePath.
    const std::string output = settings.outputFolder.empty()
                                   ? std::string("./")
                                   : MakeRelativePath(settings.outputFolder, folder);
    WriteNamelistString(out, "output_folder", output, {}, true);
    out += "/\n";
    return WriteWholeFile(path, out);
  } catch (...) {
    // Out of memory while building the text: the file is not written.
    return false;
  }
}

}  // namespace tg::gui
