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

QString TitleOf(int kind) {
  const std::string_view title = tg::shell::ViewTitle(kind);
  return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

tg::shell::DocTemplate TemplateOf(int kind) {
  tg::shell::DocTemplate t;
  t.kind = kind;
  t.viewTitle = TitleOf(kind);
  t.titleCarriesCase = tg::shell::TitleCarriesCase(kind);
  return t;
}

}  // namespace

void RegisterTopoViews(tg::shell::ViewRegistry& registry, const ViewServices& services) {
  tg::shell::DocTemplate predWs = TemplateOf(kPredWsKind);
  predWs.makeDocument = [services](tg::gui::ProjectData* project, const QString& caseName) {
    return new CPredWSDoc(project, caseName, services.ui);
  };
  predWs.makeFrame = [services](tg::shell::ResultDocument* document) -> tg::shell::ResultFrame* {
    auto* doc = qobject_cast<CPredWSDoc*>(document);
    if (!doc) return nullptr;
    return new CPredWSFrame(doc, new CPredWSView(doc, services));
  };
  registry.RegisterTemplate(std::move(predWs));

  tg::shell::DocTemplate composition = TemplateOf(kCompositionKind);
  composition.makeDocument = [services](tg::gui::ProjectData* project, const QString& caseName) {
    auto* doc = new CCompositionDoc(project, caseName, services.ui);
    doc->SetTitle(TitleOf(kCompositionKind));
    return doc;
  };
  composition.makeFrame =
      [services](tg::shell::ResultDocument* document) -> tg::shell::ResultFrame* {
    auto* doc = qobject_cast<CCompositionDoc*>(document);
    if (!doc) return nullptr;
    return new CCompositionFrame(doc, new CCompositionView(doc, services));
  };
  registry.RegisterTemplate(std::move(composition));

  tg::shell::DocTemplate list = TemplateOf(kDataListKind);
  list.makeDocument = [](tg::gui::ProjectData* project, const QString& caseName) {
    return new CDataListDoc(project, caseName);
  };
  list.makeFrame = [services](tg::shell::ResultDocument* document) -> tg::shell::ResultFrame* {
    auto* doc = qobject_cast<CDataListDoc*>(document);
    if (!doc) return nullptr;
    return new CDataListFrame(doc, new CDataListView(doc, services));
  };
  registry.RegisterTemplate(std::move(list));
}
}  // namespace tg::views
