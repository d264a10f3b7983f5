// The design-site document and view: loading, the cached drawing, exact
// positions of a whole page on the recording device, pixel probes, the
// recompute codes, copying and printing.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <memory>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/designsite/CDesignSiteDoc.h"
#include "gui/talvengale/designsite/CDesignSiteView.h"
#include "gui/talvengale/designsite/tests/design_site_fixture.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"

namespace tg::designsite {
namespace {

using Lines = std::vector<std::string>;

class DesignSiteViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sites = testing::FourSites(m_dir.path());
    m_zonePath = testing::WriteZoneRecordFile(m_dir.path());
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  // A view of 1000 x 500 on the second site of four, with the zone map.
  CDesignSiteView& MakeView(bool withPrinter = false) {
    DesignSiteViewEnvironment env;
    env.ui = &m_ui;
    if (withPrinter) env.printer = &m_printer;
    m_doc = std::make_unique<CDesignSiteDoc>();
    m_doc->LoadDesignSite(m_sites[1], m_sites[1].ratio_file);
    m_doc->LoadZoneMap(m_zonePath);
    m_doc->SetSelectedIndex(1);
    m_doc->SetSites(m_sites);
    m_view = std::make_unique<CDesignSiteView>(m_doc.get(), env);
    m_view->resize(1000, 500);
    m_view->recompute(1, 0);
    return *m_view;
  }

  tg::testing::TempDir m_dir;
  std::vector<tg::gui::DesignSite> m_sites;
  std::string m_zonePath;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
  std::unique_ptr<CDesignSiteDoc> m_doc;
  std::unique_ptr<CDesignSiteView> m_view;
};

TEST_F(DesignSiteViewTest, DocumentLoadsTheSiteAndTheZoneMap) {
  CDesignSiteDoc doc;
  EXPECT_EQ(doc.kind(), kDesignSiteViewKind);
  EXPECT_EQ(doc.selectedIndex(), -1);
  EXPECT_FALSE(doc.site().has_value());
  EXPECT_EQ(doc.LoadDesignSite(m_sites[2], m_sites[2].ratio_file), 1);
  ASSERT_EQ(doc.result().rows.size(), 17u);
  EXPECT_DOUBLE_EQ(doc.result().rows[16].Etv, 1.7);
  EXPECT_EQ(doc.site()->SiteName, "SiteC");
  // A missing result file empties the table but keeps the site.
  EXPECT_EQ(doc.LoadDesignSite(m_sites[3], m_dir / "missing.tpk"), 0);
  EXPECT_TRUE(doc.result().rows.empty());
  EXPECT_EQ(doc.site()->SiteName, "SiteD");

  doc.LoadZoneMap(m_zonePath);
  EXPECT_EQ(doc.zoneMap().grid.size(), 21u);
  EXPECT_DOUBLE_EQ(doc.zoneMap().cent_lat, 35.001);
  doc.LoadZoneMap(m_dir / "missing.dat");
  EXPECT_TRUE(doc.zoneMap().grid.empty());
}

TEST_F(DesignSiteViewTest, RecomputeTakesRangesAndContourLevels) {
  CDesignSiteView& view = MakeView();
  // The zone map's extent; heights 3.2 to 47.9 m give 0.001, 10, 20, 30, 40.
  EXPECT_EQ(view.axes().map.shownXMin, -1000.0);
  EXPECT_EQ(view.axes().map.shownYMax, 1000.0);
  EXPECT_EQ(view.contours().levels, (std::vector<double>{0.001, 10.0, 20.0, 30.0, 40.0}));
  EXPECT_FALSE(view.contours().lines.empty());

  // An empty zone map: one level 0.001, no lines, the map at its defaults.
  m_doc->LoadZoneMap(m_dir / "missing.dat");
  view.recompute(1, 0);
  EXPECT_EQ(view.contours().levels, std::vector<double>{0.001});
  EXPECT_TRUE(view.contours().lines.empty());
  EXPECT_EQ(view.axes().map.shownXMax, 1000.0);
}

TEST_F(DesignSiteViewTest, WholePageOnTheRecordingDevice) {
  CDesignSiteView& view = MakeView();
  zeth::RecordingDc dc;
  view.DrawPage(dc, {0, 0, 707, 500}, false);
  const Lines clips = dc.lines("IntersectClipRect");
  // Three charts (by hand: EtV 388, 16, 690, 150; Yaw and EtS 166 lower
  // each), the table (35, 25, 336, 225) and the map: the table ends at
  // 25 + 5 * 21 = 130, the map panel starts at 130 + 25 = 155, its area is
  // (35, 155, 336, 466) and the square map 301 x 301.
  EXPECT_EQ(clips,
            (Lines{"IntersectClipRect(388, 16, 690, 150)", "IntersectClipRect(388, 182, 690, 316)",
                   "IntersectClipRect(388, 348, 690, 482)", "IntersectClipRect(35, 25, 336, 225)",
                   "IntersectClipRect(35, 155, 336, 456)"}));
  // Each chart: 17 points of its column; EtV 1.6 sits at 150 - 134 * 0.8 = 42.8 -> 43.
  const Lines polylines = dc.lines("Polyline");
  ASSERT_GE(polylines.size(), 3u);
  EXPECT_EQ(polylines[0].rfind("Polyline(17, 388, 43, 407, 43,", 0), 0u);
  // Four sites, the second selected: three blue dots, then the red one at
  // the map's centre (the zone map's origin is that site).
  const Lines ellipses = dc.lines("Ellipse");
  ASSERT_EQ(ellipses.size(), 3u * 17u + 4u);
  EXPECT_EQ(ellipses.back(), "Ellipse(182, 301, 190, 309)");  // (35 + 151, 456 - 151) +- 4
  // The table shows the second site as number 2.
  const Lines texts = dc.lines("TextOut");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TextOut(131, 26) \"2\""), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TextOut(131, 47) \"SiteB\""), texts.end());
}

TEST_F(DesignSiteViewTest, PixelProbesOnThePaintedWindow) {
  CDesignSiteView& view = MakeView();
  const QImage image = view.grab().toImage();
  ASSERT_EQ(view.cachedImage().size(), QSize(707, 500));
  EXPECT_EQ(view.drawingArea(), (zeth::RECT{0, 0, 707, 500}));
  // The EtV chart's frame is black; its grey line at 1.0 is at y 83.
  EXPECT_EQ(image.pixelColor(388, 100), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(600, 83), QColor(128, 128, 128));
  // A red dot of the series at (539, 43).
  EXPECT_EQ(image.pixelColor(539, 43), QColor(255, 0, 0));
  // The strip right of the page is not drawn on.
  const QColor page = view.palette().color(QPalette::Base);
  EXPECT_EQ(image.pixelColor(700, 495), page);
  EXPECT_EQ(view.cachedImage().pixelColor(706, 499), page);
  EXPECT_NE(image.pixelColor(850, 250), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(850, 250), image.pixelColor(999, 10));
}

TEST_F(DesignSiteViewTest, OneRedrawPerResizeAndNoneOnAPlainRepaint) {
  CDesignSiteView& view = MakeView();
  view.grab();
  EXPECT_EQ(view.redrawCount(), 1);
  view.grab();
  EXPECT_EQ(view.redrawCount(), 1);
  // A taller window: the page fills the width, a strip stays at the bottom
  // (900 * 794 / 1123 = 636.3 -> 636).
  view.resize(900, 700);
  view.grab();
  EXPECT_EQ(view.redrawCount(), 2);
  EXPECT_EQ(view.drawingArea(), (zeth::RECT{0, 0, 900, 636}));
  view.grab();
  EXPECT_EQ(view.redrawCount(), 2);
}

TEST_F(DesignSiteViewTest, RecomputeCodes) {
  CDesignSiteView& view = MakeView();
  view.grab();
  ASSERT_FALSE(view.isStale());
  for (int w : {2, 7, -1}) {
    view.recompute(w, 0);
    EXPECT_FALSE(view.isStale()) << w;
  }
  for (int w : {0, 3, 4, 5, 6}) {
    const int before = view.redrawCount();
    view.recompute(w, 0);
    EXPECT_TRUE(view.isStale()) << w;
    EXPECT_EQ(view.redrawCount(), before) << "only the next paint redraws";
    view.grab();
    EXPECT_FALSE(view.isStale());
  }
  EXPECT_EQ(view.redrawCount(), 6);
}

TEST_F(DesignSiteViewTest, PageKeepsThePrinterAspectAndFollowsItsChanges) {
  m_printer.m_name = "office";
  // A portrait page, printable 2000 x 2828: the view is landscape 2828 x 2000.
  m_printer.m_metrics.physicalWidth = 2100;
  m_printer.m_metrics.physicalHeight = 2928;
  m_printer.m_metrics.offsetX = 50;
  m_printer.m_metrics.offsetY = 50;
  CDesignSiteView& view = MakeView(true);
  EXPECT_EQ(view.PageAspect(), (zeth::RECT{0, 0, 2828, 2000}));
  m_printer.m_metrics.physicalHeight = 2100;
  m_printer.m_metrics.physicalWidth = 3100;  // 3000 x 2000
  EXPECT_EQ(view.PageAspect().right, 2828) << "kept until the printer changes";
  Q_EMIT m_printer.printerChanged();
  EXPECT_EQ(view.PageAspect(), (zeth::RECT{0, 0, 3000, 2000}));
  EXPECT_TRUE(view.isStale());
}

TEST_F(DesignSiteViewTest, WithoutPrinterTheScreenPageIsA4) {
  CDesignSiteView& view = MakeView();
  // 2970 x 2100 tenths of a millimetre at 96 dpi: 1122.5 -> 1123, 793.7 -> 794.
  EXPECT_EQ(view.PageAspect(), (zeth::RECT{0, 0, 1123, 794}));
}

TEST_F(DesignSiteViewTest, CopyAndCtrlCPutTheSameImageAndSvgOnTheClipboard) {
  CDesignSiteView& view = MakeView();
  QApplication::clipboard()->setText("old");
  view.CopyViewToClipboard();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasText()) << "replaces what was there";
  ASSERT_TRUE(data->hasImage());
  const QImage copied = qvariant_cast<QImage>(data->imageData());
  // 800 x 600 fitted to 297 : 210.
  EXPECT_EQ(copied.size(), QSize(800, 565));
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_GT(data->data("image/svg+xml").size(), 1000);
  EXPECT_GT(m_ui.wait_cursor_uses(), 0);
  EXPECT_TRUE(view.isStale());

  QApplication::clipboard()->clear();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* again = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(again && again->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(again->imageData()), copied);
}

TEST_F(DesignSiteViewTest, PrintingWithoutPrinterWritesALandscapePdf) {
  CDesignSiteView& view = MakeView();
  const std::string pdf = m_dir / "page.pdf";
  m_ui.ExpectFileDialog(pdf);
  view.grab();
  ASSERT_TRUE(view.Print());
  EXPECT_TRUE(view.isStale()) << "the window is redrawn after printing";
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const int at = bytes.indexOf("/MediaBox [");
  ASSERT_GE(at, 0);
  const QList<QByteArray> box =
      bytes.mid(at + 11, bytes.indexOf(']', at) - at - 11).trimmed().split(' ');
  ASSERT_EQ(box.size(), 4);
  EXPECT_GT(box[2].toDouble(), box[3].toDouble()) << "landscape";
  // Cancelled: nothing printed.
  m_ui.ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(view.Print());
}

}  // namespace
}  // namespace tg::designsite
