// The document of the wind-speed class list (view kind 14). It carries no
// data: it names the case, which must be one of the project's, and the view
// reads the case's class files.
#pragma once

#include <QString>

#include "gui/talvengale/docview/ResultDocument.h"

namespace tg::gui {
struct ProjectData;
}

namespace tg::views {

inline constexpr int kDataListKind = 14;

class CDataListDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  CDataListDoc(tg::gui::ProjectData* project, QString caseName)
      : ResultDocument(kDataListKind), m_project(project), m_caseName(std::move(caseName)) {}

  // False without a project or when the project has no such case.
  bool OnNewDocument() override;
  const QString& caseName() const { return m_caseName; }

 private:
  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
};

}  // namespace tg::views
