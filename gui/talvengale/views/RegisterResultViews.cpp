/*
 * Builds one window template per frequency page kind and hands it to the registry, which can then
 * make the document first and a frame with the matching view on it.
 */
#include "gui/talvengale/views/RegisterResultViews.h"

#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/view_titles.h"
#include "gui/talvengale/views/CFreqWSDoc.h"
#include "gui/talvengale/views/CFreqWSFrame.h"
#include "gui/talvengale/views/CFreqWSView.h"
#include "gui/talvengale/views/CFreqWSView_Graph.h"

namespace tg::views {

void RegisterResultViews(tg::docview::ViewRegistry& registry, const ViewServices& services) {
  for (const int kind : {kFreqWsPageKind, kFreqWsGraphKind}) {
    tg::docview::DocTemplate t;
    t.kind = kind;
    // The length is passed along, so the title needs no terminating zero.
    t.viewTitle = QString::fromUtf8(tg::docview::ViewTitle(kind).data(),
                                    static_cast<qsizetype>(tg::docview::ViewTitle(kind).size()));
    t.titleCarriesCase = true;
    // Both factories capture by value, because they can run after this call has returned and its
    // references are gone.
    t.makeDocument = [kind, services](tg::gui::ProjectData* project, const QString& caseName) {
      return new CFreqWSDoc(kind, project, caseName, services.ui);
    };
    t.makeFrame = [kind,
                   services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
      auto* doc = qobject_cast<CFreqWSDoc*>(document);
      // A document of another class gives a null frame, so neither a view nor a frame is created
      // for it.
      if (!doc) return nullptr;
      if (kind == kFreqWsPageKind)
        return new CFreqWSFrame(doc, new CFreqWSView(doc, services), true);
      return new CFreqWSFrame(doc, new CFreqWSView_Graph(doc, services), false);
    };
    registry.RegisterTemplate(std::move(t));
  }
}
}  // namespace tg::views
