/*
 * Fills report lists from result tables, places them by hand under two buttons, and turns the
 * displayed texts back into one text for the clipboard or a file. Each constructor stores its data
 * first, then BuildControls creates and fills the lists, and OnInitDialog measures them; measuring
 * needs filled lists, so this order must stay. OnInitDialog leaves the list top and the summary
 * height in members, which LayoutLists uses again on each resize. Both commands take their text
 * from ListText, so what they put out is what the lists show.
 */
#include "tools/blenddesk/CDlgList.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/qt/QtUiService.h"
#include "tools/blenddesk/case_choice_and_messages.h"

namespace tg::tools {

using namespace blenddesk_dialog;

namespace {

constexpr int kMargin = 7;           // buttons from the client edges, and apart
constexpr int kInitialHeight = 320;  // the window's height when it opens

QStringList ToQt(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& t : texts) list << FromStd(t);
  return list;
}

// A report list of `table` (item data = row index), its columns as wide as
// their samples, aligned as `alignment`.
QTreeWidget* FilledList(int id, const blenddesk::ListTable& table,
                        const std::vector<std::string>& samples, Qt::Alignment alignment,
                        QWidget* parent) {
  QTreeWidget* list = ReportList(id, ToQt(table.Headings), ToQt(samples), parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int c = 0; c < list->columnCount(); ++c)
    list->headerItem()->setTextAlignment(c, alignment | Qt::AlignVCenter);
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    // Constructing the item with the list as parent appends it, so items stand in table order and
    // the list owns them.
    auto* item = new QTreeWidgetItem(list, ToQt(table.Rows[r]));
    item->setData(0, Qt::UserRole, static_cast<int>(r));
    for (int c = 0; c < list->columnCount(); ++c)
      item->setTextAlignment(c, alignment | Qt::AlignVCenter);
  }
  return list;
}

// The display texts of a report list.
blenddesk::ListTable TableOf(const QTreeWidget* list) {
  // Reads the widgets rather than the source data. Every row gets as many cells as there are
  // headings; a cell without text becomes an empty string.
  blenddesk::ListTable table;
  const int columns = list->columnCount();
  for (int c = 0; c < columns; ++c) table.Headings.push_back(ToStd(list->headerItem()->text(c)));
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(ToStd(list->topLevelItem(r)->text(c)));
    table.Rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

CDlgList::CDlgList(const blenddesk::YmaxData& ymax, std::string exportFolder, gui::UiService* ui,
                   QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_blendDesk1(true),
      m_Ymax(ymax),
      m_ExportFolder(std::move(exportFolder)) {
  BuildControls();
  OnInitDialog();
}

// m_blendDesk1 keeps its default of false here, which makes BuildControls take the one-list branch
// and leaves m_summary null. A null `sites` gives a table built from no sites.
CDlgList::CDlgList(const std::vector<blenddesk::CompositionSiteEntry>* sites, bool withUncertainty,
                   std::string exportFolder, gui::UiService* ui, QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_Sites(sites),
      m_WithUncertainty(withUncertainty),
      m_ExportFolder(std::move(exportFolder)) {
  BuildControls();
  OnInitDialog();
}

CDlgList::~CDlgList() = default;

void CDlgList::BuildControls() {
  setObjectName(QStringLiteral("134"));
  setWindowTitle(tr("List"));
  setSizeGripEnabled(true);
  // Both commands dereference m_ui, so a caller that passes none gets a service owned by this
  // window.
  if (!m_ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    m_ui = m_ownUi.get();
  }
  m_copy = Button(tr("&Clipboard copy"), 1014, this);
  m_export = Button(tr("&Export csv file..."), 1015, this);
  connect(m_copy, &QPushButton::clicked, this, &CDlgList::OnClipboardCopy);
  connect(m_export, &QPushButton::clicked, this, &CDlgList::OnExportCsv);

  const std::string word10 = "1234567890";
  const std::string word12 = "123456789012";
  // The two maxima tables are built from the window's own copy, so the constructor must have set
  // m_Ymax by now. The sample strings only set column widths: one of 10 digits and four of 12 for
  // the main list, one of 20 and two of 12 for the summary.
  if (m_blendDesk1) {
    m_main = FilledList(1009, blenddesk::BlendDesk1MaximaTable(m_Ymax),
                        {word10, word12, word12, word12, word12}, Qt::AlignRight, this);
    m_summary = FilledList(1010, blenddesk::BlendDesk1SummaryTable(m_Ymax),
                           {"12345678901234567890", word12, word12}, Qt::AlignRight, this);
  } else {
    // The empty vector has the same const type as the referenced sites, so the conditional below
    // yields a reference and copies no records.
    static const std::vector<blenddesk::CompositionSiteEntry> kNoSites;
    const blenddesk::ListTable table =
        blenddesk::BlendDesk3SiteTable(m_Sites ? *m_Sites : kNoSites, m_WithUncertainty);
    // The number of headings depends on the table, so the samples are sized from it: 10 digits for
    // each column, then 30 for the first. The table must have at least one heading, or samples[0]
    // would be out of range.
    std::vector<std::string> samples(table.Headings.size(), word10);
    samples[0] = "123456789012345678901234567890";
    m_main = FilledList(1005, table, samples, Qt::AlignLeft, this);
  }
}

int CDlgList::HeaderHeight() const { return m_main->header()->sizeHint().height(); }

int CDlgList::RowHeight() const {
  // Measured on an empty row, as the list draws it.
  auto* probe = new QTreeWidgetItem(m_main);
  // sizeHintForRow returns -1 for a row that does not exist; the probe makes sure that row 0 does,
  // even in a list without data. The font height is the lower bound.
  const int height = std::max(m_main->sizeHintForRow(0), m_main->fontMetrics().height());
  // Deleting an item also takes it out of its tree, so the probe never reaches ListText.
  delete probe;
  return height;
}

void CDlgList::OnInitDialog() {
  const QSize copySize = m_copy->sizeHint();
  const QSize exportSize = m_export->sizeHint();
  m_copy->setGeometry(kMargin, kMargin, copySize.width(), copySize.height());
  // QRect::right() is the last pixel inside the rectangle, hence the + 1. A copy button 100 wide
  // at x = 7 has right() = 106, and the export button starts at 106 + 1 + 7 = 114.
  m_export->setGeometry(m_copy->geometry().right() + 1 + kMargin, kMargin, exportSize.width(),
                        exportSize.height());
  m_ListTop = m_copy->geometry().bottom() + 1 + 2;
  // The copy button's x serves as the right margin too. With the export button at 114 and 120
  // wide, right() is 233 and the minimum width is 7 + 233 + 1 = 241.
  const int minWidth = m_copy->x() + m_export->geometry().right() + 1;

  int wanted = 0;
  for (int c = 0; c < m_main->columnCount(); ++c) wanted += m_main->columnWidth(c);
  const int edge = m_main->frameWidth();
  // Room for the frame on both sides and for a vertical scroll bar, so that the bar does not cover
  // part of the last column at the opening width.
  wanted += 2 * edge + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_main);

  const int header = HeaderHeight();
  const int row = RowHeight();
  // The least height shows the header and one row of the main list. With a header of 24, a row of
  // 18 and a frame of 1, that is 24 + 18 + 3 = 45 below m_ListTop.
  int minHeight = m_ListTop + header + row + 3 * edge;
  if (m_summary) {
    // The summary always has room for its three rows: with the same numbers, 24 + 54 + 3 = 81.
    // This height stays fixed when the window is resized.
    m_SummaryHeight = header + 3 * row + 3 * edge;
    minHeight += m_SummaryHeight;
  }
  // Lists may be narrower than their columns; the window's minimum is the buttons'.
  m_main->setMinimumWidth(0);
  if (m_summary) m_summary->setMinimumWidth(0);
  setMinimumSize(minWidth, minHeight);

  // Without a parent the primary screen is used, and without any screen a 1024 x 768 area stands
  // in, so the geometry can still be computed.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  setGeometry(OpeningGeometry(area, wanted, std::max(kInitialHeight, minHeight)));
  // Qt holds back the resize event of a hidden window until it is shown, so the lists are placed
  // here explicitly.
  LayoutLists();
}

QRect CDlgList::OpeningGeometry(const QRect& area, int wanted, int height) {
  // A window higher than the area starts at the area's top and keeps its height. In an area of
  // 1920 x 1040 at the origin, 600 x 320 opens at (660, 360); in one 500 wide it opens at x = 0,
  // 500 wide.
  const int top = area.top() + std::max(0, (area.height() - height) / 2);
  if (area.width() >= wanted)
    return QRect(area.left() + (area.width() - wanted) / 2, top, wanted, height);
  return QRect(area.left(), top, area.width(), height);
}

void CDlgList::LayoutLists() {
  const int w = width();
  const int h = height();
  // The summary sticks to the bottom edge and the main list takes what is left, never less than
  // zero. At height 320 with the list top at 40 and a summary of 81, the main list gets 199.
  if (m_summary) {
    m_summary->setGeometry(0, h - m_SummaryHeight, w, m_SummaryHeight);
    m_main->setGeometry(0, m_ListTop, w, std::max(0, h - m_SummaryHeight - m_ListTop));
  } else {
    m_main->setGeometry(0, m_ListTop, w, std::max(0, h - m_ListTop));
  }
}

void CDlgList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutLists();
}

void CDlgList::keyPressEvent(QKeyEvent* event) {
  // Ctrl is tested as one bit, so the copy also runs when further modifiers are held, as in
  // Ctrl+Shift+C.
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    OnClipboardCopy();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string CDlgList::ListText() const {
  // m_summary exists only for BlendDesk1, so its presence also selects the text format.
  if (m_summary) return blenddesk::BlendDesk1ListText(TableOf(m_main), TableOf(m_summary));
  return blenddesk::BlendDesk3ListText(TableOf(m_main));
}

void CDlgList::OnClipboardCopy() {
  gui::WaitCursor wait(*m_ui);
  const std::string text = ListText();
  // An empty text leaves the clipboard as it was.
  if (!text.empty()) m_ui->SetClipboardText(text);
}

void CDlgList::OnExportCsv() {
  const std::string text = ListText();
  gui::FileDialogSpec spec;
  static constexpr char kFilter[] = "CSV files(*.csv)\0*.csv\0";  // the array ends in a second NUL
  // The length is passed because the filter contains NULs; built from the pointer alone, the
  // string would end after "CSV files(*.csv)".
  spec.filter = std::string(kFilter, sizeof kFilter);
  spec.initial_folder = m_ExportFolder;
  spec.title = "Export csv file";
  spec.default_extension = ".csv";
  std::string path;
  // A false result ends the command with nothing written, as does a path that is blank after
  // trimming.
  if (!gui::ShowFileDialog(*m_ui, /*open=*/false, spec, path)) return;
  path = tg::trim(path);
  if (path.empty()) return;
  // The text's lines already end in CR LF: it is written unchanged.
  if (!gui::WriteWholeFile(path, text)) m_ui->ShowMessage(ToStd(FileDoesNotOpen(path)));
}

}  // namespace tg::tools
