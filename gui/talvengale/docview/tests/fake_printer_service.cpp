/*
 * SelectPrinter keeps the current printer when the name is not installed, and an accepted
 * RunPageSetup emits printerChanged without altering any setting.
 */
#include "gui/talvengale/docview/tests/fake_printer_service.h"

namespace tg::docview {

bool FakePrinterService::SelectPrinter(const QString& name) {
  if (!m_installed.contains(name)) return false;
  m_name = name;
  return true;
}

std::optional<PageMetrics> FakePrinterService::GetPageMetrics() const {
  if (!HasPrinter()) return std::nullopt;
  return m_metrics;
}

bool FakePrinterService::RunPageSetup(QWidget*) {
  ++m_setupCalls;
  if (m_acceptSetup) Q_EMIT printerChanged();
  return m_acceptSetup;
}

}  // namespace tg::docview
