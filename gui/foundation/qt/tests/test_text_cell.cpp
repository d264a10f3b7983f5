// Lengths and text cells in tenths of a millimetre on a device context.
#include <gtest/gtest.h>

#include "drawlib/RecordingDc.h"
#include "gui/foundation/qt/text_cell.h"

namespace tg::gui {
namespace {

TEST(TextCell, LometricToDeviceKeepsTheMappingMode) {
  for (int mode : {zeth::MM_TEXT, zeth::MM_LOMETRIC}) {
    zeth::RecordingDc dc(1000, 1000, 96);
    dc.SetMapMode(mode);
    zeth::POINT pts[2] = {{2970, 2100}, {0, 0}};
    LometricToDevice(&dc, pts);
    // 2970 * 96 / 254 = 1122.52 -> 1123; -2100 * 96 / 254 = -793.7 -> -794 (y up).
    EXPECT_EQ(pts[0], (zeth::POINT{1123, -794}));
    EXPECT_EQ(pts[1], (zeth::POINT{0, 0}));
    EXPECT_EQ(dc.GetMapMode(), mode);
  }
}

TEST(TextCell, TextCellAsksForACharacterHeight) {
  zeth::RecordingDc dc(1000, 1000, 96);
  dc.SetMapMode(zeth::MM_TEXT);
  zeth::SIZE size;
  EXPECT_EQ(MeasureTextCell(&dc, &size, 50, nullptr, 0.0), 1);
  EXPECT_EQ(dc.GetMapMode(), zeth::MM_TEXT);
  // 50 * 96 / 254 = 18.9 -> 19, negative: a character height.
  bool found = false;
  for (const auto& call : dc.calls()) {
    if (call.name == "CreateFont" && !call.args.empty() && call.args[0] == -19) found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_GT(size.cy, 0);
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(dc.LiveObjects(), 0);  // the tool gave everything back
}

}  // namespace
}  // namespace tg::gui
