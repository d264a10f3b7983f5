// A document of one view kind: what one or more result frames show of a
// case. It lives while it has frames; the registry deletes it when its last
// frame closes or when it is closed for a case. Its frames register
// themselves with their views; the document holds both as it got them and
// needs nothing more of a frame.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace tg::docview {

class ResultFrame;
class ResultView;

class ResultDocument : public QObject {
  Q_OBJECT

 public:
  explicit ResultDocument(int kind, QObject* parent = nullptr) : QObject(parent), m_kind(kind) {}

  int kind() const { return m_kind; }
  const QString& title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }

  // Prepares a new document; false discards it (and its template's other
  // documents) before any frame opens.
  virtual bool OnNewDocument() { return true; }

  // The frames showing this document, oldest first.
  const std::vector<ResultFrame*>& frames() const { return m_frames; }
  // Their views.
  std::vector<ResultView*> views() const;

 Q_SIGNALS:
  // The last frame has gone; the registry deletes the document.
  void lastFrameClosed(tg::docview::ResultDocument* document);

 private:
  friend class ResultFrame;
  // `view` is what `frame` shows (null for none).
  void AddFrame(ResultFrame* frame, ResultView* view);
  void RemoveFrame(ResultFrame* frame);

  int m_kind = 0;
  QString m_title;
  std::vector<ResultFrame*> m_frames;
  std::vector<ResultView*> m_frameViews;  // m_frames[i] shows m_frameViews[i]
};

}  // namespace tg::docview
