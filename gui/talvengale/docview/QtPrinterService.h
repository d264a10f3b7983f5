// The printer service over the installed printers: the system's default
// printer until another is chosen; no printer when none is installed.
#pragma once

#include <memory>

#include "gui/talvengale/docview/PrinterService.h"

class QPrinter;

namespace tg::docview {

class QtPrinterService : public PrinterService {
  Q_OBJECT

 public:
  explicit QtPrinterService(QObject* parent = nullptr);
  ~QtPrinterService() override;

  bool HasPrinter() const override { return m_printer != nullptr; }
  QString DeviceName() const override;
  bool SelectPrinter(const QString& name) override;
  int Orientation() const override;
  void SetOrientation(int orientation) override;
  std::optional<PageMetrics> GetPageMetrics() const override;
  bool RunPageSetup(QWidget* parent) override;

 private:
  std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tg::docview
