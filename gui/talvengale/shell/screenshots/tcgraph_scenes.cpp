// Screenshot scenes of the parameter graphs: the sample project after a run
// of the real engines (prepared by samples/prepare_map_sample.py into the
// build tree's map_sample folder), copied to a temporary folder and
// converted as a run ends, then shown in the main window: the graph pages of
// kinds 3, 4 and 5 and single-panel pages of the model-function table, the
// comparison of correlations, the occurrence chart, the Gumbel chart and the
// dmin chart.
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <filesystem>

#include "gui/foundation/core/drawdata/result_conversion.h"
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
#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {

namespace {

const std::string kSampleFolder = std::string(TALVEN_MAP_SAMPLE_DIR) + "/project";

// `pageKind` 3-5; `chartKind` >= 0 opens that chart alone on the page's
// document and shows it instead.
QImage SampleGraphScene(int pageKind, int chartKind) {
  QTemporaryDir work;
  std::error_code ec;
  const std::filesystem::path copy = std::filesystem::path(work.path().toStdString()) / "project";
  std::filesystem::copy(kSampleFolder, copy, std::filesystem::copy_options::recursive, ec);
  if (ec) return {};
  tg::shell::SceneApp scene;
  tg::shell::CTalvenGaleApp& app = scene.app();
  RegisterTcGraphViews(app);
  app.InitInstance({});
  tg::shell::CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  tg::gui::ProjectSettings settings;
  if (!tg::gui::OpenProject((copy / "Sample.tgp").string(), project, settings, {})) return {};
  // The drawing data a finished run leaves.
  for (const tg::gui::CaseData& c : project.TyphoonCases) {
    std::vector<tg::gui::YmaxSummary> summaries;
    std::vector<tg::gui::YmaxResult> results;
    tg::gui::ConvertCaseResults(tg::gui::GetTyphoonCaseRoot(&project), c, summaries, results);
  }
  app.session().SetCurrentProject(project);
  frame->setWindowTitle("TALVEN Gale - Sample");
  frame->resize(1300, 900);
  frame->show();
  tg::docview::ResultDocument* document = app.views().OpenCaseView(pageKind, "Sample");
  if (document && chartKind >= 0) {
    auto* doc = qobject_cast<CGraphDoc1*>(document);
    doc->m_nSelectedPanel = chartKind;
    app.views().OpenCaseView(kTcSinglePanelKind0 + doc->m_nPageMode, "Sample", doc);
  }
  if (document && !document->frames().empty()) document->frames().back()->showMaximized();
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  frame->close();
  return image;
}

bool RegisterTcGraphScenes() {
  if (!QFileInfo::exists(QString::fromStdString(kSampleFolder + "/Sample.tgp"))) return false;
  tg::gui::RegisterScreenshotScene("talvengale_tc_graph_kind3",
                                   [] { return SampleGraphScene(3, -1); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_graph_kind4",
                                   [] { return SampleGraphScene(4, -1); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_graph_kind5",
                                   [] { return SampleGraphScene(5, -1); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_single_model_table",
                                   [] { return SampleGraphScene(3, 6); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_single_correlations",
                                   [] { return SampleGraphScene(4, 14); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_single_occurrence",
                                   [] { return SampleGraphScene(3, 5); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_single_gumbel",
                                   [] { return SampleGraphScene(4, 13); });
  tg::gui::RegisterScreenshotScene("talvengale_tc_single_dmin",
                                   [] { return SampleGraphScene(3, 4); });
  return true;
}

const bool kTcgraphScenesRegistered = RegisterTcGraphScenes();

}  // namespace

}  // namespace tg::views
