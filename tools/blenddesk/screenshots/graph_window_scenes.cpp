// Screenshot scenes of the composition tools' graph and list windows on the
// engines' own results: BlendDesk1 run on the two observed years of the
// TSB_Rirud1 fixture, BlendDesk3 run on a case of ten sites (two pages).
// Each run happens once, the first time a scene needs it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/CEditBrowseCtrl.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/blenddesk/CBlendDesk3Dlg.h"
#include "tools/blenddesk/CDlgGraphList.h"
#include "tools/blenddesk/CDlgList.h"
#include "tools/blenddesk/CDlgViewGraph.h"
#include "tools/blenddesk/CGraphListFrame.h"
#include "tools/blenddesk/CGraphListView.h"
#include "tools/blenddesk/core/tests/simulation_result_fixture.h"
#include "tools/blenddesk/tests/dlg_test_support.h"

namespace tg::tools {

namespace {

using tg::testing::write_file;

// The object name of a control is its resource id in decimal digits. A browse box is looked for
// first, then a plain edit. An id that matches neither changes nothing and reports nothing.
void SetText(QWidget* dialog, int id, const std::string& text) {
  const QString name = QString::number(id);
  if (auto* box = dialog->findChild<gui::CEditBrowseCtrl*>(name))
    box->setText(QString::fromStdString(text));
  else if (auto* edit = dialog->findChild<QLineEdit*>(name))
    edit->setText(QString::fromStdString(text));
}
// A missing button is passed over, and Qt ignores click() on a disabled one, so a wrong id or
// state shows only in the resulting picture.
void Click(QWidget* dialog, int id) {
  if (auto* button = dialog->findChild<QAbstractButton*>(QString::number(id))) button->click();
}

// Created at the first call and kept until the program ends, because scenes that come later read
// the result files of runs made earlier.
QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Replaces the file chooser of the Add button, so that the series can be entered without a file
// dialog.
class SeriesDlg : public CBlendDesk1Dlg {
 public:
  using CBlendDesk1Dlg::CBlendDesk1Dlg;
  // Must be set before Add is clicked. Each further click would return the same list again.
  std::vector<std::string> m_files;

 protected:
  std::vector<std::string> ChooseSeriesFiles() override { return m_files; }
};

// BlendDesk1's results folder after a run on the engines.
const std::string& BlendDesk1Results() {
  // The initialiser of the static runs the engines at the first call, and later calls only return
  // the stored path.
  static const std::string results = [] {
    const std::string d = Folder().path().toStdString() + "/bd1/";
    // The years of the database are those of the two observed files written below, so the run
    // finds its period covered.
    blenddesk_test::WriteCase(d + "case", 2001, 2002);
    write_file(d + "case/rsim_time101.txt", rirud1_test::kTable);
    write_file(d + "obs/2001.csv", rirud1_test::kObs2001);
    write_file(d + "obs/2002.csv", rirud1_test::kObs2002);
    // The dialog does not create the output folder: a run with a missing one ends with a message.
    std::filesystem::create_directories(d + "out");
    gui::ScriptedUiService ui;
    SeriesDlg dlg(ToolCommandLine{}, QString::fromStdString(d),
                  blenddesk_test::BuildProgramFolder(), &ui);
    // The inputs go in before RUN (1004) is clicked: description, case file, series through Add
    // (1005) and output folder.
    dlg.m_files = {d + "obs/2001.csv", d + "obs/2002.csv"};
    SetText(&dlg, 1000, "観測点 A");
    SetText(&dlg, 1001, d + "case/CaseData.tvi");
    Click(&dlg, 1005);
    SetText(&dlg, 1002, d + "out");
    Click(&dlg, 1004);
    // Put together from the output folder and the description, which is the name the dialog gives
    // to its results folder.
    return d + "out/観測点 A/";
  }();
  return results;
}

// Answers the dialogs that BlendDesk3 opens from a queue, one function per dialog. With an empty
// queue a dialog counts as cancelled.
class SitesDlg : public CBlendDesk3Dlg {
 public:
  using CBlendDesk3Dlg::CBlendDesk3Dlg;
  std::vector<std::function<int(QDialog&)>> m_answers;

 protected:
  int ExecDialog(QDialog& dialog) override {
    if (m_answers.empty()) return QDialog::Rejected;
    auto answer = m_answers.front();
    // The answer is copied and taken off the queue before it is called, so a dialog opened from
    // within it would get the next one.
    m_answers.erase(m_answers.begin());
    return answer(dialog);
  }
};

// BlendDesk3's sites after a run of ten sites on the engines.
struct BlendDesk3Run {
  std::vector<blenddesk::CompositionSiteEntry> sites;
  std::string results;
};
const BlendDesk3Run& BlendDesk3Results() {
  // Like BlendDesk1Results, this runs once and keeps what the scenes need.
  static const BlendDesk3Run run = [] {
    const std::string d = Folder().path().toStdString() + "/bd3/";
    std::vector<std::string> labels;
    // The first label is Japanese, the others are "Site 2" to "Site 10". Ten sites are needed to
    // fill more than one page of the graph list.
    for (int i = 1; i <= 10; ++i) labels.push_back(i == 1 ? "橋梁A" : "Site " + std::to_string(i));
    blenddesk_test::WriteCase(d + "case", 1961, 2007, labels);
    const std::vector<float> base = {30, 20, 0, 27, 22, 40, 25, 0, 35, 33};
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // The simulation result of a site lies beside the case file and is named after its label.
      write_file(d + "case/" + labels[i] + "_result_ymxV_S.txt",
                 blenddesk_test::SimulationResult(60 + 10 * static_cast<int>(i)));
      std::vector<float> speeds;
      // Site i starts its speeds at base[i] and wraps around, so the sites share the same ten
      // values in different orders: i = 1 gives 20, 0, 27 and so on up to 33, then 30.
      for (std::size_t k = 0; k < base.size(); ++k) speeds.push_back(base[(k + i) % base.size()]);
      write_file(d + labels[i] + "/ymax.dat", gumbel_test::ymax_file(speeds, 10));
    }
    std::filesystem::create_directories(d + "out");
    gui::ScriptedUiService ui;
    SitesDlg dlg(ToolCommandLine{}, QString::fromStdString(d), blenddesk_test::BuildProgramFolder(),
                 &ui);
    SetText(&dlg, 1001, "Run1");
    SetText(&dlg, 1013, d + "case/CaseData.tvi");
    // The loop below relies on this click: afterwards the list must hold one row per label, in the
    // order of labels.
    Click(&dlg, 1002);
    auto* list = dlg.findChild<QTreeWidget*>(QStringLiteral("1005"));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Leaves exactly one row selected, so that button 1007 opens the dialog of site i and no
      // other.
      list->clearSelection();
      list->topLevelItem(static_cast<int>(i))->setSelected(true);
      const std::string ymax = d + labels[i] + "/ymax.dat";
      // Queued before the click that opens the site's dialog. It enters the ymax.dat path, presses
      // button 1 and passes on the result the dialog then has. The path is captured by value, so
      // the function does not depend on the loop's local.
      dlg.m_answers.push_back([ymax](QDialog& site) {
        SetText(&site, 1013, ymax);
        Click(&site, 1);
        return site.result();
      });
      Click(&dlg, 1007);
    }
    SetText(&dlg, 1004, d + "out");
    Click(&dlg, 1000);
    // The sites go into the returned struct because the dialog ends with this function.
    return BlendDesk3Run{dlg.Settings().Sites, d + "out/Run1/"};
  }();
  return run;
}

QImage Grab(QWidget* window) {
  window->show();
  gui::SettleWindows();
  return window->grab().toImage();
}

// The results folder must be set before OnInitDialog, which loads the graph from it. If no scene
// has needed the results yet, the engines run here.
QImage BlendDesk1Graph() {
  QApplication::setApplicationDisplayName(QStringLiteral("BlendDesk1"));
  gui::ScriptedUiService ui;
  CDlgViewGraph dlg(GumbelTool::BlendDesk1, MakeBlendDesk1GraphStyles(), &ui);
  dlg.m_Razez2.outputFolder = BlendDesk1Results();
  dlg.OnInitDialog();
  return Grab(&dlg);
}

QImage BlendDesk1List() {
  QApplication::setApplicationDisplayName(QStringLiteral("BlendDesk1"));
  gui::ScriptedUiService ui;
  CDlgViewGraph dlg(GumbelTool::BlendDesk1, MakeBlendDesk1GraphStyles(), &ui);
  dlg.m_Razez2.outputFolder = BlendDesk1Results();
  dlg.OnInitDialog();
  // Opens the list window, and that window alone is shown and grabbed. The graph dialog stays
  // hidden but must live on, since it hands out the window.
  dlg.OnList();
  return Grab(dlg.ListWindow());
}

// The graph list of the ten-site run by MCS, on `page`.
struct GraphList {
  // Members are built in the order they are declared, and dlg takes the address of ui, so ui has
  // to stay first.
  gui::ScriptedUiService ui;
  CDlgGraphList dlg{MakeBlendDesk3GraphStyles(), &ui};
  explicit GraphList(int page) {
    QApplication::setApplicationDisplayName(QStringLiteral("BlendDesk3"));
    const BlendDesk3Run& run = BlendDesk3Results();
    // Sites, folder and the uncertainty switch have to be in place before OnInitDialog builds the
    // pages from them.
    dlg.m_Sites = run.sites;
    dlg.m_ResultFolder = run.results;
    dlg.m_IsConsideration = true;
    dlg.OnInitDialog();
    // The list opens on its first page, so only a request for page 2 has to turn one.
    if (page == 2) dlg.Frame()->OnNextPage();
  }
};

QImage GraphListPage1() {
  GraphList list(1);
  return Grab(&list.dlg);
}

QImage GraphListPage2() {
  GraphList list(2);
  return Grab(&list.dlg);
}

// The list is shown and settled first, because the rectangles of its cells depend on the laid-out
// window.
QImage GraphListZoom() {
  GraphList list(1);
  list.dlg.show();
  gui::SettleWindows();
  CGraphListView* view = list.dlg.Frame()->View();
  const zeth::RECT cell = view->Cell(0).outer;
  // Aims at the middle of the first cell, so the point lies inside it whatever size the window
  // has.
  view->OpenCellAt(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  // Without an open zoom dialog the scene gives a null image and does not dereference a null
  // pointer.
  return view->ZoomDialog() ? Grab(view->ZoomDialog()) : QImage();
}

QImage GraphListList() {
  GraphList list(1);
  list.dlg.Frame()->OnList();
  return Grab(list.dlg.Frame()->ListWindow());
}

// One array holds the results of the registrations, which run before main. The scenes themselves
// run later, when they are asked for, so no engine starts here.
const bool kScenes[] = {
    gui::RegisterScreenshotScene("blenddesk1_graph", &BlendDesk1Graph),
    gui::RegisterScreenshotScene("blenddesk1_list", &BlendDesk1List),
    gui::RegisterScreenshotScene("blenddesk3_graphlist_page1", &GraphListPage1),
    gui::RegisterScreenshotScene("blenddesk3_graphlist_page2", &GraphListPage2),
    gui::RegisterScreenshotScene("blenddesk3_graph_zoom", &GraphListZoom),
    gui::RegisterScreenshotScene("blenddesk3_list", &GraphListList),
};

}  // namespace

}  // namespace tg::tools
