// Every tool refuses a damaged control or settings file the same way: an
// error box with the coded error naming the file and the line, and the file
// left as it was.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/blenddesk/CBlendDesk3Dlg.h"
#include "tools/comparetpd/CCompareTPDDlg.h"
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"
#include "tools/tsremapdesk/CTsRemapDeskDlg.h"

namespace {

using tg::gui::MessageIcon;
using tg::gui::ScriptedUiService;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Imports the control file at `path` through the tool's Import button, the
// file dialog answered with `path`.
using Import = std::function<void(ScriptedUiService&, const std::string& folder)>;

// Builds the dialog and calls its import handler directly, without showing a window. The dialog is
// gone when this returns, but the calls recorded in `ui` outlive it and the test reads them there.
template <typename Dialog, typename... Args>
void ImportWith(ScriptedUiService& ui, Args&&... args) {
  // The service goes last: in each of these constructors it follows the folders, so `args` must
  // end with the program folder.
  Dialog dlg(std::forward<Args>(args)..., &ui);
  dlg.OnImportSettings();
}

// One tool under test; `group` and `countKey` let the damage texts be built for it, so one table
// of damages serves all the tools.
struct Tool {
  const char* name;
  std::string group;  // the control file's group, and a count key in it
  std::string countKey;
  Import import;
};

const QString kProgram = QStringLiteral("/opt/tg/");

std::vector<Tool> Tools() {
  // The lambdas that use this command line copy it, since they are called after Tools() has
  // returned.
  const tg::tools::ToolCommandLine line;
  return {
      {"BlendDesk1", "nml_TSB_Rirud1", "AMeDAS_TS_num",
       [line](ScriptedUiService& ui, const std::string& folder) {
         ImportWith<tg::tools::CBlendDesk1Dlg>(ui, line, QString::fromStdString(folder), kProgram);
       }},
      {"BlendDesk3", "nml_TSB_Phase3", "site_num",
       [line](ScriptedUiService& ui, const std::string& folder) {
         ImportWith<tg::tools::CBlendDesk3Dlg>(ui, line, QString::fromStdString(folder), kProgram);
       }},
      {"CompareTPD", "nml_TCoreSites", "n_site",
       [line](ScriptedUiService& ui, const std::string& folder) {
         ImportWith<tg::comparetpd::CCompareTPDDlg>(ui, line, QString::fromStdString(folder),
                                                    kProgram);
       }},
      {"TsRemapDesk", "General", "timeseries_file_num",
       [](ScriptedUiService& ui, const std::string& folder) {
         ImportWith<tg::tools::CTsRemapDeskDlg>(ui, QString::fromStdString(folder), kProgram);
       }},
  };
}

TEST(DamagedControlFiles, EachToolShowsTheCodedErrorAndLeavesTheFile) {
  // One kind of damage: `text` makes the file for a tool, and `line` is the 1-based line that the
  // error must name.
  struct Damage {
    const char* what;
    std::function<std::string(const Tool&)> text;
    int line;
  };
  const Damage damages[] = {
      {"empty", [](const Tool&) { return std::string("! nothing\n"); }, 1},
      {"cut", [](const Tool& t) { return "&" + t.group + "\n" + t.countKey + " = 1\n"; }, 2},
      {"non-numeric count",
       [](const Tool& t) { return "&" + t.group + "\n" + t.countKey + " = abc\n/\n"; }, 2},
      {"NaN count", [](const Tool& t) { return "&" + t.group + "\n" + t.countKey + " = NaN\n/\n"; },
       2},
  };
  for (const Tool& tool : Tools()) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(tool.name) + ": " + damage.what);
      TempDir dir;
      const std::string folder = dir.path() + "/";
      const std::string path = folder + "settings.tvi";
      const std::string text = damage.text(tool);
      write_file(path, text);
      ScriptedUiService ui;
      // Both answers are queued before the import, in the order it asks for them: the path first,
      // then the error box.
      ui.ExpectFileDialog(path);
      ui.ExpectMessage();
      tool.import(ui, folder);
      ASSERT_FALSE(ui.calls().empty());
      const ScriptedUiService::Call& box = ui.calls().back();
      EXPECT_EQ(box.kind, ScriptedUiService::Kind::Message);
      EXPECT_EQ(box.icon, MessageIcon::Error);
      // rfind from position 0 can match at the start alone, so 0 means that the text begins with
      // the prefix; the reason between path and line is left free.
      EXPECT_EQ(box.text.rfind("file read error!! [" + path + ": ", 0), 0u) << box.text;
      EXPECT_NE(box.text.find(", line " + std::to_string(damage.line) + "]"), std::string::npos)
          << box.text;
      EXPECT_EQ(read_file(path), text);
    }
  }
}

// ObsToSeries reads its settings file at the start: a damaged one is shown
// and, after the dialog closed, is byte for byte as it was.
TEST(DamagedControlFiles, ObsToSeriesShowsItsSettingsErrorAndNeverSavesOverIt) {
  const char* damaged[] = {
      "&AMeDAS_Parameter\nBrowse_Folder = 1\n",       // cut
      "&AMeDAS_Parameter\nBrowse_Folder = abc\n/\n",  // non-numeric
      "&AMeDAS_Parameter\nBrowse_Folder = nan\n/\n",  // NaN
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDir dir;
    const std::string folder = dir.path() + "/";
    const std::string path = folder + "ObsToSeries.ini";
    write_file(path, text);
    ScriptedUiService ui;
    // Set before the dialog is built, because its constructor reads the file and shows the box.
    ui.ExpectMessage();
    {
      // The block ends the dialog's life before the file is read back, so a save made while
      // closing or in the destructor would be caught too.
      tg::obs::ObsToSeriesStart start;
      start.settingsFolder = QString::fromStdString(folder);
      start.settingsFileName = QStringLiteral("ObsToSeries.ini");
      start.programFolder = kProgram;
      tg::obs::CObsToSeriesDlg dlg(
          start, [] { return std::vector<tg::obs::VolumeInfo>{}; }, &ui);
      // One call right after construction shows that the error came from start-up; it also guards
      // the [0] below.
      ASSERT_EQ(ui.calls().size(), 1u);
      EXPECT_EQ(ui.calls()[0].icon, MessageIcon::Error);
      EXPECT_EQ(ui.calls()[0].text.rfind("file read error!! [" + path + ": ", 0), 0u)
          << ui.calls()[0].text;
      EXPECT_NE(ui.calls()[0].text.find(", line 2]"), std::string::npos) << ui.calls()[0].text;
      dlg.OnCloseDialog();
    }
    EXPECT_EQ(read_file(path), text);
  }
}

}  // namespace
