// The ratio charts on the recording device, on the EtV panel of a
// 1000 x 500 window: panel (353, 0, 707, 166), chart (388, 16, 690, 150);
// m = 16 gives a title 11 high (16 / 1.5 = 10.7), axis titles 8, labels
// and ticks t = 5.
#include <gtest/gtest.h>

#include "drawlib/RecordingDc.h"
#include "gui/foundation/qt/ratio_charts.h"

namespace tg::designsite {
namespace {

using Lines = std::vector<std::string>;
using tg::gui::DesignWsRow;
using zeth::RecordingDc;

const zeth::RECT kTarget{0, 0, 707, 500};
const zeth::RECT kPanel{353, 0, 707, 166};
const zeth::RECT kChart{388, 16, 690, 150};

Lines Filter(const Lines& lines, const std::string& text) {
  Lines out;
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}

TEST(DrawRatioAxes, DefaultEtvChart) {
  RecordingDc dc;
  const AxisRange etv = DefaultDesignSiteAxes().charts[kEtvChart];
  DrawRatioAxes(&dc, kTarget, kPanel, kChart, etv, kRatioCharts[kEtvChart]);
  EXPECT_EQ(dc.lines("FrameRect").size(), 1u);
  EXPECT_EQ(dc.lines("FrameRect")[0].rfind("FrameRect(388, 16, 690, 150", 0), 0u);
  // The grey line at EtV 1.0: 150 - 134 / 2 = 83, from direction 0 to 360.
  EXPECT_EQ(dc.lines("CreatePen")[1],
            "CreatePen(0, 0, " + std::to_string(zeth::RGB(128, 128, 128)) + ")");
  EXPECT_EQ(dc.lines("MoveTo")[0], "MoveTo(388, 83)");
  EXPECT_EQ(dc.lines("LineTo")[0], "LineTo(690, 83)");

  const Lines texts = dc.lines("TextOut");
  ASSERT_EQ(texts.size(), 3u + 9u + 11u);
  EXPECT_EQ(texts[0], "TextOut(390, 14) \"EtV\"");
  EXPECT_EQ(texts[1], "TextOut(539, 157) \"Wind Direction (Deg.)\"");
  EXPECT_EQ(texts[2], "TextOut(366, 83) \"EtV\"");  // 388 - 4 * 5 - 2, 16 + 134 / 2
  // x labels: 0, 45, ..., 360; 45 degrees is 302 / 8 = 37.75 -> 38 pixels.
  EXPECT_EQ(texts[3], "TextOut(388, 151) \"0\"");
  EXPECT_EQ(texts[4], "TextOut(426, 151) \"45\"");
  EXPECT_EQ(texts[11], "TextOut(690, 151) \"360\"");
  // y labels 0.0 to 2.0 every 0.2 with ".0" on whole numbers, at y - t / 2.
  EXPECT_EQ(texts[12], "TextOut(387, 148) \"0.0\"");
  EXPECT_EQ(texts[15], "TextOut(387, 108) \"0.6\"");  // 150 - 40.2 -> 110
  EXPECT_EQ(texts[22], "TextOut(387, 14) \"2.0\"");
  // Tick marks strictly inside: 45 to 315 (7) and 0.2 to 1.8 (9).
  const Lines lines = dc.lines("LineTo");
  ASSERT_EQ(lines.size(), 1u + 7u + 9u);
  EXPECT_EQ(lines[1], "LineTo(426, 145)");
  EXPECT_EQ(lines[8], "LineTo(393, 137)");  // 0.2: 150 - 13.4 -> 137
}

TEST(DrawRatioAxes, YawChartAndWideXRange) {
  RecordingDc dc;
  AxisRange yaw = DefaultDesignSiteAxes().charts[kYawChart];
  DrawRatioAxes(&dc, kTarget, kPanel, kChart, yaw, kRatioCharts[kYawChart]);
  const Lines texts = dc.lines("TextOut");
  EXPECT_EQ(Filter(texts, "\"-10.0\"").size(), 1u);
  EXPECT_EQ(Filter(texts, "\"10.0\"").size(), 1u);
  EXPECT_EQ(Filter(texts, "\"-8.0\"").size(), 1u);
  EXPECT_EQ(dc.lines("MoveTo")[0], "MoveTo(388, 83)");  // Yaw 0 in the middle

  // An x range of 0 to 720: the grey line still ends at direction 360.
  dc.clear();
  yaw.xMax = yaw.shownXMax = 720.0;
  DrawRatioAxes(&dc, kTarget, kPanel, kChart, yaw, kRatioCharts[kYawChart]);
  EXPECT_EQ(dc.lines("LineTo")[0], "LineTo(539, 83)");
}

TEST(DrawRatioAxes, NonPositivePitchDrawsNoTicks) {
  RecordingDc dc;
  AxisRange etv = DefaultDesignSiteAxes().charts[kEtvChart];
  etv.xPitch = 0.0;
  etv.yPitch = -0.2;
  DrawRatioAxes(&dc, kTarget, kPanel, kChart, etv, kRatioCharts[kEtvChart]);
  EXPECT_EQ(dc.lines("TextOut").size(), 3u);  // the titles only
  EXPECT_EQ(dc.lines("LineTo").size(), 1u);   // the grey line only
}

TEST(DrawRatioSeries, RedLineAndDotsClippedToTheChart) {
  std::vector<DesignWsRow> rows(3);
  rows[0].WINDDIR = 0.0;
  rows[0].Etv = 1.0;
  rows[1].WINDDIR = 180.0;
  rows[1].Etv = 2.0;
  rows[2].WINDDIR = 360.0;  // Etv missing: far below the chart
  RecordingDc dc;
  const AxisRange etv = DefaultDesignSiteAxes().charts[kEtvChart];
  DrawRatioSeries(&dc, kTarget, kChart, etv, kRatioCharts[kEtvChart], rows);
  EXPECT_EQ(dc.lines("IntersectClipRect"), Lines{"IntersectClipRect(388, 16, 690, 150)"});
  EXPECT_EQ(dc.lines("SaveDC").size(), 1u);
  EXPECT_EQ(dc.lines("RestoreDC").size(), 1u);
  EXPECT_EQ(dc.lines("CreatePen")[1], "CreatePen(0, 0, 255)");
  // -99999.99 maps to 150 + 134 * 99999.99 / 2 = 6700149 (rounded).
  EXPECT_EQ(dc.lines("Polyline"), Lines{"Polyline(3, 388, 83, 539, 16, 690, 6700149)"});
  // 0.8 mm at 96 dpi: 8 * 96 / 254 = 3.02 -> 3 pixels.
  EXPECT_EQ(dc.lines("Ellipse"), (Lines{"Ellipse(385, 80, 391, 86)", "Ellipse(536, 13, 542, 19)",
                                        "Ellipse(687, 6700146, 693, 6700152)"}));
}

TEST(DrawRatioSeries, OneRowDrawsADotAndNoLine) {
  std::vector<DesignWsRow> rows(1);
  rows[0].WINDDIR = 180.0;
  rows[0].yaw = 0.0;
  RecordingDc dc;
  DrawRatioSeries(&dc, kTarget, kChart, DefaultDesignSiteAxes().charts[kYawChart],
                  kRatioCharts[kYawChart], rows);
  EXPECT_TRUE(dc.lines("Polyline").empty());
  EXPECT_EQ(dc.lines("Ellipse"), Lines{"Ellipse(536, 80, 542, 86)"});
}

}  // namespace
}  // namespace tg::designsite
