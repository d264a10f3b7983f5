/*
 * Holds the dialogs behind printing and CSV export. Each asks for a target, starts file dialogs in
 * the open project's folder, and ends quietly when the person cancels.
 */
#include "gui/talvengale/views/ViewServices.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/talvengale/docview/PrinterService.h"

namespace tg::views {

std::unique_ptr<QPrinter> DefaultPreparePrinting(const ViewServices& services, QWidget* parent,
                                                 PrintRange& range) {
  // The stored device name must also still be known to the system; a printer that has since been
  // removed leads to the PDF path.
  const bool hasPrinter = services.printer && services.printer->HasPrinter() &&
                          !QPrinterInfo::printerInfo(services.printer->DeviceName()).isNull();
  // On this path the range is left as it came in, so all pages the caller offered are printed.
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
  printer->setPageOrientation(services.printer->Orientation() == tg::docview::kLandscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
  // Set before the dialog is built, so it opens with the caller's pages and orientation already
  // chosen.
  printer->setFromTo(range.fromPage, range.toPage);
  QPrintDialog dialog(printer.get(), parent);
  dialog.setMinMax(range.minPage, range.maxPage);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, range.maxPage > 1);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  // A first page of 0 means no range was picked in the dialog; the caller's range then stands.
  if (printer->fromPage() > 0) {
    range.fromPage = printer->fromPage();
    range.toPage = printer->toPage();
  }
  return printer;
}

void ExportCsvText(const ViewServices& services, const std::string& text, const char* title) {
  if (!services.ui) return;
  tg::gui::FileDialogRequest request;
  request.open = false;
  request.title = title;
  request.filters = {"CSV files(*.csv) (*.csv)"};
  request.default_suffix = "csv";
  if (services.currentProject) {
    if (const tg::gui::ProjectData* project = services.currentProject())
      request.folder = project->Folder;
  }
  const auto chosen = services.ui->ShowFileDialog(request);
  if (!chosen) return;
  // Spaces around the name are dropped, and a name of nothing but spaces counts as a cancel.
  const std::string path = QString::fromStdString(*chosen).trimmed().toStdString();
  if (path.empty()) return;
  // Only a failed write is reported; success shows nothing.
  if (!tg::gui::WriteWholeFile(path, text, tg::gui::LineEnd::crlf))
    services.ui->ShowMessage("A file does not open.\n[" + path + "]");
}

}  // namespace tg::views
