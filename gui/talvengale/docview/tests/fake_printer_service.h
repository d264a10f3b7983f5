// A printer service for tests: no printer, or one named printer with a page
// given by the test; page setup answers as told and counts its calls.
#pragma once

#include <QStringList>

#include "gui/talvengale/docview/PrinterService.h"

namespace tg::docview {

class FakePrinterService : public PrinterService {
  Q_OBJECT

 public:
  QStringList m_installed;  // names SelectPrinter accepts
  QString m_name;           // the application's printer; empty: none
  int m_orientation = kPortrait;
  PageMetrics m_metrics;
  bool m_acceptSetup = true;
  int m_setupCalls = 0;

  bool HasPrinter() const override { return !m_name.isEmpty(); }
  QString DeviceName() const override { return m_name; }
  bool SelectPrinter(const QString& name) override;
  int Orientation() const override { return HasPrinter() ? m_orientation : kPortrait; }
  void SetOrientation(int orientation) override {
    if (HasPrinter()) m_orientation = orientation;
  }
  std::optional<PageMetrics> GetPageMetrics() const override;
  bool RunPageSetup(QWidget* parent) override;
};

}  // namespace tg::docview
