// The paged page of the topographic-multiplier table (view kind 6) and of the
// composition page (kind 7). Unlike the other result views these draw
// straight into the window, with no cached picture and no fitting to the
// printer's proportions: the page is the client area, a printed page the
// printer's printable area in the printer's own orientation. The table
// layout (character cell, rows per page, page count) is measured on the
// device context being drawn and taken again at every paint and print.
#pragma once

#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/topo/core/topo_tables.h"

class CZethDrawTool;

namespace tg::views {

class CTablePageView : public CResultView {
  Q_OBJECT

 public:
  CTablePageView(tg::docview::ResultDocument* document, ViewServices services,
                 QWidget* parent = nullptr);

  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

  // The table layout of `rc` on `dc`: the character cell of "A" in the
  // table font measured with a drawing tool, then ComputeTableLayout over
  // RowCount() rows; without a document the default layout.
  TablePageLayout ComputeTableLayout(const zeth::RECT& rc, zeth::Dc& dc);
  // Takes the page rectangle from the application's printer when it has
  // none (its printable area in its own orientation), lays out the client
  // area, or with `printing` the page rectangle (the client area while
  // there is none), and sets m_nPageCount, lowering m_nPage to it.
  void OnPrepareDC(zeth::Dc& dc, bool printing);

  // Previous and next page: within 1 ... m_nPageCount, repainting only on a
  // change.
  void OnPrevPage();
  void OnNextPage();

  // Copy: the CSV text (when there is one), the page as a bitmap of the
  // export size and as SVG of the client area's size, neither fitted to
  // any proportions.
  void CopyTablePage();
  // Prints the chosen pages on the printer of the print dialog, in its
  // orientation; the current page survives. False when cancelled or failed.
  bool PrintTablePages();
  // Print preview in a dialog on a printer of the application printer's
  // orientation.
  void PreviewTablePages();

  int m_nFontPoint = kTableFontPoint;
  std::string m_strFontFace = kTableFontFace;
  int m_nPage = 1;
  int m_nSavedPage = 1;
  int m_nPageCount = 2;
  int m_bExportBitmap = 0;
  TablePageLayout m_layout;  // as last computed

 protected:
  // The rows the table lays out (sites or records); -1 without a document.
  virtual int RowCount() const = 0;
  // Draws the contents of page `page` with the tool already set up for it.
  virtual void DrawTable(CZethDrawTool& tool, const TablePageLayout& layout, int page) = 0;
  // The text copied beside the picture ("\n" line ends); empty: none.
  virtual std::string TableText() const { return {}; }

  // Lays out m_rcDraw on `dc` and draws page m_nPage into it.
  void DrawPage(zeth::Dc& dc) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Draws pages first...last on `printer`; `preview` takes the printable
  // area of the device as the page.
  bool PrintPagesOn(QPrinter& printer, int first, int last, bool preview);
  zeth::COLORREF WindowColour() const;
};

}  // namespace tg::views
