// The shell's toolkit-free rules: command line, titles, About version, output
// lines and scrolling, page metrics.
#include <gtest/gtest.h>

#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/core/page_metrics.h"
#include "gui/talvengale/shell/core/map_layer.h"
#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

TEST(ShellCommandLine, ProjectIsLastNonSwitchArgument) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> project;
  };
  const Case cases[] = {
      {{"-x", "/p/a.tgp"}, "/p/a.tgp"},  // a leading '/' is a path, not a switch
      {{"-x"}, std::nullopt},            // switches only
      {{}, std::nullopt},                // no arguments never open
      {{"a.tgp", "-x"}, "a.tgp"},
      {{"/p/a.tgp", "/q/b.tgp"}, "/q/b.tgp"},
      {{"-x", "-"}, "-"},  // one character long counts, whatever it is
  };
  for (const auto& c : cases) EXPECT_EQ(FindProjectArgument(c.args), c.project);
}

TEST(ShellCommandLine, ProjectPathLosesTrailingSeparators) {
  EXPECT_EQ(WithoutTrailingSeparators("/home/u/proj/"), "/home/u/proj");
  EXPECT_EQ(WithoutTrailingSeparators("/home/u/proj//\\"), "/home/u/proj");
  EXPECT_EQ(WithoutTrailingSeparators("/home/u/proj"), "/home/u/proj");
  EXPECT_EQ(WithoutTrailingSeparators("/"), "/");
}

TEST(ShellAbout, VersionLetterFromThirdNumber) {
  const std::string text = "TALVEN Gale, Version 1.0";
  // 14 -> 'n' (96 + 14); 0 and 32 give no letter; 1 gives 'a'.
  EXPECT_EQ(AboutVersionText(text, 1, 1, 14), "TALVEN Gale, Version 1.1n");
  EXPECT_EQ(AboutVersionText(text, 1, 1, 0), "TALVEN Gale, Version 1.1");
  EXPECT_EQ(AboutVersionText(text, 1, 1, 32), "TALVEN Gale, Version 1.1");
  EXPECT_EQ(AboutVersionText(text, 2, 3, 1), "TALVEN Gale, Version 2.3a");
}

TEST(ShellTitles, CaseTitleAndCasePart) {
  EXPECT_EQ(CaseDocumentTitle("List", "  Case1 "), "List - [Case1]");
  EXPECT_EQ(CaseDocumentTitle("List", "   "), "List");
  EXPECT_EQ(CasePartOfTitle("List - [Case1]"), "Case1");
  EXPECT_EQ(CasePartOfTitle("Case1"), "Case1");            // no brackets: the whole title
  EXPECT_EQ(CasePartOfTitle("A - [x [y] z]"), "x [y] z");  // first '[' to last ']'
  EXPECT_TRUE(SameCaseName("case1", "CASE1"));
  EXPECT_FALSE(SameCaseName("case1", "case2"));
  EXPECT_EQ(ViewTitle(14), "List");
  EXPECT_EQ(ViewTitle(16), "");
  EXPECT_TRUE(TitleCarriesCase(8));
  EXPECT_FALSE(TitleCarriesCase(7));
  EXPECT_FALSE(TitleCarriesCase(15));
}

TEST(ShellOutput, LinesOfOneText) {
  EXPECT_EQ(OutputLines("  one \r\ntwo\r\n  three  "),
            (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(OutputLines(""), std::vector<std::string>{""});
  EXPECT_EQ(OutputLines("\n\n"), std::vector<std::string>{""});
  // Quotes are log text, not list syntax.
  EXPECT_EQ(OutputLines("The \"Loughness Table File\" not found.\n[x.ini]"),
            (std::vector<std::string>{"The \"Loughness Table File\" not found.", "[x.ini]"}));
}

TEST(ShellOutput, ScrollsOneLineWhenFull) {
  // room for 5 lines: the 6th line moves the top from 0 to 1; a list scrolled
  // up by hand (top 0, 10 lines) still moves by one only.
  EXPECT_EQ(TopIndexAfterAppend(0, 5, 5), 0);
  EXPECT_EQ(TopIndexAfterAppend(0, 6, 5), 1);
  EXPECT_EQ(TopIndexAfterAppend(0, 10, 5), 1);
  EXPECT_EQ(TopIndexAfterAppend(3, 8, 5), 3);
}

TEST(ShellMenus, PrunedCommands) {
  for (int id : {32874, 32875, 32877, 126}) {
    EXPECT_TRUE(IsPrunedMenuCommand(id, true));
    EXPECT_TRUE(IsPrunedMenuCommand(id, false));
  }
  EXPECT_TRUE(IsPrunedMenuCommand(32882, false));
  EXPECT_FALSE(IsPrunedMenuCommand(32882, true));
  EXPECT_FALSE(IsPrunedMenuCommand(32878, false));
}

TEST(ShellPage, MetricsOfA4) {
  // A4 portrait 210 x 297 mm, printable from (5, 5) mm, 200 x 287 mm, 600 dpi:
  // 210 * 600 / 25.4 = 4960.6 -> 4961; 297 -> 7015.7 -> 7016; 5 mm -> 118.1 -> 118.
  const PageMetrics m = ComputePageMetrics(210, 297, 5, 5, 200, 287, 600, 600);
  EXPECT_EQ(m.paperWidthMm, 200);
  EXPECT_EQ(m.paperHeightMm, 287);
  EXPECT_EQ(m.physicalWidth, 4961);
  EXPECT_EQ(m.physicalHeight, 7016);
  EXPECT_EQ(m.offsetX, 118);
  EXPECT_EQ(m.offsetY, 118);
}

TEST(ShellMap, CoastlineScaledToDegrees) {
  MapLayer layer;
  layer.polylines.push_back({{{1355000.0, 350000.0}}});
  ScaleCoastline(layer);
  EXPECT_DOUBLE_EQ(layer.polylines[0].points[0].x, 135.5);
  EXPECT_DOUBLE_EQ(layer.polylines[0].points[0].y, 35.0);
  EXPECT_EQ(layer.minX, kNoMapBound);
}

}  // namespace
}  // namespace tg::shell
