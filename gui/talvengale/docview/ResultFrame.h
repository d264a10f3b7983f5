// A window of the MDI area that shows one view of a result document. The
// frame deletes itself on close and tells its document, which goes with its
// last frame.
#pragma once

#include <QMdiSubWindow>

namespace tg::docview {

class ResultDocument;
class ResultView;

class ResultFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  // The frame shows `view`, a view of `document`; it owns the view.
  ResultFrame(ResultDocument* document, ResultView* view, QWidget* parent = nullptr);
  ~ResultFrame() override;

  ResultDocument* document() const { return m_document; }
  ResultView* view() const { return m_view; }
  // Forgets the document, which is being closed as a whole.
  void Detach();

 private:
  ResultDocument* m_document = nullptr;
  ResultView* m_view = nullptr;
};

}  // namespace tg::docview
