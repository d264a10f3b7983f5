// Screenshot scenes of the topographic-multiplier table, the composition page
// and the wind-speed class list inside the TalvenGale main window, on the
// sample project after a run of the real engines (samples/run_chain.py into
// the build tree's map_sample folder). The project is copied first; then what
// a run with wind-speed classes adds is done on the copy as the run does it:
// the sites' annual maxima are summarised, DrawData_PredWS.dat is written with
// the recurrence result's multipliers, and TSB_WCD runs for every design site.
#include <QComboBox>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>

#include "gui/foundation/core/case_folders.h"
#include "gui/foundation/core/drawdata_files.h"
#include "gui/foundation/core/process_runner.h"
#include "gui/foundation/core/project_file.h"
#include "gui/foundation/core/project_settings.h"
#include "gui/foundation/core/scripted_ui_service.h"
#include "gui/foundation/core/wind_class_control_file.h"
#include "gui/foundation/core/wind_speed_drawdata.h"
#include "gui/foundation/core/wsr_result_file.h"
#include "gui/foundation/core/ymax_summary.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ResultDocument.h"
#include "gui/talvengale/shell/ResultFrame.h"
#include "gui/talvengale/shell/ViewRegistry.h"
#include "gui/talvengale/shell/tests/fake_printer_service.h"
#include "gui/talvengale/views/topo/CCompositionDoc.h"
#include "gui/talvengale/views/topo/CDataListDoc.h"
#include "gui/talvengale/views/topo/CDataListFrame.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"

namespace tg::views {
namespace {

namespace fs = std::filesystem;

const std::string kSampleProject = std::string(TALVEN_MAP_SAMPLE_DIR) + "/project";

// The run's last steps on the copied case: the multipliers of every design
// site and its class file.
void CompleteSampleRun(const tg::gui::ProjectData& project, tg::gui::UiService& ui) {
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  for (const tg::gui::CaseData& c : project.TyphoonCases) {
    const std::string folder = root + c.CaseName + "/";
    std::vector<tg::gui::YmaxSummary> summaries;
    std::vector<tg::gui::YmaxResult> results;
    tg::gui::SummarizeYmaxResults(root, summaries, results, c);
    tg::gui::RecurrenceSettings recurrence;
    tg::gui::ReadWsrResult(folder + tg::gui::kWsrResultName, recurrence);
    for (std::size_t i = 0; i < results.size() && i < c.Sites.size(); ++i) {
      results[i].CaseName = c.Sites[i].SiteName;
      if (i < recurrence.rows.size()) {
        results[i].EtV = recurrence.rows[i].EtV;
        results[i].EtV0 = recurrence.rows[i].EtV0;
      }
    }
    tg::gui::WritePredWsDrawData(folder + tg::gui::kDrawDataPredWs, results);

    tg::gui::ProcessRunner runner(ui);
    for (const tg::gui::DesignSite& site : c.Sites) {
      tg::gui::WsClassCaseRecord settings;
      settings.Description = site.SiteName;
      settings.tcFile = folder + site.SiteName + "_result.txt";
      settings.simulationYears = c.L;
      const std::string control = folder + site.SiteName + "_TyphoonWCD.tvi";
      if (tg::gui::WriteWcdControl(settings, control))
        runner.RunProcessAndWait(std::string(TALVEN_BIN_DIR) + "/COMMON/TSB_WCD", {control}, folder,
                                 tg::gui::kShowMinNoActive);
    }
  }
}

QImage TopoScene(int kind) {
  QTemporaryDir settingsFolder, copyFolder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  tg::shell::FakePrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QString::fromStdString(TALVEN_BIN_DIR) + "/");
  RegisterTopoViews(app);
  app.InitInstance({});
  tg::shell::CMainFrame* frame = app.mainFrame();

  const std::string copy = copyFolder.path().toStdString() + "/project";
  std::error_code error;
  fs::copy(kSampleProject, copy, fs::copy_options::recursive, error);
  if (error) return {};
  tg::gui::ProjectData project;
  tg::gui::ProjectSettings settings;
  if (!tg::gui::OpenProject(copy + "/Sample.tgp", project, settings, {})) return {};
  if (project.TyphoonCases.empty()) return {};
  CompleteSampleRun(project, ui);
  app.SetCurrentProject(project);
  app.projectSettings().IsCalcWCD = true;
  frame->setWindowTitle("TALVEN Gale - Sample");
  frame->resize(1100, 760);
  frame->show();
  const QString caseName = QString::fromStdString(project.TyphoonCases.front().CaseName);
  if (tg::shell::ResultDocument* document = app.views().OpenCaseView(kind, caseName)) {
    if (!document->frames().empty()) {
      tg::shell::ResultFrame* view = document->frames().front();
      view->resize(kind == kDataListKind ? 420 : 1000, 560);
      // The class list shows the second site, chosen in the combo box.
      if (auto* list = qobject_cast<CDataListFrame*>(view); list && list->comboBox()->count() > 1)
        list->comboBox()->setCurrentIndex(1);
    }
  }
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  frame->close();
  return image;
}

QImage MultiplierTableScene() { return TopoScene(kPredWsKind); }
QImage CompositionScene() { return TopoScene(kCompositionKind); }
QImage WindClassListScene() { return TopoScene(kDataListKind); }

const bool kRegistered =
    tg::gui::RegisterScreenshotScene("topo_multiplier_table", &MultiplierTableScene) &&
    tg::gui::RegisterScreenshotScene("topo_composition", &CompositionScene) &&
    tg::gui::RegisterScreenshotScene("topo_wind_class_list", &WindClassListScene);

}  // namespace
}  // namespace tg::views
