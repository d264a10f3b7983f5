// The drawing tool against the recording device: the exact integers that
// reach the device context, the life cycle and the object bookkeeping.
#include "drawlib/CZethDrawTool.h"
#include "drawlib/RecordingDc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

using namespace zeth;

namespace {

// Initialize is left to the tests, because several of them need the tool as its constructor leaves
// it or a particular mode. A test that calls it also calls Finalize.
struct ToolFixture : testing::Test {
  RecordingDc dc;
  CZethDrawTool tool{nullptr, &dc};

  // The last logged call of that name.
  DcCall last(const std::string& name) const {
    // Searches from the newest call backwards, so a test can repeat a setter without clearing the
    // log in between.
    for (auto it = dc.calls().rbegin(); it != dc.calls().rend(); ++it)
      if (it->name == name) return *it;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty call is returned.
    ADD_FAILURE() << "no call " << name;
    return {};
  }
  // Reads the font selected into the device, not the tool's own idea of it, so a font that was
  // created but not selected would be noticed.
  LOGFONTA currentFont() const {
    LOGFONTA lf;
    dc.GetObject(dc.GetCurrentObject(OBJ_FONT), &lf);
    return lf;
  }
};

}  // namespace

TEST(ToolRounding, RuleRAndVtoLP) {
  // Rule R: halves away from zero.
  EXPECT_EQ(CZethDrawTool::RoundingOff(0.5), 1);
  EXPECT_EQ(CZethDrawTool::RoundingOff(-0.5), -1);
  EXPECT_EQ(CZethDrawTool::RoundingOff(-0.49), 0);
  EXPECT_EQ(CZethDrawTool::RoundingOff(2.5), 3);
  EXPECT_EQ(CZethDrawTool::RoundingOff(-2.5), -3);
  EXPECT_EQ(CZethDrawTool::RoundingOff(-2.7), -3);
  // VtoLP adds one half and truncates: −2.7 + 0.5 = −2.2 → −2.
  RecordingDc dc;
  CZethDrawTool tool(nullptr, &dc);
  EXPECT_EQ(tool.VtoLP_X(-2.7), -2);
  EXPECT_EQ(tool.VtoLP_Y(-2.7), -2);
  EXPECT_EQ(tool.VtoLP_X(2.7), 3);
  tool.SetScaleFactX(2.0);
  tool.SetOffsetX(10.0);
  EXPECT_EQ(tool.VtoLP_X(1.3), 13);  // 2.6 + 0.5 + 10 = 13.1
  // The inverse is exact and does not restore the 1.3 from above: (13 − 10) / 2 = 1.5, because the
  // fraction was lost on the way to an integer.
  EXPECT_DOUBLE_EQ(tool.LPtoV_X(13), 1.5);
}

// Converting an out-of-range double or NaN to int is undefined in C++, so the limits have to be
// applied before the cast. The last check shows that VtoLP, which rounds differently, is held to
// the same limit.
TEST(ToolRounding, RuleRSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(CZethDrawTool::RoundingOff(1e300), INT_MAX);
  EXPECT_EQ(CZethDrawTool::RoundingOff(-1e300), INT_MIN);
  EXPECT_EQ(CZethDrawTool::RoundingOff(std::numeric_limits<double>::quiet_NaN()), 0);
  RecordingDc dc;
  CZethDrawTool tool(nullptr, &dc);
  tool.SetScaleFactX(1e300);
  EXPECT_EQ(tool.VtoLP_X(1.0), INT_MAX);
}

// The negative whole numbers tell the roundings apart: adding a half and truncating, as VtoLP
// does, would turn −4 into −3, so moves must round by rule R.
TEST_F(ToolFixture, ConstructorValuesPassPointsUnchanged) {
  tool.MoveTo(3, -4);
  tool.LineTo(-7, 9);
  EXPECT_EQ(dc.lines("MoveTo"), std::vector<std::string>{"MoveTo(3, -4)"});
  EXPECT_EQ(dc.lines("LineTo"), std::vector<std::string>{"LineTo(-7, 9)"});
  EXPECT_EQ(tool.GetCurrentPosition().x, -7);
  EXPECT_EQ(tool.GetCurrentPosition().y, 9);
}

// Zero in the second scale means that it is not set, and the next SetScaleFact fills it. Once it
// is 2 the later 3 leaves it alone; setting it to 0 lets the 4 through.
TEST_F(ToolFixture, ScaleFact2FollowsScaleFactWhileZero) {
  tool.SetScaleFact(2.0);
  EXPECT_EQ(tool.GetScaleFact2(), 2.0);
  tool.SetScaleFact(3.0);
  EXPECT_EQ(tool.GetScaleFact2(), 2.0);
  tool.SetScaleFact2(0.0);
  tool.SetScaleFact(4.0);
  EXPECT_EQ(tool.GetScaleFact2(), 4.0);
}

// Mode 0 ignores the origin that was set, mode 1 uses it and flips the Y scale, and mode 2 adds
// the rectangle's bottom: 22 + 300 = 322. Finalize runs between the modes so that each starts from
// the device's own state.
TEST_F(ToolFixture, InitializeModesSetTheViewportOrigin) {
  tool.SetOrgX(11);
  tool.SetOrgY(22);
  tool.Initialize(nullptr, 0);
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{0, 0}));
  tool.Finalize();
  tool.Initialize(nullptr, 1);
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{11, 22}));
  EXPECT_EQ(tool.GetScaleFactY(), -1.0);
  tool.Finalize();
  RECT rc{0, 0, 100, 300};
  tool.Initialize(&rc, 2);
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{11, 322}));
  tool.Finalize();
  // Mode 2 without a rectangle: no crash, the origin as for a bottom of 0.
  tool.Initialize(nullptr, 2);
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{11, 22}));
  tool.Finalize();
  // Initialize leaves black text, TRANSPARENT, TA_LEFT|TA_TOP, a hollow brush
  // and the default face at height 50.
  tool.Initialize(nullptr, 0);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
  LOGBRUSH lb;
  dc.GetObject(dc.GetCurrentObject(OBJ_BRUSH), &lb);
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  EXPECT_EQ(currentFont().lfHeight, 50);
  EXPECT_STREQ(currentFont().lfFaceName, "System");
  EXPECT_EQ(tool.GetPenColor(), 0u);
  tool.Finalize();
}

TEST_F(ToolFixture, SecondInitializeStillRestoresTheDevice) {
  // The caller's own pen, brush, font and origin before the tool.
  const HPEN pen = dc.CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  const HBRUSH brush = dc.CreateSolidBrush(RGB(4, 5, 6));
  const HFONT font = dc.CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "IPAGothic");
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  dc.SelectObject(font);
  dc.SetViewportOrg(5, 6);
  tool.SetOrgX(1);
  tool.SetOrgY(2);
  tool.Initialize(nullptr, 1);
  // With no Finalize in between, the tool's own pen, brush, font and origin are current at this
  // point. It must not save those as the caller's, or Finalize would put back the wrong ones.
  tool.Initialize(nullptr, 1);
  // The mode-1 sign flip happens on every call: two calls give the sign back.
  EXPECT_EQ(tool.GetScaleFactY(), 1.0);
  tool.Finalize();
  EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), pen);
  EXPECT_EQ(dc.GetCurrentObject(OBJ_BRUSH), brush);
  EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), font);
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{5, 6}));
  // The three objects left are the caller's. The tool deletes what it made in both rounds and must
  // not delete what it merely found selected.
  EXPECT_EQ(dc.LiveObjects(), 3);
}

TEST_F(ToolFixture, ScaleZeroGivesZeroInsteadOfDividing) {
  // Moves the device directly to a position other than zero, so the zeros expected below can only
  // come from the handling of the zero scale.
  dc.MoveTo(40, 50);
  tool.SetScaleFactX(0.0);
  tool.SetScaleFactY(0.0);
  EXPECT_EQ(tool.LPtoV_X(40), 0.0);
  EXPECT_EQ(tool.LPtoV_Y(50), 0.0);
  EXPECT_EQ(tool.GetCurrentPosition().x, 0);
  EXPECT_EQ(tool.GetCurrentPosition().y, 0);
}

// Whole-number scales and offsets lose nothing to rounding, so the way back is exact: (−32 − 7) /
// 3 = −13 and (58 − 100) / −2 = 21.
TEST_F(ToolFixture, CurrentPositionInvertsAnIntegerMapping) {
  tool.SetScaleFactX(3.0);
  tool.SetScaleFactY(-2.0);
  tool.SetOffsetX(7.0);
  tool.SetOffsetY(100.0);
  tool.MoveTo(-13, 21);
  EXPECT_EQ(last("MoveTo").str(), "MoveTo(-32, 58)");  // 3·−13+7, −2·21+100
  EXPECT_EQ(tool.GetCurrentPosition().x, -13);
  EXPECT_EQ(tool.GetCurrentPosition().y, 21);
}

// The angle is in degrees and the turn takes +y to −x. The tolerance is needed because the cosine
// of 90° computed in double is about 6e-17, not 0.
TEST(ToolRotate, QuarterTurn) {
  double a = 0, b = 0;
  CZethDrawTool::rotate(0, 1, &a, &b, 90);
  EXPECT_NEAR(a, -1.0, 1e-15);
  EXPECT_NEAR(b, 0.0, 1e-15);
}

TEST_F(ToolFixture, FontHeightsAnglesAndWeights) {
  tool.Initialize(nullptr, 0);
  struct Case {
    double scale;
    int height;
    double esc;
    int wantHeight;
    int wantEsc;
  };
  // Height R(height · scale): 50·2 = 100, 50·0.25 = 12.5 → 13; escapement
  // truncated tenths: 45.75° → 457, −0.05° → 0.
  for (const Case c : {Case{2.0, 50, 0.0, 100, 0}, Case{0.25, 50, 0.0, 13, 0},
                       Case{1.0, 30, 45.75, 30, 457}, Case{1.0, 30, -0.05, 30, 0}}) {
    // The scale must be set before the font, since the height is multiplied when the font is
    // created.
    tool.SetScaleFact(c.scale);
    // The angle is passed twice, as escapement and as orientation; they arrive separately as
    // arguments 2 and 3 of CreateFont.
    tool.SetFont(c.height, c.esc, nullptr, c.esc);
    const DcCall call = last("CreateFont");
    EXPECT_EQ(call.args[0], c.wantHeight) << c.scale;
    EXPECT_EQ(call.args[2], c.wantEsc) << c.esc;
    EXPECT_EQ(call.args[3], c.wantEsc) << c.esc;
    EXPECT_EQ(call.args[8], SHIFTJIS_CHARSET);
  }
  // Points to 0.1 mm, truncated: 10 pt = 35.28 → 35, 72 pt = 254.
  tool.SetScaleFact(1.0);
  tool.SetPointFont(10, 0, nullptr, 0);
  EXPECT_EQ(last("CreateFont").args[0], 35);
  tool.SetPointFont(72, 0, nullptr, 0);
  EXPECT_EQ(last("CreateFont").args[0], 254);
  // SetFont2 uses the second scale.
  tool.SetScaleFact2(3.0);
  // The first scale is 1 at this point, so a height of 30 can only come from the second.
  tool.SetFont2(10, 0, nullptr, 0);
  EXPECT_EQ(last("CreateFont").args[0], 30);
  // Weight and italic apply from the next font on.
  EXPECT_EQ(tool.SetFontWeight(FW_BOLD), FW_DONTCARE);
  // The value is wider than the one-byte lfItalic field and has to arrive there as 1.
  tool.SetFontItalic(0x101);
  // Both setters merely store their value: the selected font keeps its old weight until the next
  // SetFont builds a new one.
  EXPECT_EQ(currentFont().lfWeight, FW_DONTCARE);
  tool.SetFont(20, 0, nullptr, 0);
  EXPECT_EQ(currentFont().lfWeight, FW_BOLD);
  EXPECT_EQ(currentFont().lfItalic, 1);
  tool.Finalize();
}

// Two null faces in a row matter: the second has to find the name in a font that was itself made
// without one. A fallback to the default face would show up as "System".
TEST_F(ToolFixture, NullFaceKeepsTheSelectedFace) {
  tool.Initialize(nullptr, 0);
  tool.SetFont(20, 0, "ＭＳ ゴシック", 0);
  tool.SetFont(30, 0, nullptr, 0);
  tool.SetFont(40, 0, nullptr, 0);
  EXPECT_STREQ(currentFont().lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(dc.GetTextFace(), "ＭＳ ゴシック");
  tool.Finalize();
}

// The size is in tenths of a point, so 100 means 10 pt, or 100/720 inch. The result depends on the
// device's resolution and its map mode at the time of the call, which is why the same size gives
// −13 first and −34 later.
TEST_F(ToolFixture, SetPointFont0UsesDeviceResolution) {
  tool.Initialize(nullptr, 0);
  // MulDiv(96, 100, 720) = 13.33 → 13 device units, stored negative (MM_TEXT).
  const LOGFONTA* prev = tool.SetPointFont0(100, 0, nullptr, 0);
  EXPECT_EQ(currentFont().lfHeight, -13);
  // The returned description is the font replaced: Initialize's height 50.
  ASSERT_NE(prev, nullptr);
  EXPECT_EQ(prev->lfHeight, 50);
  // In MM_LOMETRIC 13 device units are 13 · 254 / 96 = 34.4 → 34 logical units.
  dc.SetMapMode(MM_LOMETRIC);
  prev = tool.SetPointFont0(100, 12.34, "IPAGothic", 0);
  EXPECT_EQ(currentFont().lfHeight, -34);
  EXPECT_EQ(currentFont().lfEscapement, 123);
  // The description returned has moved on to the font from the first call, so each call reports
  // its direct predecessor.
  EXPECT_EQ(prev->lfHeight, -13);
  // The replaced fonts have been deleted, yet their descriptions can still be read, since what is
  // returned is a LOGFONTA and not a handle.
  EXPECT_EQ(dc.LiveObjects(OBJ_FONT), 1);
  tool.Finalize();
  EXPECT_EQ(dc.LiveObjects(), 0);
}

TEST_F(ToolFixture, TextAlignExShiftsByHalfTheTextHeight) {
  tool.Initialize(nullptr, 0);
  tool.SetFont(40, 0, nullptr, 0);
  // The recording model's cell is |height| = 40: the shift is −20.
  tool.SetTextAlignEx(TA_BASELINE | TA_CENTER);
  // The baseline bits do not reach the device. It aligns to the top, and the tool makes up the
  // difference by subtracting the shift from y: 20 − (−20) = 40. DrawText moves both edges, so 0
  // to 50 becomes 20 to 70.
  EXPECT_EQ(dc.GetTextAlign(), TA_CENTER | TA_TOP);
  tool.TextOutA(10, 20, "x");
  EXPECT_EQ(last("TextOut").str(), "TextOut(10, 40) \"x\"");
  RECT rc{0, 0, 100, 50};
  tool.DrawTextA("x", &rc, DT_SINGLELINE);
  EXPECT_EQ(last("DrawText").str(), "DrawText(0, 20, 100, 70, 32) \"x\"");
  // Only one of the two bits: as SetTextAlign, shift 0.
  EXPECT_EQ(tool.SetTextAlignEx(TA_BOTTOM), TA_CENTER | TA_TOP);
  EXPECT_EQ(dc.GetTextAlign(), TA_BOTTOM);
  tool.TextOutA(10, 20, "x");
  EXPECT_EQ(last("TextOut").str(), "TextOut(10, 20) \"x\"");
  tool.SetTextAlignEx(TA_BASELINE);
  // Plain SetTextAlign must also drop the shift left by the call before it, or the next text would
  // still be drawn 20 units off.
  tool.SetTextAlign(TA_LEFT);
  tool.TextOutA(10, 20, "x");
  EXPECT_EQ(last("TextOut").str(), "TextOut(10, 20) \"x\"");
  tool.Finalize();
}

// Runs the setters in random order to check that each replacement deletes the object it displaces
// and that Finalize restores the device whatever came before. The seed is fixed, so the generator
// delivers the same numbers on each run.
TEST_F(ToolFixture, RandomSetterSequencesKeepOneObjectOfEachKind) {
  const HGDIOBJ pen0 = dc.GetCurrentObject(OBJ_PEN);
  const HGDIOBJ brush0 = dc.GetCurrentObject(OBJ_BRUSH);
  const HGDIOBJ font0 = dc.GetCurrentObject(OBJ_FONT);
  // An origin other than zero, so that a restored origin can be told from one merely reset to (0,
  // 0).
  dc.SetViewportOrg(-3, 8);
  std::minstd_rand rng(20261217);
  for (int round = 0; round < 20; ++round) {
    tool.SetOrgX(static_cast<int>(rng() % 50));
    // Picks mode 0 or 1, with 0 about twice as often. Mode 2 is left out here, as no rectangle is
    // passed.
    tool.Initialize(nullptr, static_cast<int>(rng() % 3) == 2 ? 0 : static_cast<int>(rng() % 2));
    for (int step = 0; step < 30; ++step) {
      switch (rng() % 8) {
        // Styles 0 to 5 run from PS_SOLID to PS_NULL, and the mask keeps the colour within the 24
        // bits of a COLORREF.
        case 0: tool.SetPen(static_cast<int>(rng() % 6), static_cast<int>(rng() % 4), rng() & 0xFFFFFF); break;
        case 1: tool.SetBrush(rng() % 3, rng() & 0xFFFFFF, static_cast<LONG>(rng() % 6)); break;
        case 2: tool.SetFont(static_cast<int>(rng() % 100), 0, nullptr, 0); break;
        case 3: tool.SetFont2(static_cast<int>(rng() % 100), 30, "IPAGothic", 0); break;
        case 4: tool.SetPointFont(static_cast<int>(rng() % 30), 0, nullptr, 0); break;
        case 5: tool.SetPointFont0(static_cast<int>(rng() % 300), 0, nullptr, 0); break;
        // A repeated Initialize in the middle of a round replaces all three objects at once and
        // must not lose the ones saved at the start.
        case 6: tool.Initialize(nullptr, 0); break;
        default: tool.SetTextAlignEx(TA_BASELINE); break;
      }
      // Checked after every step rather than at the end of the round, so a leak or an early delete
      // stops the test at the setter that caused it.
      ASSERT_EQ(dc.LiveObjects(OBJ_PEN), 1);
      ASSERT_EQ(dc.LiveObjects(OBJ_BRUSH), 1);
      ASSERT_EQ(dc.LiveObjects(OBJ_FONT), 1);
    }
    tool.Finalize();
    // The device's initial objects are not counted, so zero means that everything the tool created
    // is gone. The next round then reuses the same tool, which must work again after Finalize.
    ASSERT_EQ(dc.LiveObjects(), 0);
    ASSERT_EQ(dc.GetCurrentObject(OBJ_PEN), pen0);
    ASSERT_EQ(dc.GetCurrentObject(OBJ_BRUSH), brush0);
    ASSERT_EQ(dc.GetCurrentObject(OBJ_FONT), font0);
    ASSERT_EQ(dc.GetViewportOrg(), (POINT{-3, 8}));
  }
}

// The tool borrows the device: it is finalized while the device exists, then destroyed, and the
// device can still be asked for its object count afterwards.
TEST(ToolLifeCycle, CreateAndDestroy) {
  RecordingDc dc;
  CZethDrawTool* tool = CreateDrawTool(nullptr, &dc);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetDCPointer(), &dc);
  tool->Initialize(nullptr, 0);
  tool->SetPen(PS_SOLID, 2, RGB(10, 20, 30));
  EXPECT_EQ(tool->GetPenColor(), RGB(10, 20, 30));
  tool->Finalize();
  DestroyDrawTool(tool);
  EXPECT_EQ(dc.LiveObjects(), 0);
}
