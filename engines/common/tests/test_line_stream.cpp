// The chunked line source: lines split across chunk boundaries, CR LF, a last
// line without LF, empty lines, and lines longer than a chunk.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/line_stream.h"
#include "common/testkit/testkit.h"
#include "common/text.h"

namespace {

// Each view is copied into a string before the next call to next, so the result does not lean on
// how long a view lives. The line number must equal the count of lines handed out so far: 1 after
// the first, with empty lines counted.
std::vector<std::string> all_lines(const std::string& path, std::size_t chunk) {
  tg::LineStream s(chunk);
  EXPECT_TRUE(s.open(path));
  std::vector<std::string> out;
  std::string_view line;
  while (s.next(line)) {
    out.emplace_back(line);
    EXPECT_EQ(s.line_number(), out.size());
  }
  // A false from next ends the loop, so failed is asked afterwards to tell a finished file from a
  // broken read.
  EXPECT_FALSE(s.failed());
  return out;
}

TEST(LineStream, SplitsAsLineReaderForEveryChunkSize) {
  tg::testing::TempDir dir;
  const std::string path = dir / "lines.txt";
  const std::string longline(100, 'x');
  tg::testing::write_file(path, "a,b\r\n\n" + longline + "\nlast\r");
  const std::vector<std::string> want = {"a,b", "", longline, "last"};
  // The file has 112 bytes. With chunk 16 the long line runs from offset 6 up to 106, across
  // several chunks, while 1 << 20 takes the file whole.
  for (std::size_t chunk : {16, 17, 33, 1 << 20}) EXPECT_EQ(all_lines(path, chunk), want) << chunk;
}

TEST(LineStream, SkipsALeadingByteOrderMarkAsLineReaderDoes) {
  tg::testing::TempDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const Case cases[] = {
      {bom + "&Title\r\nA\n", {"&Title", "A"}},
      {bom + "last", {"last"}},
      {bom, {}},
      {"x" + bom + "\n" + bom, {"x" + bom, bom}},  // only at the very start
  };
  for (const Case& c : cases) {
    tg::testing::write_file(dir / "bom.txt", c.bytes);
    for (std::size_t chunk : {16, 1 << 20}) EXPECT_EQ(all_lines(dir / "bom.txt", chunk), c.lines);
    // LineReader must give the same lines, which holds both readers to one rule for the mark.
    tg::LineReader reader;
    ASSERT_TRUE(reader.open(dir / "bom.txt"));
    EXPECT_EQ(reader.lines(), c.lines);
  }
}

TEST(LineStream, EmptyAndMissingFiles) {
  tg::testing::TempDir dir;
  tg::testing::write_file(dir / "empty.txt", "");
  EXPECT_TRUE(all_lines(dir / "empty.txt", 16).empty());
  tg::LineStream s;
  EXPECT_FALSE(s.open(dir / "missing.txt"));
  // After a failed open, next must still answer false.
  std::string_view line;
  EXPECT_FALSE(s.next(line));
}

}  // namespace
