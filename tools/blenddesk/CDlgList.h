// CDlgList: the result list of a composition tool, a small resizable window
// with two buttons over one or two report lists.
//   BlendDesk1  a copy of the annual maxima read from ymax.dat: list 1009 the
//               TC and EC maxima per row, list 1010 their three-row summary;
//   BlendDesk3  list 1005, one row per site of the graph list's site records
//               (read, not copied, while the list fills).
// "&Clipboard copy" (1014) and Ctrl+C put the list text on the clipboard;
// "&Export csv file..." (1015) writes it to a file the user names.
#pragma once

#include <QDialog>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/blenddesk/core/result_list_text.h"

class QPushButton;
class QTreeWidget;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CDlgList : public QDialog {
  Q_OBJECT

 public:
  // BlendDesk1: the list of `ymax`, exporting into `exportFolder`.
  CDlgList(const blenddesk::YmaxData& ymax, std::string exportFolder, gui::UiService* ui,
           QWidget* parent);
  // BlendDesk3: the list of `sites` (which must outlive the window), with the
  // five deviation columns when `withUncertainty`; the save dialog starts in
  // `exportFolder` (empty: its own default).
  CDlgList(const std::vector<blenddesk::CompositionSiteEntry>* sites, bool withUncertainty,
           std::string exportFolder, gui::UiService* ui, QWidget* parent);
  ~CDlgList() override;

  // The window's place on opening in the work area `area`: `wanted` wide and
  // centred across it, or as wide as the area when it is narrower; `height`
  // high, centred down it.
  static QRect OpeningGeometry(const QRect& area, int wanted, int height);

  // The text both commands build from the lists' display texts.
  std::string ListText() const;
  void OnClipboardCopy();
  void OnExportCsv();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void OnInitDialog();
  void LayoutLists();
  // The header height and the row height of `list`.
  int HeaderHeight() const;
  int RowHeight() const;

  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;
  bool m_blendDesk1 = false;
  blenddesk::YmaxData m_Ymax;  // BlendDesk1's copy
  const std::vector<blenddesk::CompositionSiteEntry>* m_Sites = nullptr;
  bool m_WithUncertainty = false;
  std::string m_ExportFolder;

  int m_ListTop = 0;        // 2 pixels below the buttons
  int m_SummaryHeight = 0;  // BlendDesk1's list 1010

  QPushButton* m_copy = nullptr;     // 1014
  QPushButton* m_export = nullptr;   // 1015
  QTreeWidget* m_main = nullptr;     // 1009 or 1005
  QTreeWidget* m_summary = nullptr;  // 1010 (BlendDesk1)
};

}  // namespace tg::tools
