// The map windows offscreen: the best-track map's tracks, circle, land, base
// site and grid labels; the zone map's contours and axes; the copy 420 mm
// wide; and the documents' loading rules.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/views/map/CDlgMapFrame.h"
#include "gui/talvengale/views/map/CMapDoc.h"
#include "gui/talvengale/views/map/CMapView.h"

namespace tg::views {
namespace {

namespace tt = tg::testing;

constexpr double kBaseLat = 35.0;
constexpr double kBaseLon = 140.0;

class MapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_services.ui = &m_ui;
    m_services.printer = &m_printer;
    m_services.projectSettings = [this] { return &m_settings; };
    m_sources.ui = &m_ui;
    m_sources.coastline = [this] { return &m_coastline; };
    m_sources.typhoonDbFolder = [this] { return m_dir / "db"; };
    m_sources.output = [this](const QString& text) { m_output.push_back(text.toStdString()); };

    m_project.Folder = m_dir / "";
    tg::gui::CaseData c;
    c.CaseName = "Sample";
    c.BaseSite.Latitude = kBaseLat;
    c.BaseSite.Longitude = kBaseLon;
    c.rsim = 500.0;
    tg::gui::DesignSite site;
    site.Latitude = kBaseLat + 0.01;
    site.Longitude = kBaseLon + 0.01;
    c.Sites.push_back(site);
    m_project.TyphoonCases.push_back(c);
    m_caseFolder = m_dir / "Project/EtV/Sample/";

    // A coastline far wider than 2R round the base site, so the map shows
    // exactly ±1000 km; and an island of 2° × 2° just west of the base.
    m_coastline.polylines.push_back({{{120, 20}, {160, 20}, {160, 50}, {120, 50}}});
    m_coastline.polylines.push_back(
        {{{136.5, 34}, {138.5, 34}, {138.5, 36}, {136.5, 36}, {136.5, 34}}});
  }

  // A track due north along the base longitude, 30° N to 40° N.
  void WriteTrackCase() {
    tt::write_file(m_caseFolder + "y2out/y2out101",
                   "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,n\n"
                   "0412,9,1,0,35,140,950,60,40,30,10,50,0,0,0,1\n");
    std::string track = "4,12,11,9,1,0,9,3,0\n";
    for (int k = 0; k <= 10; ++k) track += fmt::format("9,1,{},{},140,990\n", k, 30 + k);
    tt::write_file(m_dir / "db/RDSCt/y0412.txt", track);
  }

  CMapDoc* Open(int kind) {
    m_doc = std::make_unique<CMapDoc>(kind, &m_project, "Sample", m_sources);
    return m_doc->OnNewDocument() ? m_doc.get() : nullptr;
  }
  std::unique_ptr<CMapView> MakeView(int w, int h) {
    auto view = std::make_unique<CMapView>(m_doc.get(), m_services);
    view->resize(w, h);
    view->recompute(1, 0);
    return view;
  }

  tt::TempDir m_dir;
  std::string m_caseFolder;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
  tg::gui::ProjectSettings m_settings;
  ViewServices m_services;
  MapSources m_sources;
  tg::gui::MapLayer m_coastline;
  tg::gui::ProjectData m_project;
  std::vector<std::string> m_output;
  std::unique_ptr<CMapDoc> m_doc;
};

bool IsColour(const QImage& image, int x, int y, QColor colour) {
  return image.pixelColor(x, y) == colour;
}

TEST_F(MapViewTest, BestTrackMapDrawsLandTracksCircleAndBaseSite) {
  WriteTrackCase();
  ASSERT_TRUE(Open(kBestTrackMapKind));
  ASSERT_EQ(m_doc->tracks().size(), 1u);
  // Cut at the circle: entry crossing, the points inside, exit crossing.
  const auto& points = m_doc->tracks()[0].points;
  ASSERT_GE(points.size(), 3u);
  EXPECT_NEAR(points.front().y, -500000.0, 1e-6);
  EXPECT_NEAR(points.back().y, 500000.0, 1e-6);

  // 566 × 400: the page (A4 landscape) is 566 × 400 and the square map
  // 400 × 400 at its top-left corner, over 2 000 000 m.
  auto view = MakeView(566, 400);
  (void)view->grab();
  EXPECT_EQ(view->extents().minX, -1.0e6);
  EXPECT_EQ(view->extents().maxY, 1.0e6);
  EXPECT_EQ(view->mapRect(), (zeth::RECT{0, 0, 400, 400}));
  const QImage& img = view->picture();
  const QColor blue(0, 0, 255), red(255, 0, 0), land(200, 200, 200), black(0, 0, 0);
  // The search circle: 500 km × 400 px / 2 000 000 m = 100 px round (200, 200).
  EXPECT_TRUE(IsColour(img, 100, 200, blue) || IsColour(img, 101, 200, blue));
  EXPECT_TRUE(IsColour(img, 300, 200, blue) || IsColour(img, 301, 200, blue));
  EXPECT_FALSE(IsColour(img, 150, 150, blue));
  // The base site, the track through it and the island west of it.
  EXPECT_TRUE(IsColour(img, 200, 200, red));
  EXPECT_TRUE(IsColour(img, 200, 250, black));
  EXPECT_TRUE(IsColour(img, 200, 140, black));
  EXPECT_FALSE(IsColour(img, 200, 60, black));  // beyond the circle the track is cut
  EXPECT_TRUE(IsColour(img, 150, 190, land));   // off the 35° grid line
}

TEST_F(MapViewTest, BestTrackGridLinesAndLabelsEveryFiveDegrees) {
  ASSERT_TRUE(Open(kBestTrackMapKind));
  EXPECT_TRUE(m_doc->tracks().empty());  // no closest-approach list: map opens all the same
  auto view = MakeView(566, 400);
  zeth::RecordingDc dc(566, 400);
  view->DrawPageOn(dc, zeth::RECT{0, 0, 566, 400});
  std::vector<std::string> texts;
  for (const auto& call : dc.calls())
    if (call.name == "TextOut") texts.push_back(call.text);
  std::sort(texts.begin(), texts.end());
  // About ±9° of latitude and ±11° of longitude round 35° N, 140° E, widened
  // by 0.9° for the grid: 25° N is written too, outside the clip.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"130", "135", "140", "145", "150", "25", "30", "35", "40"}));
}

TEST_F(MapViewTest, EmptyCoastlineShowsTwiceTheSearchRadiusWithOneOutputLine) {
  m_coastline = tg::gui::MapLayer{};
  ASSERT_TRUE(Open(kBestTrackMapKind));
  auto view = MakeView(566, 400);
  EXPECT_EQ(view->extents().minX, -1.0e6);
  EXPECT_EQ(view->extents().maxX, 1.0e6);
  EXPECT_EQ(m_output.size(), 1u);
}

// A 3 × 3 grid round the base site, 12.5 to 47 over ±2000 m, one sample
// without data; the centre is the base site.
std::string ZoneFile() {
  std::string text =
      "# CASEFILE_INFO_BEGIN\n# cent_lat = 35 0 0\n# cent_lon = 140\n"
      "#CASEFILE_INFO_END\n#TALVEN_ZONE_RECORD_BEGIN\nPOINTS 3, ROWS 3\n";
  const double z[3][3] = {{12.5, 20, 30}, {25, 47, -99999.99}, {15, 30, 40}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      text += fmt::format("{} {} {} 0\n", -2000 + 2000 * c, -2000 + 2000 * r, z[r][c]);
  return text + "#TALVEN_ZONE_RECORD_END\n";
}

TEST_F(MapViewTest, ZoneMapContoursAxesAndSites) {
  tt::write_file(m_caseFolder + "#SiteData/view-map.dat", ZoneFile());
  ASSERT_TRUE(Open(kZoneMapKind));
  auto view = MakeView(566, 400);
  EXPECT_EQ(view->contours().levels, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_FALSE(view->contours().lines.empty());
  EXPECT_EQ(view->extents().minX, -2000.0);
  EXPECT_EQ(view->extents().maxY, 2000.0);

  (void)view->grab();
  // The outer rectangle: the extents' proportions (square) in the page; the
  // map rectangle inside it by the margins.
  EXPECT_EQ(view->outerRect(), (zeth::RECT{0, 0, 400, 400}));
  const zeth::RECT map = view->mapRect();
  EXPECT_GT(map.left, 0);
  EXPECT_LT(map.right, 400);
  EXPECT_GT(map.top, 0);
  EXPECT_LT(map.bottom, 400);
  const QImage& img = view->picture();
  // The base site (a red square at the centre) and the design site (blue,
  // 0.01° north-east: about 910 m east and 1110 m north).
  const int cx = (map.left + map.right) / 2, cy = (map.top + map.bottom) / 2;
  EXPECT_EQ(img.pixelColor(cx, cy), QColor(255, 0, 0));
  const int sx = cx + static_cast<int>(std::lround(910.0 / 4000.0 * (map.right - map.left)));
  const int sy = cy - static_cast<int>(std::lround(1110.0 / 4000.0 * (map.bottom - map.top)));
  EXPECT_EQ(img.pixelColor(sx, sy), QColor(0, 0, 255));

  // Axis labels from -2000 to 2000.
  zeth::RecordingDc dc(566, 400);
  view->DrawPageOn(dc, zeth::RECT{0, 0, 566, 400});
  std::vector<std::string> texts;
  for (const auto& call : dc.calls())
    if (call.name == "TextOut") texts.push_back(call.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "X"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "-2000"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2000"), texts.end());
}

TEST_F(MapViewTest, ZoneMapWithoutItsFileDoesNotOpen) {
  m_ui.ExpectMessage();
  EXPECT_EQ(Open(kZoneMapKind), nullptr);
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text,
            "A file does not open.\n[" + m_caseFolder + "#SiteData/view-map.dat]");
}

TEST_F(MapViewTest, DocumentNeedsTheProjectAndItsCase) {
  m_doc = std::make_unique<CMapDoc>(kBestTrackMapKind, nullptr, "Sample", m_sources);
  EXPECT_FALSE(m_doc->OnNewDocument());
  m_doc = std::make_unique<CMapDoc>(kBestTrackMapKind, &m_project, "Other", m_sources);
  EXPECT_FALSE(m_doc->OnNewDocument());
  // The case name compares without regard to case.
  m_doc = std::make_unique<CMapDoc>(kBestTrackMapKind, &m_project, " sample ", m_sources);
  EXPECT_TRUE(m_doc->OnNewDocument());
}

TEST_F(MapViewTest, CopyIsFourHundredTwentyMillimetresWideWithTheMapsProportions) {
  tt::write_file(m_caseFolder + "#SiteData/view-map.dat", ZoneFile());
  ASSERT_TRUE(Open(kZoneMapKind));
  auto view = MakeView(566, 400);
  EXPECT_TRUE(view->OnCommand(tg::docview::ID_EDIT_COPY));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
  const QString svg = QString::fromUtf8(mime->data("image/svg+xml"));
  EXPECT_TRUE(svg.contains("width=\"420mm\"")) << svg.left(400).toStdString();
  EXPECT_TRUE(svg.contains("height=\"420mm\""));  // a square map
  const QString app = QCoreApplication::applicationName();
  EXPECT_TRUE(svg.contains("<title>" + app + "</title>"));
  EXPECT_TRUE(svg.contains("<desc>" + app + "[JMA Best Track]</desc>"));
  // The bitmap has the page's shape, as every copied page: the default export
  // box of 800 x 600 fitted to A4 landscape (800 x 2100 / 2970 = 565.7).
  ASSERT_TRUE(mime->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(800, 565));
}

TEST_F(MapViewTest, DesignSiteFrameShowsTheDocumentItIsGiven) {
  CDlgMapFrame frame(m_sources, m_services);
  frame.resize(566, 400);
  frame.document()->SetCase(m_project.TyphoonCases[0]);
  frame.document()->SetMapMode(1);
  tg::gui::ZoneMapData zone;
  tt::write_file(m_dir / "zone.dat", ZoneFile());
  ASSERT_TRUE(tg::gui::ReadZoneRecordFile(m_dir / "zone.dat", zone));
  frame.document()->SetZoneData(zone);
  frame.Recompute(1, 0);
  EXPECT_EQ(frame.view()->contours().levels.size(), 4u);
}

}  // namespace
}  // namespace tg::views
