/*
 * Fills one template per result window kind, each with the kind, its title and two factories, and
 * moves it into the registry. No window is opened here: the lambdas run later, makeDocument from a
 * project and case name, then makeFrame on a document, which builds the view and the frame around
 * it. The two factories of a template must agree on the document class, because makeFrame casts to
 * it.
 */
#include "gui/talvengale/views/topo/RegisterTopoViews.h"

#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/view_titles.h"
#include "gui/talvengale/views/topo/CCompositionDoc.h"
#include "gui/talvengale/views/topo/CCompositionFrame.h"
#include "gui/talvengale/views/topo/CCompositionView.h"
#include "gui/talvengale/views/topo/CDataListDoc.h"
#include "gui/talvengale/views/topo/CDataListFrame.h"
#include "gui/talvengale/views/topo/CDataListView.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"
#include "gui/talvengale/views/topo/CPredWSFrame.h"
#include "gui/talvengale/views/topo/CPredWSView.h"

namespace tg::views {
namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString TitleOf(int kind) {
  const std::string_view title = tg::docview::ViewTitle(kind);
  return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

// Leaves makeDocument and makeFrame unset; the caller fills in both before registering.
tg::docview::DocTemplate TemplateOf(int kind) {
  tg::docview::DocTemplate t;
  t.kind = kind;
  t.viewTitle = TitleOf(kind);
  t.titleCarriesCase = tg::docview::TitleCarriesCase(kind);
  return t;
}

}  // namespace

void RegisterTopoViews(tg::docview::ViewRegistry& registry, const ViewServices& services) {
  tg::docview::DocTemplate predWs = TemplateOf(kPredWsKind);
  // Captures a copy of services, since the lambda outlives this call and the reference parameter
  // may not.
  predWs.makeDocument = [services](tg::gui::ProjectData* project, const QString& caseName) {
    return new CPredWSDoc(project, caseName, services.ui);
  };
  predWs.makeFrame =
      [services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
    auto* doc = qobject_cast<CPredWSDoc*>(document);
    // A document of another class yields no frame, and the test comes before a view is allocated.
    if (!doc) return nullptr;
    return new CPredWSFrame(doc, new CPredWSView(doc, services));
  };
  registry.RegisterTemplate(std::move(predWs));

  tg::docview::DocTemplate composition = TemplateOf(kCompositionKind);
  composition.makeDocument = [services](tg::gui::ProjectData* project, const QString& caseName) {
    auto* doc = new CCompositionDoc(project, caseName, services.ui);
    doc->SetTitle(TitleOf(kCompositionKind));
    return doc;
  };
  composition.makeFrame =
      [services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
    auto* doc = qobject_cast<CCompositionDoc*>(document);
    if (!doc) return nullptr;
    return new CCompositionFrame(doc, new CCompositionView(doc, services));
  };
  registry.RegisterTemplate(std::move(composition));

  tg::docview::DocTemplate list = TemplateOf(kDataListKind);
  // This document takes no UI services, so only the frame factory captures them.
  list.makeDocument = [](tg::gui::ProjectData* project, const QString& caseName) {
    return new CDataListDoc(project, caseName);
  };
  list.makeFrame = [services](tg::docview::ResultDocument* document) -> tg::docview::ResultFrame* {
    auto* doc = qobject_cast<CDataListDoc*>(document);
    if (!doc) return nullptr;
    return new CDataListFrame(doc, new CDataListView(doc, services));
  };
  registry.RegisterTemplate(std::move(list));
}
}  // namespace tg::views
