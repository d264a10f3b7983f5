/*
 * Owns a QSvgGenerator and draws through it. The generator is a member and does not exist yet when
 * the Dc base is constructed, so the base starts with no device; the constructors then set the
 * output and attach the generator with rebind. finish, or else the destructor, ends painting while
 * the generator is still alive.
 */
#include "drawlib/SvgDc.h"

#include <QSvgGenerator>

namespace zeth {

DeviceCaps SvgDc::capsOf(int width, int height, int dpi) {
  DeviceCaps caps;
  caps.technology = DT_METAFILE;
  caps.width = width;
  caps.height = height;
  caps.dpiX = dpi;
  caps.dpiY = dpi;
  return caps;
}

std::unique_ptr<QSvgGenerator> SvgDc::make(int width, int height, int dpi, const QString& title,
                                           const QString& description) {
  auto g = std::make_unique<QSvgGenerator>();
  g->setSize(QSize(width, height));
  // The view box equals the size, so one SVG user unit is one device unit.
  g->setViewBox(QRect(0, 0, width, height));
  g->setResolution(dpi);
  g->setTitle(title);
  g->setDescription(description);
  return g;
}

SvgDc::SvgDc(const QString& fileName, int width, int height, int dpi, const QString& title,
             const QString& description)
    : Dc(nullptr, capsOf(width, height, dpi), false, false),
      m_generator(make(width, height, dpi, title, description)) {
  // The output must be set before painting starts, as QSvgGenerator refuses a change of file
  // during it.
  m_generator->setFileName(fileName);
  rebind(m_generator.get());
}

SvgDc::SvgDc(QIODevice* output, int width, int height, int dpi, const QString& title,
             const QString& description)
    : Dc(nullptr, capsOf(width, height, dpi), false, false),
      m_generator(make(width, height, dpi, title, description)) {
  m_generator->setOutputDevice(output);
  rebind(m_generator.get());
}

SvgDc::~SvgDc() { finish(); }

void SvgDc::finish() { endPaint(); }

}  // namespace zeth
