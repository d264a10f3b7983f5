// Controls of the dialogs of the desktop program and the tools, each named by
// its resource id so that tests and the dialog code find it by objectName.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

// Names `widget` by its resource id and returns it.
template <class Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// A push button named by its id; never the dialog's default button, so Enter
// in a field does not press it.
inline QPushButton* Button(const QString& text, int id, QWidget* parent) {
  auto* button = Named(new QPushButton(text, parent), id);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// A report-style list with full-row single selection that keeps its
// highlight without the focus; each column as wide as its sample text plus a
// margin.
inline QTreeWidget* ReportList(int id, const QStringList& headings, const QStringList& samples,
                               QWidget* parent) {
  auto* list = Named(new QTreeWidget(parent), id);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setHeaderLabels(headings);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setUniformRowHeights(true);
  list->header()->setStretchLastSection(false);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(palette);
  const QFontMetrics metrics(list->font());
  int total = 0;
  for (int c = 0; c < samples.size(); ++c) {
    list->setColumnWidth(c, metrics.horizontalAdvance(samples[c]) + 12);
    total += list->columnWidth(c);
  }
  // Every column in view, with room for the frame and a vertical scroll bar.
  list->setMinimumWidth(total + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width());
  return list;
}

// A check's refusal: the focus on `control` before and after the message, so
// the user lands on the field to mend. Returns false for `return Refuse...`.
inline bool RefuseAt(gui::UiService& ui, QWidget* control, const QString& message) {
  control->setFocus();
  ui.ShowMessage(message.toStdString(), gui::MessageButtons::Ok);
  control->setFocus();
  return false;
}

}  // namespace tg::gui
