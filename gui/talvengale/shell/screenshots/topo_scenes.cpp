// Screenshot scenes of the topographic-multiplier table, the composition page
// and the wind-speed class list inside the TalvenGale main window, on the
// sample project after a run of the real engines (samples/run_chain.py into
// the build tree's map_sample folder). The project is copied into the build
// tree's topo_sample folder, where it stays for checking the shown values;
// then what a run with wind-speed classes adds is done on the copy as the run
// does it: the engines' results are converted into the drawing data
// (DrawData_PredWS.dat with the recurrence multipliers), and TSB_WCD runs for
// every design site. One more scene shows a generated case of 25 sites with
// long and Japanese names, to see the names cut in the table.
#include <QComboBox>
#include <QMdiArea>
#include <QTemporaryDir>
#include <filesystem>

#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/screenshots/scene_app.h"
#include "gui/talvengale/views/topo/CCompositionDoc.h"
#include "gui/talvengale/views/topo/CDataListDoc.h"
#include "gui/talvengale/views/topo/CDataListFrame.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"
#include "gui/talvengale/views/topo/core/tests/topo_case_fixture.h"

namespace tg::views {
namespace {

namespace fs = std::filesystem;

const std::string kSampleProject = std::string(TALVEN_MAP_SAMPLE_DIR) + "/project";
const std::string kSampleCopy = std::string(TALVEN_MAP_SAMPLE_DIR) + "/../topo_sample";

// The run's last steps on the copied case: the multipliers of every design
// site and its class file.
void CompleteSampleRun(const tg::gui::ProjectData& project, tg::gui::UiService& ui) {
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  for (const tg::gui::CaseData& c : project.TyphoonCases) {
    const std::string folder = root + c.CaseName + "/";
    std::vector<tg::gui::YmaxSummary> summaries;
    std::vector<tg::gui::YmaxResult> results;
    tg::gui::ConvertCaseResults(root, c, summaries, results);
    tg::gui::ConvertWsrResults(c, root, results);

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

// The sample run to its end in topo_sample; false when it has not been
// prepared.
bool PrepareSample(tg::gui::ProjectData& project, tg::gui::UiService& ui) {
  std::error_code error;
  fs::remove_all(kSampleCopy, error);
  fs::create_directories(kSampleCopy, error);
  fs::copy(kSampleProject, kSampleCopy + "/project", fs::copy_options::recursive, error);
  if (error) return false;
  tg::gui::ProjectSettings settings;
  if (!tg::gui::OpenProject(kSampleCopy + "/project/Sample.tgp", project, settings, {}))
    return false;
  if (project.TyphoonCases.empty()) return false;
  CompleteSampleRun(project, ui);
  return true;
}

// A case of 25 sites whose names run past the table's thirty columns.
tg::gui::ProjectData LongNameProject(const std::string& root) {
  std::vector<std::string> names;
  for (int i = 1; i <= 25; ++i) {
    if (i % 3 == 1)
      names.push_back("東京都千代田区霞が関一丁目二番地三号館-" + std::to_string(i));
    else if (i % 3 == 2)
      names.push_back("Harbour_entrance_north_breakwater_no" + std::to_string(i));
    else
      names.push_back("Site" + std::to_string(i));
  }
  return test::WriteTopoProject(root, names);
}

QImage TopoScene(int kind, bool longNames = false) {
  QTemporaryDir caseFolder;
  tg::shell::SceneApp scene;
  tg::shell::CTalvenGaleApp& app = scene.app();
  RegisterTopoViews(app);
  app.InitInstance({});
  tg::shell::CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  if (longNames)
    project = LongNameProject(caseFolder.path().toStdString() + "/");
  else if (!PrepareSample(project, scene.ui()))
    return {};
  app.session().SetCurrentProject(project);
  app.session().projectSettings().IsCalcWCD = true;
  frame->setWindowTitle("TALVEN Gale - " + QString::fromStdString(project.FileName));
  frame->resize(1100, 760);
  frame->show();
  const QString caseName = QString::fromStdString(project.TyphoonCases.front().CaseName);
  if (tg::docview::ResultDocument* document = app.views().OpenCaseView(kind, caseName)) {
    if (!document->frames().empty()) {
      tg::docview::ResultFrame* view = document->frames().front();
      view->resize(kind == kDataListKind ? 420 : 880, 540);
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
QImage LongNamesScene() { return TopoScene(kPredWsKind, true); }

// The sample's scenes exist only once the sample has been prepared, so that
// the scenes of a fresh build all draw.
bool RegisterTopoScenes() {
  tg::gui::RegisterScreenshotScene("topo_multiplier_long_names", &LongNamesScene);
  if (!fs::exists(kSampleProject + "/Sample.tgp")) return false;
  tg::gui::RegisterScreenshotScene("topo_multiplier_table", &MultiplierTableScene);
  tg::gui::RegisterScreenshotScene("topo_composition", &CompositionScene);
  tg::gui::RegisterScreenshotScene("topo_wind_class_list", &WindClassListScene);
  return true;
}

const bool kTopoScenesRegistered = RegisterTopoScenes();

}  // namespace
}  // namespace tg::views
