// Following a log file that its writer has not finished.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/growing_text_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Polled as the run monitor does: an empty list and the previous result.
TEST(ReadLinesFrom, CompleteLinesOnlyAndThePollGoesOn) {
  tt::TempDir dir;
  const std::string log = dir / "Gale5_log.txt";
  tt::write_file(log, "start\r\n  site 1 \nsite 2");
  std::vector<std::string> lines;
  EXPECT_EQ(ReadLinesFrom(log, 0, lines), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"start", "site 1"}));

  lines.clear();
  EXPECT_EQ(ReadLinesFrom(log, 2, lines), 2);  // "site 2" is not finished
  EXPECT_TRUE(lines.empty());

  tt::write_file(log, "start\r\n  site 1 \nsite 2\n\nend\n");
  EXPECT_EQ(ReadLinesFrom(log, 2, lines), 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"site 2", "", "end"}));

  lines.clear();
  EXPECT_EQ(ReadLinesFrom(log, 9, lines), 9);  // nothing new past the end
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ReadLinesFrom(dir / "missing.txt", 4, lines), 0);
}

// A UTF-8 character cut by the writer must not turn the finished lines into
// code page 932 text.
TEST(ReadLinesFrom, CutMultiByteCharacterLeavesFinishedLinesAlone) {
  tt::TempDir dir;
  const std::string full = "台風 1\n台風 2\n";
  tt::write_file(dir / "log.txt", full + std::string("台").substr(0, 2));
  std::vector<std::string> lines;
  EXPECT_EQ(ReadLinesFrom(dir / "log.txt", 0, lines), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"台風 1", "台風 2"}));
}

}  // namespace
}  // namespace tg::gui
