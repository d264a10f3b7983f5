/*
 * Reads the class records of the document's case and shows one site's list in a child dialog that
 * fills the view. Recompute 1 loads the records, selects the first and hands them to the dialog
 * and to the frame's combo box; recompute 0 takes the frame's selection and shows it from the
 * records already held. Copy and export build their text from the same records and selection, so
 * m_nSelSite and m_records must change together with the dialog's copies.
 */
#include "gui/talvengale/views/topo/CDataListView.h"

#include <QKeyEvent>
#include <QTableWidget>
#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/views/core/refused_file.h"
#include "gui/talvengale/views/topo/CDataListDialog.h"
#include "gui/talvengale/views/topo/CDataListDoc.h"
#include "gui/talvengale/views/topo/CDataListFrame.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::views {

CDataListView::CDataListView(CDataListDoc* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent) {
  m_dialog = new CDataListDialog(this);
  m_dialog->SetRecords(-1, {});
  m_dialog->SetupClassColumns();
  m_dialog->RefillClassList();
  m_dialog->setGeometry(rect());
  // The list would copy its current cell alone; Ctrl+C copies the whole list.
  m_dialog->list()->installEventFilter(this);
}

bool CDataListView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
      CopyList();
      // Returning true stops the event here, so the table does not run its own copy and replace
      // the clipboard text.
      return true;
    }
  }
  return CResultView::eventFilter(watched, event);
}

CDataListDoc* CDataListView::doc() const { return qobject_cast<CDataListDoc*>(document()); }

CDataListFrame* CDataListView::frame() const {
  // Walks up all the parents, because the view sits in the frame's body widget and not directly in
  // the frame.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<CDataListFrame*>(w)) return f;
  return nullptr;
}

void CDataListView::recompute(int w, int l) {
  (void)l;
  if (w == 1) {
    Reload();
  } else if (w == 0) {
    const CDataListFrame* f = frame();
    // Without a frame the view keeps its own selection and just refills the list.
    Reselect(f ? f->m_nSelSite : m_nSelSite);
  }
}

void CDataListView::Reload() {
  tg::gui::ProjectData* project = services().currentProject ? services().currentProject() : nullptr;
  const CDataListDoc* d = doc();
  // These early returns come before any member is changed, so the list shown stays as it was.
  if (!project || !d) return;
  const tg::gui::CaseData* c = tg::gui::FindCase(*project, d->caseName().toStdString());
  if (!c) return;
  std::optional<tg::Error> refused;
  {
    std::optional<tg::gui::WaitCursor> wait;
    if (services().ui) wait.emplace(*services().ui);
    // The case is copied, so m_case does not depend on the project's own entry after this call.
    m_case = *c;
    m_records = LoadWindClassRecords(*project, m_case, &refused);
  }
  // The wait cursor's scope has closed by now, so the message appears without it. The records that
  // were returned are still shown afterwards.
  if (refused) ShowRefusedFile(services().ui, refused);
  m_nSelSite = m_records.empty() ? -1 : 0;
  if (m_dialog) {
    m_dialog->SetRecords(m_nSelSite, m_records);
    m_dialog->RefillClassList();
  }
  // FillSites suppresses the combo box's change handling, so this does not lead back into
  // Reselect.
  if (CDataListFrame* f = frame()) f->FillSites(m_nSelSite, m_records);
  repaint();
}

void CDataListView::Reselect(int selection) {
  m_nSelSite = selection;
  if (m_dialog) {
    // The selection is passed on unchecked; the dialog and ListText each test its range and treat
    // a bad one as no record.
    m_dialog->SetRecords(m_nSelSite, m_records);
    m_dialog->RefillClassList();
  }
  repaint();
}

std::string CDataListView::ListText() const {
  const tg::gui::WsClassCaseRecord* r =
      m_nSelSite >= 0 && m_nSelSite < static_cast<int>(m_records.size())
          ? &m_records[static_cast<std::size_t>(m_nSelSite)]
          : nullptr;
  return ClassListText(r);
}

void CDataListView::CopyList() {
  if (!services().ui || !doc()) return;
  tg::gui::WaitCursor wait(*services().ui);
  services().ui->SetClipboardText(WithCrLf(ListText()));
}

bool CDataListView::IsCommandEnabled(int id) const {
  if (id == ID_PREV_PAGE || id == ID_NEXT_PAGE) return true;
  return CResultView::IsCommandEnabled(id);
}

bool CDataListView::OnCommand(int id) {
  switch (id) {
    case ID_PREV_PAGE:
    case ID_NEXT_PAGE:
      return true;  // the list has no pages
    case tg::docview::ID_EDIT_COPY:
      CopyList();
      return true;
    default:
      return CResultView::OnCommand(id);
  }
}

void CDataListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    CopyList();
    event->accept();
    return;
  }
  CResultView::keyPressEvent(event);
}

void CDataListView::resizeEvent(QResizeEvent* event) {
  CResultView::resizeEvent(event);
  // The dialog is not in a layout, so its size has to follow the view here.
  if (m_dialog) m_dialog->setGeometry(rect());
}

}  // namespace tg::views
