/*
 * Builds one window template per view kind and hands it to the registry. The templates' callbacks
 * run later, when a window is opened, and create document, view and frame.
 */
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"

#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/view_titles.h"
#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"
#include "gui/talvengale/views/tcgraph/CGraphFrame1.h"
#include "gui/talvengale/views/tcgraph/CGraphView1.h"
#include "gui/talvengale/views/tcgraph/CGraphView1_s.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {

void RegisterTcGraphViews(tg::docview::ViewRegistry& registry, const ViewServices& services) {
  for (int mode = 0; mode < kTcPageModes; ++mode) {
    // Each mode yields a pair: mode 1 registers graph page 4 and single-panel page 12.
    for (const int kind : {kTcGraphPageKind0 + mode, kTcSinglePanelKind0 + mode}) {
      const bool page = kind < kTcSinglePanelKind0;
      tg::docview::DocTemplate t;
      t.kind = kind;
      const std::string_view title = tg::docview::ViewTitle(kind);
      t.viewTitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
      t.titleCarriesCase = true;
      // Single-panel templates leave makeDocument unset, as they share the graph page's document.
      if (page) {
        t.makeDocument = [kind, services](tg::gui::ProjectData* project, const QString& caseName) {
          return new CGraphDoc1(kind, project, caseName, services.ui);
        };
      }
      // The services are captured by copy, so the callback does not depend on the caller's object
      // once registration has returned.
      t.makeFrame = [page,
                     services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
        auto* doc = qobject_cast<CGraphDoc1*>(document);
        // A document of another class gives no frame.
        if (!doc) return nullptr;
        if (page) return new CGraphFrame1(doc, new CGraphView1(doc, services));
        return new CGraphFrame1(doc, new CGraphView1_s(doc, services));
      };
      registry.RegisterTemplate(std::move(t));
    }
  }
}
}  // namespace tg::views
