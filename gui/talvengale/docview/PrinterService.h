// The application's printer: which printer, its orientation, its page and
// the page setup. QtPrinterService serves it from the installed printers;
// tests give a fake. Views reset their pages on printerChanged.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "gui/talvengale/docview/core/page_metrics.h"

class QWidget;

namespace tg::docview {

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

class PrinterService : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // True when the application has a printer.
  virtual bool HasPrinter() const = 0;
  // The printer's device name; empty without a printer.
  virtual QString DeviceName() const = 0;
  // Makes the named printer the application's printer; false (nothing
  // changed) when no such printer is installed.
  virtual bool SelectPrinter(const QString& name) = 0;
  // 1 portrait, 2 landscape; 1 without a printer.
  virtual int Orientation() const = 0;
  // Sets the orientation (1 or 2) of the printer; nothing without one.
  virtual void SetOrientation(int orientation) = 0;
  // The page of the printer; nothing without a printer.
  virtual std::optional<PageMetrics> GetPageMetrics() const = 0;
  // The page setup dialog over `parent`; true when the person accepted it.
  virtual bool RunPageSetup(QWidget* parent) = 0;

 Q_SIGNALS:
  void printerChanged();
};

}  // namespace tg::docview
