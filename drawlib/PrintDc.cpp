/*
 * Draws on a paged Qt device, with the capabilities taken from its page layout at construction and
 * painting ended by EndDoc or the destructor.
 */
#include "drawlib/PrintDc.h"

#include <QPagedPaintDevice>

namespace zeth {

DeviceCaps PrintDc::capsOf(QPagedPaintDevice* device) {
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.dpiX = device->logicalDpiX();
  caps.dpiY = device->logicalDpiY();
  const QPageLayout layout = device->pageLayout();
  const QRect full = layout.fullRectPixels(caps.dpiX);
  const QRect paint = layout.paintRectPixels(caps.dpiX);
  caps.width = paint.width();
  caps.height = paint.height();
  caps.physicalWidth = full.width();
  caps.physicalHeight = full.height();
  // The paint rectangle's left and top are the margins in dots.
  caps.physicalOffsetX = paint.left();
  caps.physicalOffsetY = paint.top();
  return caps;
}

PrintDc::PrintDc(QPagedPaintDevice* device) : Dc(device, capsOf(device), true, false), m_paged(device) {}

// After an explicit EndDoc this reaches endPaint a second time, so endPaint has to accept that.
PrintDc::~PrintDc() { EndDoc(); }

bool PrintDc::NewPage() {
  if (!painter()) return false;
  return m_paged->newPage();
}

void PrintDc::EndDoc() { endPaint(); }

}  // namespace zeth
