// The view inside a result frame. recompute(w, l) makes it compute what it
// shows from its document again and redraw: w = 1 when the view is shown, 0
// after the printer changed.
#pragma once

#include <QWidget>

namespace tg::docview {

class ResultDocument;

class ResultView : public QWidget {
  Q_OBJECT

 public:
  explicit ResultView(ResultDocument* document, QWidget* parent = nullptr)
      : QWidget(parent), m_document(document) {}

  ResultDocument* document() const { return m_document; }

  virtual void recompute(int w, int l) {
    (void)w;
    (void)l;
    update();
  }
  // A command of the main window meant for the active view (Copy, Export
  // CSV, Print Preview); false when the view does not serve it.
  virtual bool OnCommand(int id) {
    (void)id;
    return false;
  }
  virtual bool IsCommandEnabled(int id) const {
    (void)id;
    return false;
  }

 private:
  ResultDocument* m_document = nullptr;
};

}  // namespace tg::docview
