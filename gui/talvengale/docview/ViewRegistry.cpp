/*
 * Keeps one optional template and one list of open documents per view kind, and turns a request
 * for a case's view into a document, a frame and a first recompute. Opening looks for a document
 * whose title names the case, makes and lists a new one if there is none, titles it where the
 * template asks for that, then builds the frame. Closing runs through Forget, which takes the
 * document off its list first, so a second attempt to close the same document finds nothing left
 * to do.
 */
#include "gui/talvengale/docview/ViewRegistry.h"

#include <QMdiArea>
#include <algorithm>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/core/view_titles.h"

namespace tg::docview {

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < kViewKindCount; }

QString CasePart(const QString& title) {
  return QString::fromStdString(CasePartOfTitle(title.toStdString()));
}

}  // namespace

ViewRegistry::ViewRegistry(std::function<tg::gui::ProjectData*()> currentProject, QObject* parent)
    : QObject(parent), m_currentProject(std::move(currentProject)) {}

// Starts at kind 0, so the project document is closed too, unlike in CloseResultDocuments.
ViewRegistry::~ViewRegistry() {
  for (int kind = 0; kind < kViewKindCount; ++kind) CloseAll(kind);
}

void ViewRegistry::RegisterTemplate(DocTemplate docTemplate) {
  if (!ValidKind(docTemplate.kind)) return;
  const auto kind = static_cast<std::size_t>(docTemplate.kind);
  m_templates[kind] = std::move(docTemplate);
}

const DocTemplate* ViewRegistry::GetDocTemplate(int kind) const {
  if (!ValidKind(kind) || !m_templates[static_cast<std::size_t>(kind)]) return nullptr;
  return &*m_templates[static_cast<std::size_t>(kind)];
}

std::vector<ResultDocument*> ViewRegistry::Documents(int kind) const {
  if (!ValidKind(kind)) return {};
  return m_documents[static_cast<std::size_t>(kind)];
}

int ViewRegistry::ResultDocumentCount() const {
  int count = 0;
  for (int kind = 1; kind < kViewKindCount; ++kind)
    count += static_cast<int>(m_documents[static_cast<std::size_t>(kind)].size());
  return count;
}

ResultDocument* ViewRegistry::FindCaseDocument(int kind,
                                               const std::optional<QString>& caseName) const {
  // The template check comes first because it also rejects a kind out of range, which would index
  // past the array below.
  if (!GetDocTemplate(kind)) return nullptr;
  const auto& documents = m_documents[static_cast<std::size_t>(kind)];
  if (!caseName) return documents.empty() ? nullptr : documents.front();
  const std::string wanted = caseName->toStdString();
  for (auto* document : documents) {
    // With the title "List - [Case A]" the part compared is "Case A"; a title without brackets is
    // compared whole.
    if (SameCaseName(CasePart(document->title()).toStdString(), wanted)) return document;
  }
  return nullptr;
}

ResultView* ViewRegistry::OpenCaseView(int kind, const QString& caseName,
                                       ResultDocument* document) {
  const DocTemplate* docTemplate = GetDocTemplate(kind);
  if (!docTemplate || !document) return nullptr;
  // The title is set before the frame is made because ResultFrame copies it into its window title
  // in its constructor.
  if (docTemplate->titleCarriesCase) SetDocumentTitle(document, docTemplate->viewTitle, caseName);
  ResultFrame* frame = docTemplate->makeFrame ? docTemplate->makeFrame(document) : nullptr;
  if (!frame) return nullptr;
  if (m_mdiArea) m_mdiArea->addSubWindow(frame);
  frame->showNormal();
  if (m_mdiArea) m_mdiArea->setActiveSubWindow(frame);
  ResultView* view = frame->view();
  if (view) view->recompute(1, 0);
  return view;
}

ResultDocument* ViewRegistry::OpenCaseView(int kind, const QString& caseName) {
  if (!GetDocTemplate(kind)) return nullptr;
  ResultDocument* document = FindCaseDocument(kind, caseName);
  if (!document) {
    document = CreateDocument(kind, caseName);
    if (!document) return nullptr;
    if (!document->OnNewDocument()) {
      // The new document is already listed by now, so CloseAll reaches it as well.
      CloseAll(kind);
      return nullptr;
    }
  }
  OpenCaseView(kind, caseName, document);
  return document;
}

// The list is picked here by the requested kind, while Forget goes by document->kind().
// makeDocument must therefore return a document of the kind it is registered for, or Forget would
// not find it.
ResultDocument* ViewRegistry::CreateDocument(int kind, const QString& caseName) {
  const DocTemplate* docTemplate = GetDocTemplate(kind);
  if (!docTemplate || !docTemplate->makeDocument) return nullptr;
  ResultDocument* document =
      docTemplate->makeDocument(m_currentProject ? m_currentProject() : nullptr, caseName);
  if (!document) return nullptr;
  document->setParent(this);
  connect(document, &ResultDocument::lastFrameClosed, this, &ViewRegistry::OnLastFrameClosed);
  m_documents[static_cast<std::size_t>(kind)].push_back(document);
  return document;
}

void ViewRegistry::CloseResultDocuments(const std::optional<QString>& caseName) {
  for (int kind = 1; kind < kViewKindCount; ++kind) {
    if (!caseName) {
      CloseAll(kind);
      continue;
    }
    const std::string wanted = caseName->toStdString();
    // Documents returns a copy, which lets CloseDocument erase from the real list during the loop.
    for (auto* document : Documents(kind)) {
      if (SameCaseName(CasePart(document->title()).toStdString(), wanted)) CloseDocument(document);
    }
  }
}

void ViewRegistry::CloseDocument(ResultDocument* document) {
  if (!document || !Forget(document)) return;
  for (auto* frame : document->frames()) {
    // Detach comes before close so that the frame's destructor does not call back into a document
    // that is itself going away.
    frame->Detach();
    frame->close();
  }
  document->deleteLater();
}

void ViewRegistry::SetDocumentTitle(ResultDocument* document, const QString& name,
                                    const QString& suffix) {
  document->SetTitle(
      QString::fromStdString(CaseDocumentTitle(name.toStdString(), suffix.toStdString())));
}

void ViewRegistry::CloseAll(int kind) {
  for (auto* document : Documents(kind)) CloseDocument(document);
}

void ViewRegistry::OnLastFrameClosed(ResultDocument* document) {
  if (!Forget(document)) return;
  // Deletion is left to the event loop because this slot runs inside a signal of the document
  // itself.
  document->deleteLater();
  Q_EMIT documentClosedWithLastFrame();
}

bool ViewRegistry::Forget(ResultDocument* document) {
  if (!ValidKind(document->kind())) return false;
  auto& list = m_documents[static_cast<std::size_t>(document->kind())];
  const auto it = std::find(list.begin(), list.end(), document);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace tg::docview
