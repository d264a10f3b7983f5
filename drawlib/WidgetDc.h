// zeth::WidgetDc: the device context of a widget's paint event; and
// zeth::InfoDc: a widget's information context (mapping, metrics and text
// extents, no drawing), for measuring outside a paint event.
#pragma once

#include "drawlib/DeviceContext.h"

class QWidget;

namespace zeth {

class WidgetDc : public Dc {
 public:
  // Only inside the widget's paintEvent; painting ends with the context.
  explicit WidgetDc(QWidget* widget);
  static DeviceCaps capsOf(const QWidget* widget);
};

class InfoDc : public Dc {
 public:
  explicit InfoDc(QWidget* widget);
};

}  // namespace zeth
