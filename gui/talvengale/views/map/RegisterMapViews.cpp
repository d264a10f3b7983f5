/*
 * Enters a template for each map kind in the window registry. Its first factory makes the case's
 * document, its second puts a view of that document into a frame.
 */
#include "gui/talvengale/views/map/RegisterMapViews.h"

#include "gui/foundation/core/drawdata/map_layer.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/view_titles.h"
#include "gui/talvengale/views/map/CMapFrame.h"
#include "gui/talvengale/views/map/CMapView.h"

namespace tg::views {

void RegisterMapViews(tg::docview::ViewRegistry& registry, const ViewServices& services,
                      const MapSources& sources) {
  for (const int kind : {kBestTrackMapKind, kZoneMapKind}) {
    tg::docview::DocTemplate t;
    t.kind = kind;
    const std::string_view title = tg::docview::ViewTitle(kind);
    t.viewTitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    t.titleCarriesCase = true;
    // Kind and sources are captured by value, since the factory can be called after this
    // function's reference parameters are gone.
    t.makeDocument = [kind, sources](tg::gui::ProjectData* project, const QString& caseName) {
      return new CMapDoc(kind, project, caseName, sources);
    };
    t.makeFrame = [services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
      auto* doc = qobject_cast<CMapDoc*>(document);
      // A document of another class yields null before a view is created.
      if (!doc) return nullptr;
      return new CMapFrame(doc, new CMapView(doc, services));
    };
    registry.RegisterTemplate(std::move(t));
  }
}
}  // namespace tg::views
