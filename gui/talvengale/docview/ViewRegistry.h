// The document templates by view kind and the open result documents: finds a
// case's document by its title, opens frames on it (creating it when
// needed) and closes the documents of one case or of all cases.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "gui/talvengale/docview/core/command_ids.h"

class QMdiArea;

namespace tg::gui {
struct ProjectData;
}

namespace tg::docview {

class ResultDocument;
class ResultFrame;
class ResultView;

// How one view kind makes its document and its frames.
struct DocTemplate {
  int kind = 0;
  QString viewTitle;              // put into the title of a case's document
  bool titleCarriesCase = false;  // the title gets " - [case]"
  // A new document for the project (null when none is open) and the case
  // named by OpenCaseView; null when it cannot be made.
  std::function<ResultDocument*(tg::gui::ProjectData* project, const QString& caseName)>
      makeDocument;
  // A new frame with its view on the document; null when it cannot be made.
  std::function<ResultFrame*(ResultDocument* document)> makeFrame;
};

class ViewRegistry : public QObject {
  Q_OBJECT

 public:
  // `currentProject` gives the open project, or null.
  explicit ViewRegistry(std::function<tg::gui::ProjectData*()> currentProject,
                        QObject* parent = nullptr);
  ~ViewRegistry() override;

  // The MDI area the frames open in.
  void SetMdiArea(QMdiArea* area) { m_mdiArea = area; }

  // Registers (or replaces) the template of its kind (0-15).
  void RegisterTemplate(DocTemplate docTemplate);
  // The template of a kind; null for a kind out of 0-15 or not registered.
  const DocTemplate* GetDocTemplate(int kind) const;

  // The open documents of a kind, oldest first.
  std::vector<ResultDocument*> Documents(int kind) const;
  // Every open document of kinds 1-15.
  int ResultDocumentCount() const;

  // The document of `kind` whose title names the case (compared without
  // regard to ASCII case); without a case name the kind's first document.
  ResultDocument* FindCaseDocument(int kind, const std::optional<QString>& caseName) const;
  // Opens one more frame on `document` and returns its view (already asked
  // to recompute with w = 1); null when the kind has no template or the
  // frame cannot be made.
  ResultView* OpenCaseView(int kind, const QString& caseName, ResultDocument* document);
  // Finds the case's document of `kind` or creates it, then opens a frame on
  // it; the document, or null. A new document whose OnNewDocument fails is
  // closed with every other document of its kind.
  ResultDocument* OpenCaseView(int kind, const QString& caseName);
  // Closes the documents of kinds 1-15: all of them without a case name,
  // else those whose title names the case.
  void CloseResultDocuments(const std::optional<QString>& caseName = std::nullopt);

  // Makes a document of `kind` and keeps it (the project document); null
  // when the kind has no template or makeDocument fails.
  ResultDocument* CreateDocument(int kind, const QString& caseName);
  // Closes a document with its frames.
  void CloseDocument(ResultDocument* document);

  // Title = name when the trimmed suffix is empty, else name + " - [" +
  // suffix + "]".
  static void SetDocumentTitle(ResultDocument* document, const QString& name,
                               const QString& suffix);

 Q_SIGNALS:
  // A document went with its last frame.
  void documentClosedWithLastFrame();

 private:
  void CloseAll(int kind);
  void OnLastFrameClosed(ResultDocument* document);
  bool Forget(ResultDocument* document);

  std::function<tg::gui::ProjectData*()> m_currentProject;
  QMdiArea* m_mdiArea = nullptr;
  std::array<std::optional<DocTemplate>, kViewKindCount> m_templates;
  std::array<std::vector<ResultDocument*>, kViewKindCount> m_documents;
};

}  // namespace tg::docview
