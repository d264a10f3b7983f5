// zeth::ImageDc: a device context drawing into a QImage (a memory device
// context with its bitmap selected). The image should be RGB32; drawing is not
// antialiased, so pixel rules hold exactly. Its dpi comes from the image's dots
// per metre (96 for a new image).
#pragma once

#include <QImage>

#include "drawlib/DeviceContext.h"

namespace zeth {

class ImageDc : public Dc {
 public:
  // The image must outlive the context; painting ends with the context.
  explicit ImageDc(QImage& image);
  const QImage* image() const override { return &m_image; }

 protected:
  QImage* targetImage() override { return &m_image; }

 private:
  static DeviceCaps capsOf(const QImage& image);
  QImage& m_image;
};

}  // namespace zeth
