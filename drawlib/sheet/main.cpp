// drawlib_test_sheet <folder>: writes sheet.png, sheet.svg and sheet.pdf.
#include "drawlib/sheet/TestSheet.h"

#include <QApplication>

#include <cstdio>

// Exits with 0, with 1 when writing failed, or with 2 on wrong usage; QApplication goes first
// because it takes Qt's own options out of argc.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: drawlib_test_sheet <folder>\n");
    return 2;
  }
  QString error;
  if (!drawlib_sheet::WriteTestSheet(QString::fromLocal8Bit(argv[1]), &error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
