// What a result view needs of the program around it: the person at the
// screen, the application's printer, the window registry, the open project
// and its settings, and how a print job gets its printer.
#pragma once

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace tg::gui {
class UiService;
struct ProjectData;
struct ProjectSettings;
}  // namespace tg::gui

namespace tg::docview {
class PrinterService;
class ViewRegistry;
}  // namespace tg::docview

namespace tg::views {

// The pages a print job prints, from 1; the print dialog may narrow them.
struct PrintRange {
  int minPage = 1;
  int maxPage = 1;
  int fromPage = 1;
  int toPage = 1;
};

// Gives the printer of one print job, or null when the person cancelled.
// `range` comes in with the document's pages and leaves with the chosen ones.
using PreparePrinting =
    std::function<std::unique_ptr<QPrinter>(QWidget* parent, PrintRange& range)>;

struct ViewServices {
  tg::gui::UiService* ui = nullptr;
  tg::docview::PrinterService* printer = nullptr;  // null: no printer at all
  tg::docview::ViewRegistry* registry = nullptr;
  std::function<tg::gui::ProjectData*()> currentProject;
  std::function<const tg::gui::ProjectSettings*()> projectSettings;
  // Empty: DefaultPreparePrinting.
  PreparePrinting preparePrinting;
};

// The print dialog on the application's printer, that printer's orientation
// taken over; without a printer, a save dialog for a PDF file and a PDF
// printer writing it.
std::unique_ptr<QPrinter> DefaultPreparePrinting(const ViewServices& services, QWidget* parent,
                                                 PrintRange& range);

// Asks for a CSV file name (dialog `title`, starting in the project's folder)
// and writes `text` there with CR LF line ends; an unwritable file shows "A
// file does not open." with its path. Nothing happens without a UI service or
// when the person cancels.
void ExportCsvText(const ViewServices& services, const std::string& text, const char* title);

}  // namespace tg::views
