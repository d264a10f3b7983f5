// Screenshot scenes of the GUI foundation: the progress window of a case run,
// the folder browser and the path-edit boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/foundation/qt/CDlgBrowseForFolder.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "gui/foundation/qt/CEditPath.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"

namespace tg::gui {

namespace {

QImage ProgressScene() {
  CDlgProgress dialog;
  dialog.CreateProgressDialog(nullptr);
  dialog.setWindowTitle("TalvenGale");
  dialog.SetProgressText("Case [Case1]");
  dialog.SetMessage2Text("Calculating...");
  if (auto* bar = dialog.findChild<QWidget*>("28001")) bar->setProperty("value", 40);
  SettleWindows();
  return dialog.grab().toImage();
}

// The browser grabs itself once it stands, after OK on a missing folder,
// then closes.
class GrabbingBrowser : public CDlgBrowseForFolder {
 public:
  QImage m_image;
  void OnInitialized() override {
    CDlgBrowseForFolder::OnInitialized();
    QTimer::singleShot(0, Browser(), [this] {
      QFileDialog* dialog = Browser();
      dialog->resize(640, 420);
      // A typed folder that does not exist and a click on OK, which stays
      // enabled: the browser stays open and its status line says so.
      if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText("1962-2010");
      SettleWindows();
      if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons())
          if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();
      }
      SettleWindows();
      m_image = dialog->grab().toImage();
      dialog->reject();
    });
  }
};

QImage FolderBrowserScene() {
  QTemporaryDir root;
  for (const char* sub :
       {"Project/EtV/Case1", "Project/EtV/Case2", "Library", "typhoon-db/1961-2007"}) {
    QDir(root.path()).mkpath(sub);
  }
  GrabbingBrowser browser;
  browser.BrowseForFolder("Select Database directory", root.path() + "/typhoon-db");
  return browser.m_image;
}

// The path-edit widget in file and folder mode, and the name box.
QImage PathEditScene() {
  QWidget form;
  form.setWindowTitle("TalvenGale");
  auto* layout = new QFormLayout(&form);
  auto* file = new CEditBrowseCtrl(&form);
  file->EnableFileBrowseButton(".dat", "Annual maximum (*.dat)|*.dat|All files|*.*||");
  file->setText("/home/user/Project/EtV/Case1/ymax.dat");
  auto* folder = new CEditBrowseCtrl(&form);
  folder->EnableFolderBrowseButton();
  folder->setText("/home/user/Project/Output");
  auto* name = new CEditPath(&form);
  name->m_bNameOnly = true;
  name->setText("台風プロジェクト1");
  layout->addRow("Annual maximum wind speed file", file);
  layout->addRow("Output folder", folder);
  layout->addRow("Project name", name);
  form.resize(560, form.sizeHint().height());
  form.show();
  SettleWindows();
  return form.grab().toImage();
}

const bool kPathEdit = RegisterScreenshotScene("path_edit", &PathEditScene);
const bool kProgress = RegisterScreenshotScene("progress_dialog", &ProgressScene);
const bool kBrowser = RegisterScreenshotScene("folder_browser", &FolderBrowserScene);

}  // namespace

}  // namespace tg::gui
