// zeth::SvgDc: the metafile device context, recording vector drawing as SVG
// (what the clipboard and exports carry in place of an enhanced metafile).
#pragma once

#include <QString>
#include <memory>

#include "drawlib/DeviceContext.h"

class QIODevice;
class QSvgGenerator;

namespace zeth {

class SvgDc : public Dc {
 public:
  // A drawing of width × height device units at dpi, written to the file or
  // the output device (which must outlive the context); the frame in the
  // document is the same size in millimetres. The document's <title> is
  // `title` and its <desc> is `description` (no text of the toolkit's own).
  SvgDc(const QString& fileName, int width, int height, int dpi, const QString& title = {},
        const QString& description = {});
  SvgDc(QIODevice* output, int width, int height, int dpi, const QString& title = {},
        const QString& description = {});
  ~SvgDc() override;
  // Ends the drawing and writes the document's end; later calls draw nothing.
  void finish();

 private:
  static DeviceCaps capsOf(int width, int height, int dpi);
  static std::unique_ptr<QSvgGenerator> make(int width, int height, int dpi, const QString& title,
                                             const QString& description);
  std::unique_ptr<QSvgGenerator> m_generator;
};

}  // namespace zeth
