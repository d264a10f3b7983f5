#include "gui/talvengale/views/ViewServices.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "gui/foundation/core/case_model.h"
#include "gui/foundation/core/ui_service.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/talvengale/shell/PrinterService.h"

namespace tg::views {

std::unique_ptr<QPrinter> DefaultPreparePrinting(const ViewServices& services, QWidget* parent,
                                                 PrintRange& range) {
  const bool hasPrinter = services.printer && services.printer->HasPrinter() &&
                          !QPrinterInfo::printerInfo(services.printer->DeviceName()).isNull();
  if (!hasPrinter) {
    // No printer installed: the pages go to a PDF file.
    if (!services.ui) return nullptr;
    tg::gui::FileDialogRequest request;
    request.open = false;
    request.filters = {"PDF files (*.pdf)"};
    request.default_suffix = "pdf";
    if (services.currentProject) {
      if (const tg::gui::ProjectData* project = services.currentProject())
        request.folder = project->Folder;
    }
    const auto chosen = services.ui->ShowFileDialog(request);
    if (!chosen || chosen->empty()) return nullptr;
    return tg::gui::MakePdfPrinter(QString::fromStdString(*chosen));
  }
  auto printer = std::make_unique<QPrinter>(
      QPrinterInfo::printerInfo(services.printer->DeviceName()), QPrinter::HighResolution);
  printer->setPageOrientation(services.printer->Orientation() == tg::shell::kLandscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
  printer->setFromTo(range.fromPage, range.toPage);
  QPrintDialog dialog(printer.get(), parent);
  dialog.setMinMax(range.minPage, range.maxPage);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, range.maxPage > 1);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  if (printer->fromPage() > 0) {
    range.fromPage = printer->fromPage();
    range.toPage = printer->toPage();
  }
  return printer;
}

}  // namespace tg::views
