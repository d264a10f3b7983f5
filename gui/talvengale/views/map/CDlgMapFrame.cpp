/*
 * Builds a map document and the view that draws it, and lays the view out to fill the whole
 * widget.
 */
#include "gui/talvengale/views/map/CDlgMapFrame.h"

#include <QVBoxLayout>

namespace tg::views {

CDlgMapFrame::CDlgMapFrame(MapSources sources, ViewServices services, QWidget* parent)
    : QWidget(parent),
      m_document(
          std::make_unique<CMapDoc>(kDesignSiteMapKind, nullptr, QString(), std::move(sources))) {
  setObjectName("CDlgMapFrame");
  m_view = new CMapView(m_document.get(), std::move(services), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
}

void CDlgMapFrame::Recompute(int w, int l) { m_view->recompute(w, l); }

}  // namespace tg::views
