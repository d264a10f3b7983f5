/*
 * Keeps the application's one printer as a QPrinter and answers questions about its name,
 * orientation and page from it. The pointer is null when no default printer was found, and each
 * method checks for that first, until SelectPrinter succeeds. An accepted page setup changes the
 * printer in place and then emits printerChanged.
 */
#include "gui/talvengale/docview/QtPrinterService.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tg::docview {

QtPrinterService::QtPrinterService(QObject* parent) : PrinterService(parent) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Defined here because the header only declares QPrinter, and deleting it needs the full type.
QtPrinterService::~QtPrinterService() = default;

QString QtPrinterService::DeviceName() const {
  return m_printer ? m_printer->printerName() : QString();
}

bool QtPrinterService::SelectPrinter(const QString& name) {
  if (name.isEmpty()) return false;
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return false;
  // Read before the old printer is replaced, since a new QPrinter starts with its own orientation.
  const int orientation = Orientation();
  m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  SetOrientation(orientation);
  return true;
}

int QtPrinterService::Orientation() const {
  if (!m_printer) return kPortrait;
  return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void QtPrinterService::SetOrientation(int orientation) {
  if (!m_printer) return;
  m_printer->setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
}

std::optional<PageMetrics> QtPrinterService::GetPageMetrics() const {
  if (!m_printer) return std::nullopt;
  const QPageLayout layout = m_printer->pageLayout();
  const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
  const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
  const int dpi = m_printer->resolution();
  // The printable area is passed as an offset from the sheet's corner plus its size, in
  // millimetres.
  return ComputePageMetrics(sheet.width(), sheet.height(), printable.left() - sheet.left(),
                            printable.top() - sheet.top(), printable.width(), printable.height(),
                            dpi, dpi);
}

bool QtPrinterService::RunPageSetup(QWidget* parent) {
  if (!m_printer) return false;
  QPageSetupDialog dialog(m_printer.get(), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  Q_EMIT printerChanged();
  return true;
}

}  // namespace tg::docview
