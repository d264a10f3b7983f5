// The wind-speed class view (view kind 14): the class list of one design site
// of a case at a time, the site chosen in the frame's combo box. The classes
// of every site are read from the case's class files when the view is shown
// (recompute 1); choosing another site only shows the records already read
// (recompute 0). Copy and Export CSV give the list shown.
#pragma once

#include <QPointer>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/topo/CDataListDialog.h"

namespace tg::views {

class CDataListDoc;
class CDataListFrame;

class CDataListView : public CResultView {
  Q_OBJECT

 public:
  CDataListView(CDataListDoc* document, ViewServices services, QWidget* parent = nullptr);

  // 1: read the class files again; 0: show the frame's selection; other
  // values do nothing.
  void recompute(int w, int l) override;
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

  // Reads one record per design site of the document's case from its class
  // file; nothing changes without a project or when the case has gone.
  void Reload();
  // Shows record `selection` (none when out of range).
  void Reselect(int selection);
  // The list shown as text ("\n" line ends).
  std::string ListText() const;
  // Puts the list text on the clipboard (CR LF line ends).
  void CopyList();

  CDataListDoc* doc() const;
  CDataListDialog* dialog() const { return m_dialog; }

  tg::gui::CaseData m_case;
  int m_nSelSite = -1;
  std::vector<tg::gui::WsClassCaseRecord> m_records;

 protected:
  void DrawPage(zeth::Dc& dc) override { (void)dc; }
  bool HasExportCsv() const override { return doc() != nullptr; }
  std::string ExportText() const override { return ListText(); }
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CDataListFrame* frame() const;

  QPointer<CDataListDialog> m_dialog;
};

}  // namespace tg::views
