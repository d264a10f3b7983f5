// Result documents and views for tests: they record what reaches them.
#pragma once

#include <QString>
#include <vector>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/ViewRegistry.h"

namespace tg::docview {

// Keeps the project and case name it was made with, so that a test can check what the registry
// passed on. With fails set, OnNewDocument returns false, which drives the registry into closing
// the whole kind.
class DummyDocument : public ResultDocument {
 public:
  DummyDocument(int kind, tg::gui::ProjectData* project, QString caseName, bool fails)
      : ResultDocument(kind), m_project(project), m_caseName(std::move(caseName)), m_fails(fails) {}
  bool OnNewDocument() override { return !m_fails; }

  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  bool m_fails = false;
};

class DummyView : public ResultView {
 public:
  using ResultView::ResultView;
  // Only records the pair and does not call the base, so no repaint is requested.
  void recompute(int w, int l) override { m_recomputes.push_back({w, l}); }
  bool OnCommand(int id) override {
    m_commands.push_back(id);
    return true;
  }
  bool IsCommandEnabled(int) const override { return true; }

  std::vector<std::pair<int, int>> m_recomputes;
  std::vector<int> m_commands;
};

// A template whose documents fail OnNewDocument for case names in `failing`.
inline DocTemplate DummyTemplate(int kind, bool titleCarriesCase, QStringList failing = {}) {
  DocTemplate t;
  t.kind = kind;
  t.viewTitle = QString("View %1").arg(kind);
  t.titleCarriesCase = titleCarriesCase;
  // The captures are copies, so the template stays usable after DummyTemplate returns. Names in
  // failing must match exactly, letter case included.
  t.makeDocument = [kind, failing](tg::gui::ProjectData* project, const QString& caseName) {
    return new DummyDocument(kind, project, caseName, failing.contains(caseName));
  };
  t.makeFrame = [](ResultDocument* document) {
    // The view starts without a parent; setWidget in the frame's constructor gives it one.
    return new ResultFrame(document, new DummyView(document));
  };
  return t;
}

// The cast is unchecked, so the frame must hold a DummyView, as those from DummyTemplate do.
inline DummyView* ViewOf(ResultFrame* frame) { return static_cast<DummyView*>(frame->view()); }

}  // namespace tg::docview
