// zeth::PrintDc: a printer's device context on QPrinter or QPdfWriter, page
// by page. Device units are the printer's dots; the origin is the top left of
// the printable area, and PHYSICAL* report the paper and its margins.
#pragma once

#include "drawlib/DeviceContext.h"

class QPagedPaintDevice;

namespace zeth {

class PrintDc : public Dc {
 public:
  // Painting starts on the first page; the device must outlive the context.
  explicit PrintDc(QPagedPaintDevice* device);
  ~PrintDc() override;
  // Ends the page and starts the next; false when the device refuses.
  bool NewPage();
  // Ends the document (the file is complete afterwards).
  void EndDoc();

 private:
  static DeviceCaps capsOf(QPagedPaintDevice* device);
  QPagedPaintDevice* m_paged = nullptr;
};

}  // namespace zeth
