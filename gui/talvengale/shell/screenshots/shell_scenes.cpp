// Screenshot scene of the TalvenGale shell: the main window with a project
// open, its project pane and output pane docked and a result window open.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/screenshots/scene_app.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

// Builds the main window around a project held in memory and grabs it once the windows have
// settled. No engine runs: the output lines are written directly, and the result window comes from
// a template registered here, with an empty view.
QImage MainWindowScene() {
  SceneApp scene;
  CTalvenGaleApp& app = scene.app();
  app.InitInstance({});
  CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  project.Folder = "/home/user/Projects/Sample/";
  project.FileName = "Sample.tgp";
  project.Title = "Sample";
  app.session().SetCurrentProject(project);
  app.lifecycle().UpdateMainTitle();

  // The cases are added to the session's own project, after it was set, so the tree is rebuilt
  // only once they are in.
  tg::gui::ProjectData& open = *app.session().GetCurrentProject();
  for (const char* name : {"Case1", "Case2"}) {
    tg::gui::CaseData c;
    c.CaseName = name;
    open.TyphoonCases.push_back(c);
  }
  app.projectView()->RebuildProjectTree();

  // The kind 14 has to agree in the template, in the document it makes and in the OpenCaseView()
  // call below, which finds the template by it.
  DocTemplate list;
  list.kind = 14;
  list.viewTitle = "List";
  list.titleCarriesCase = true;
  list.makeDocument = [](tg::gui::ProjectData*, const QString&) { return new ResultDocument(14); };
  list.makeFrame = [](ResultDocument* document) {
    auto* view = new ResultView(document);
    // The palette's background is painted only when auto-fill is on.
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));
    return new ResultFrame(document, view);
  };
  app.views().RegisterTemplate(list);
  if (ResultDocument* document = app.views().OpenCaseView(14, "Case1"))
    document->frames().front()->resize(420, 260);

  frame->AppendOutput("Project opened: /home/user/Projects/Sample/Sample.tgp");
  // One call carries two lines, parted by CR LF.
  frame->AppendOutput("[Case1] Gale2 started\r\n[Case1] Gale2 ended (0)");
  frame->resize(1024, 700);
  frame->show();
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  app.session().SetRunning(false);
  frame->close();
  return image;
}

// The project tree's two context menus with a case selected, each popup
// beside its parent, as their enable rules leave them.
QImage TreeMenusScene() {
  // The menus are never popped up; each is prepared and grabbed off screen, then all are laid side
  // by side on one sheet.
  SceneApp scene;
  CTalvenGaleApp& app = scene.app();
  app.InitInstance({});
  tg::gui::ProjectData project;
  project.Folder = "/home/user/Projects/Sample/";
  project.FileName = "Sample.tgp";
  project.Title = "Sample";
  app.session().SetCurrentProject(project);
  tg::gui::ProjectData& open = *app.session().GetCurrentProject();
  tg::gui::CaseData c;
  c.CaseName = "Case1";
  open.TyphoonCases.push_back(c);
  CProjectView* pane = app.projectView();
  pane->RebuildProjectTree();
  // The tree is built before this, since the case has no item until then, and the selection is
  // made before the menus are prepared, as their enable rules depend on it.
  pane->tree()->setCurrentItem(pane->CaseItem(app.session().GetCurrentProject()->TyphoonCases[0]));

  std::vector<QImage> images;
  for (QMenu* top : {pane->projectMenu(), pane->caseMenu()}) {
    // The search is recursive, so nested popups are found too. The parent is put in front to stand
    // left of them.
    QList<QMenu*> menus = top->findChildren<QMenu*>();
    menus.prepend(top);
    for (QMenu* menu : menus) {
      // Emitted by hand, because a menu that is only grabbed does not send it, and the entries
      // would keep their earlier state. The size is adjusted afterwards, when the entries are
      // final.
      Q_EMIT menu->aboutToShow();
      menu->adjustSize();
      images.push_back(menu->grab().toImage());
    }
  }
  // Widths add up with a gap of 8 after each menu, and the tallest sets the height: 100 by 50 and
  // 120 by 80 give a sheet of 236 by 80, the second menu starting at x = 108.
  int width = 0;
  int height = 0;
  for (const QImage& image : images) {
    width += image.width() + 8;
    height = std::max(height, image.height());
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which would show in the gaps and below shorter menus.
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int x = 0;
  for (const QImage& image : images) {
    painter.drawImage(x, 0, image);
    x += image.width() + 8;
  }
  // Ended explicitly, since the painter is still in scope when the sheet is returned.
  painter.end();
  app.mainFrame()->close();
  return sheet;
}

const bool kShellScenesRegistered =
    tg::gui::RegisterScreenshotScene("talvengale_main_window", &MainWindowScene);
const bool kTreeMenus = tg::gui::RegisterScreenshotScene("talvengale_tree_menus", &TreeMenusScene);

}  // namespace

}  // namespace tg::shell
