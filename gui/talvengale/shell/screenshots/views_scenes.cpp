// Screenshot scenes of the Gumbel views inside the TalvenGale main window:
// the page of plots, the single-site page opened by a double-click, and the
// parameter list. With TALVEN_SAMPLE_PROJECT naming a project file whose
// case the typhoon chain has run (samples/run_chain.py), the scenes show
// that case: its results are converted into drawing data first, as a run
// does after the engines. Without it they show a generated case of twelve
// sites.
#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/screenshots/scene_app.h"
#include "gui/talvengale/views/CDlgList.h"
#include "gui/talvengale/views/CFreqWSDoc.h"
#include "gui/talvengale/views/CFreqWSView.h"
#include "gui/talvengale/views/RegisterResultViews.h"
#include "gui/talvengale/views/core/tests/gumbel_case_fixture.h"

namespace tg::views {
namespace {

enum class Shot { Page, Site, Parameters };

// The sample project's cases get their drawing data as a run leaves it.
bool LoadSampleProject(const std::string& path, tg::gui::ProjectData& project) {
  tg::gui::ProjectSettings settings;
  std::vector<tg::gui::RoughnessClass> table;
  tg::gui::ReadRoughnessTable(std::string(TALVEN_BIN_DIR) + "/FlatRoughnessTable.ini", table);
  if (!tg::gui::OpenProject(path, project, settings, table)) return false;
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  for (const tg::gui::CaseData& c : project.TyphoonCases) {
    std::vector<tg::gui::YmaxSummary> summaries;
    std::vector<tg::gui::YmaxResult> results;
    tg::gui::ConvertCaseResults(root, c, summaries, results);
    tg::gui::ConvertWsrResults(c, root, results);
  }
  return !project.TyphoonCases.empty();
}

QImage GumbelScene(Shot shot) {
  QTemporaryDir caseDir;
  tg::shell::SceneApp scene;
  tg::shell::CTalvenGaleApp& app = scene.app();
  RegisterResultViews(app);
  app.InitInstance({});
  tg::shell::CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  const char* sample = std::getenv("TALVEN_SAMPLE_PROJECT");
  if (!sample || !LoadSampleProject(sample, project)) {
    test::GumbelCaseOptions options;
    options.sites = 12;
    project = test::WriteGumbelCase(caseDir.path().toStdString() + "/", options);
  }
  const QString caseName = QString::fromStdString(project.TyphoonCases.front().CaseName);
  app.session().SetCurrentProject(project);
  frame->setWindowTitle("TALVEN Gale - " + QString::fromStdString(project.FileName));
  frame->resize(1280, 900);
  frame->show();

  tg::docview::ResultDocument* document = app.views().OpenCaseView(kFreqWsPageKind, caseName);
  QImage image;
  if (document && !document->frames().empty()) {
    auto* pageFrame = document->frames().front();
    auto* view = qobject_cast<CFreqWSView*>(pageFrame->view());
    pageFrame->showMaximized();
    tg::gui::SettleWindows();
    if (shot == Shot::Site) {
      const zeth::RECT& cell = view->m_CellRects[std::min(view->m_nGraphs, 2) - 1];
      view->OpenSiteAt(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
      if (auto* site = document->frames().back(); site != pageFrame) site->showMaximized();
    } else if (shot == Shot::Parameters) {
      view->OnParameters();
    }
    tg::gui::SettleWindows();
    if (shot == Shot::Parameters && view->listDialog()) {
      view->listDialog()->resize(view->listDialog()->width(), 300);
      tg::gui::SettleWindows();
      image = view->listDialog()->grab().toImage();
    }
  }
  if (image.isNull()) image = frame->grab().toImage();
  app.views().CloseResultDocuments();
  frame->close();
  return image;
}

const bool kPage = tg::gui::RegisterScreenshotScene("talvengale_gumbel_page",
                                                    [] { return GumbelScene(Shot::Page); });
const bool kSite = tg::gui::RegisterScreenshotScene("talvengale_gumbel_site",
                                                    [] { return GumbelScene(Shot::Site); });
const bool kParameters = tg::gui::RegisterScreenshotScene(
    "talvengale_gumbel_parameters", [] { return GumbelScene(Shot::Parameters); });

}  // namespace
}  // namespace tg::views
