// The result-view framework: what every result window shares. A view paints
// its page into an off-screen picture with the proportions of the printer's
// page (A4 landscape without a printer), anchored at the top-left corner of
// the window, and only copies that picture while neither its size nor its
// data changed. Copy puts the page on the clipboard as a bitmap of the
// export size and as SVG; printing draws each page off screen at the
// printable area's size and prints it landscape; Export CSV writes the
// view's text. A view supplies its page layout (DrawPage) and, as it needs,
// its pages, its text and its handling of recompute.
#pragma once

#include <QImage>
#include <QString>

#include "drawlib/DeviceContext.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/views/ViewServices.h"

class QPrinter;

namespace tg::gui {
struct ViewImage;
}

namespace tg::views {

// Page commands of the views' toolbars.
using tg::docview::ID_FILE_PRINT_DIRECT;
using tg::docview::ID_NEXT_PAGE;
using tg::docview::ID_PARAMETERS;
using tg::docview::ID_PREV_PAGE;

// The title of every result view's Export CSV dialog.
inline constexpr const char* kExportCsvTitle = "Select Typhoon DB information file";

class CResultView : public tg::docview::ResultView {
  Q_OBJECT

 public:
  CResultView(tg::docview::ResultDocument* document, ViewServices services,
              QWidget* parent = nullptr);
  ~CResultView() override;

  // Recompute: w = 1 makes the view compute its data again (OnRecompute)
  // and repaint; w = 0, 3, 4, 5, 6 only mark the picture for redrawing at
  // the next paint; other values do nothing.
  void recompute(int w, int l) override;
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

  // Fills the page rectangle from the application's printer when it is
  // empty: (0, 0, L, S) of the printable area, the longer side across.
  void OnPrepareDC();
  // Copy: the page as a bitmap of the export size fitted to the page's
  // proportions and as SVG of the window's size, plus the view's text.
  void CopyViewAsMetafile();
  // Prints the view's pages on the printer that PreparePrinting gives;
  // false when cancelled or when printing failed.
  bool PrintView();
  // Print preview in a dialog.
  void PrintPreview();
  // Asks for a CSV file and writes ExportText() into it (CR LF line ends).
  void ExportCsv();

  // The proportions the page keeps: the page rectangle, else A4 landscape
  // in device pixels of the window.
  zeth::RECT AspectSource() const;
  // Draws the page's layout into `rc` on `dc` (a copy, a printed page);
  // the background is the caller's.
  void DrawPageOn(zeth::Dc& dc, const zeth::RECT& rc);
  // The picture as last drawn.
  const QImage& picture() const { return m_picture; }
  // How often the page layout was drawn (on screen, into a copy, in print).
  int PageDrawCount() const { return m_pageDraws; }
  const ViewServices& services() const { return m_services; }

  // Framework state, public so the owner and the tests can follow it.
  int m_bRedraw = 1;   // the picture must be drawn again
  int m_bPreview = 0;  // print preview is running
  int m_nSavedOrientation = 1;
  zeth::RECT m_rcPage{};        // the printer's page, landscape; empty: none yet
  zeth::RECT m_rcDraw{};        // the drawing rectangle of the current paint
  zeth::RECT m_rcLastTarget{};  // the target rectangle of the previous paint

 Q_SIGNALS:
  // The view computed its data again: the enabled state of its commands
  // may have changed.
  void commandStateChanged();
  // Print preview starts and ends: a frame hides its view toolbar meanwhile.
  void previewStarted();
  void previewEnded();

 protected:
  // Draws the page's layout and contents into m_rcDraw on `dc`; the
  // rectangle is already filled with the background.
  virtual void DrawPage(zeth::Dc& dc) = 0;
  // Computes again what the view shows (recompute with w = 1).
  virtual void OnRecompute(int l) { (void)l; }
  // The pages a print job offers; OnPrintPage prepares one page before it
  // is drawn, OnBeginPrinting and OnEndPrinting bracket the job.
  virtual int PrintPageCount() const { return 1; }
  virtual void OnBeginPrinting() {}
  virtual void OnPrintPage(int page) { (void)page; }
  virtual void OnEndPrinting() {}
  // The text put beside the picture on the clipboard; empty: none.
  virtual QString CopyText() const { return {}; }
  // Export CSV: whether the view has the command, and its text ("\n" line
  // separators).
  virtual bool HasExportCsv() const { return false; }
  virtual std::string ExportText() const { return {}; }
  virtual bool HasPrintPreview() const { return true; }
  // Export bitmap size and resolution; the result-graph group by default.
  virtual tg::gui::ViewImage ExportImage() const;

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Draws the page into a picture of m_rcDraw's size.
  void RedrawPicture();
  zeth::COLORREF WindowColor() const;

  ViewServices m_services;
  QImage m_picture;
  int m_pageDraws = 0;
};

}  // namespace tg::views
