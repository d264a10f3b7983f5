/*
 * Builds the capabilities from the widget's size, dpi and depth at construction; both contexts
 * share capsOf and differ in the first flag passed to Dc, true for WidgetDc and false for InfoDc.
 */
#include "drawlib/WidgetDc.h"

#include <QWidget>

namespace zeth {

DeviceCaps WidgetDc::capsOf(const QWidget* widget) {
  DeviceCaps caps;
  caps.technology = DT_RASDISPLAY;
  caps.width = widget->width();
  caps.height = widget->height();
  caps.dpiX = widget->logicalDpiX();
  caps.dpiY = widget->logicalDpiY();
  caps.bitsPixel = widget->depth();
  return caps;
}

WidgetDc::WidgetDc(QWidget* widget) : Dc(widget, capsOf(widget), true, false) {}

InfoDc::InfoDc(QWidget* widget) : Dc(widget, WidgetDc::capsOf(widget), false, false) {}

}  // namespace zeth
