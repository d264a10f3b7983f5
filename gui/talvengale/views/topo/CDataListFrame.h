// The frame of the wind-speed class view: a toolbar holding the combo box
// (ID_SITE_COMBO) of the case's design sites, and the view below it.
#pragma once

#include <QToolBar>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/docview/ResultFrame.h"

class QComboBox;

namespace tg::docview {
class ResultView;
}

namespace tg::views {

class CDataListFrame : public tg::docview::ResultFrame {
  Q_OBJECT

 public:
  // `view` is the document's CDataListView; the frame asks it only to
  // recompute when another site is chosen.
  CDataListFrame(tg::docview::ResultDocument* document, tg::docview::ResultView* view,
                 QWidget* parent = nullptr);

  // Empties the combo box.
  void ClearSites();
  // Lists the records' descriptions in the combo box and selects `selection`
  // when it names a record, else the first record (none without records).
  void FillSites(int selection, const std::vector<tg::gui::WsClassCaseRecord>& records);
  // The person chose another site: the view shows it.
  void OnSiteSelChange();

  QToolBar* toolBar() const { return m_toolBar; }
  QComboBox* comboBox() const { return m_combo; }
  int m_nSelSite = -1;

 private:
  QToolBar* m_toolBar = nullptr;
  QComboBox* m_combo = nullptr;
  bool m_filling = false;
};

}  // namespace tg::views
