#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/control_value.h"
#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "common/text.h"

using namespace tg;
namespace tt = tg::testing;

TEST(Text, DecodesUtf8AsIsAndCodePage932Otherwise) {
  EXPECT_EQ(decode_text("abc \xE6\xB0\x97\xE8\xB1\xA1"), "abc 気象");
  // 表 in code page 932 is 0x95 0x5C: the second byte must not become a separator.
  EXPECT_EQ(decode_text("C:\\\x95\x5C\\a"), "C:\\表\\a");
  EXPECT_EQ(decode_text("\x8B\x43\x8F\xDB"), "気象");
  // A UTF-8 byte-order mark is no part of the text; only a leading one goes.
  EXPECT_EQ(decode_text("\xEF\xBB\xBF&Title"), "&Title");
  EXPECT_EQ(decode_text("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
}

// The check takes runs of ASCII eight bytes at a time: a multi-byte
// character or a stray byte is told wherever it falls against those words.
TEST(Text, Utf8CheckFindsEveryByteBehindAsciiRuns) {
  for (std::size_t lead = 0; lead <= 17; ++lead) {
    const std::string ascii(lead, 'a');
    for (const auto& [tail, valid] : std::vector<std::pair<std::string, bool>>{
             {"\xE6\xB0\x97", true},                 // a three-byte character
             {"\xE6\xB0\x97xyzxyzxyz", true},        // and ASCII after it
             {"\xE6\xB0", false},                    // cut at the end
             {"\x95\x5C", false},                    // code page 932
             {"\xC0\x80", false},                    // overlong
             {"abcdefgh\x80", false},                // a stray continuation byte
             {"\xF0\x9F\x98\x80zzzzzzzz", true}}) {  // a four-byte character
      EXPECT_EQ(is_valid_utf8(ascii + tail), valid) << lead << " + " << tail.size() << " bytes";
    }
  }
}

TEST(Text, LinesAcceptLfAndCrlf) {
  EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(split_lines("a\n\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(Text, DisplayColumns) {
  EXPECT_EQ(display_width("ab気ｱ"), 5);  // full-width 2, half-width katakana 1
  EXPECT_EQ(pad_columns("気象", 6), "気象  ");
  EXPECT_EQ(pad_columns("気象", 3), "気 ");  // a character never splits
}

TEST(Paths, SeparatorsAndTrailingSlash) {
  EXPECT_EQ(folder_key("  C:\\cases\\A  "), "C:/cases/A/");
  EXPECT_EQ(folder_key("out/"), "out/");
  EXPECT_EQ(folder_key(""), "");
  EXPECT_EQ(folder_of("a/b/c.txt"), "a/b/");
  EXPECT_EQ(file_name_of("a\\b\\c.txt"), "c.txt");
  EXPECT_FALSE(is_safe_name_part(".."));
  EXPECT_FALSE(is_safe_name_part("a\\b"));
  EXPECT_TRUE(is_safe_name_part("site1"));
}

// The one check of a control text that becomes part of a result's name: a
// refusal is code 2 naming the control file, the key, the text and why.
TEST(Paths, NamePartsOfResultsStayInTheirFolder) {
  struct Case {
    const char* value;
    bool required;
    const char* message;  // "" when the text passes
  };
  const Case cases[] = {
      {"extract", false, ""},
      {"  ..esc  ", false, ""},  // a name that begins with dots is one name
      {"", false, ""},
      {"   ", false, ""},
      {"", true, "[c.tvi, key K: '' is empty]"},
      {"..", false, "[c.tvi, key K: '..' names a folder, not a file]"},
      {" . ", false, "[c.tvi, key K: '.' names a folder, not a file]"},
      {"../../esc", false,
       "[c.tvi, key K: '../../esc' holds a folder separator: the result would leave its folder]"},
      {"a\\b", true, "[c.tvi, key K: 'a\\b' holds a folder separator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const tt::CaughtError e =
        tt::catch_error([&] { require_name_part("c.tvi", "K", c.value, c.required); });
    if (*c.message == '\0') {
      EXPECT_FALSE(e.thrown) << e.text;
    } else {
      EXPECT_TRUE(e.thrown);
      EXPECT_EQ(e.exit_code, 2);
      EXPECT_NE(e.text.find(c.message), std::string::npos) << e.text;
    }
  }
}

TEST(Paths, FindsNamesWithoutRegardToCase) {
  tt::TempDir dir;
  tt::write_file(dir / "NonODMonly/dprma815.txt", "x");
  EXPECT_EQ(find_path(dir / "nonODMonly/DPRMA815.TXT"), dir / "NonODMonly/dprma815.txt");
  EXPECT_TRUE(folder_exists(dir / "NONODMONLY/"));
  EXPECT_TRUE(file_exists(dir / "nonodmonly/dprma815.txt"));
  EXPECT_FALSE(file_exists(dir / "nonodmonly/missing.txt"));
  EXPECT_EQ(find_path(dir / "missing/x"), dir / "missing/x");
  EXPECT_EQ(find_path(dir / "NONODMONLY/new.txt"), dir / "NonODMonly/new.txt");
  EXPECT_TRUE(make_folder(dir / "nonodmonly/logfile/"));
  EXPECT_TRUE(tt::exists(dir / "NonODMonly/logfile"));
}

TEST(Text, AFolderIsNotAFile) {
  tt::TempDir dir;
  std::string bytes = "left";
  EXPECT_FALSE(read_file_bytes(dir.path(), bytes));
  LineReader lines;
  EXPECT_FALSE(lines.open(dir.path()));
}

namespace {

// The finder of many names gives find_path's answer for every shape of
// name, and sees an entry made after its folder was listed.
TEST(PathFinder, FindsAsFindPath) {
  tg::testing::TempDir dir;
  tg::testing::write_file(dir / "Out/Result.csv", "x");
  tg::testing::write_file(dir / "Out/other.csv", "y");
  tg::PathFinder finder;
  for (const std::string name :
       {dir / "Out/Result.csv", dir / "out/result.CSV", dir / "OUT/new.csv", dir / "Out/new.csv",
        dir / "missing/x.csv", dir / "Out/", dir / "Out/.", dir / "out\\other.csv"}) {
    EXPECT_EQ(finder.find(name), tg::find_path(name)) << name;
  }
  tg::testing::write_file(dir / "Out/Later.csv", "z");
  EXPECT_EQ(finder.find(dir / "out/later.csv"), dir / "Out/Later.csv");
  EXPECT_EQ(finder.find(dir / "out/later.csv"), tg::find_path(dir / "out/later.csv"));
}

// A folder listed once answers file_exists for its names: as spelled, in
// other capitals, a folder or a dangling link is no file, a link to a file
// is one.
TEST(FolderListing, AnswersAsFileExists) {
  tg::testing::TempDir dir;
  tg::testing::write_file(dir / "Out/Result.csv", "x");
  std::filesystem::create_directories(dir / "Out/sub.csv");
  std::filesystem::create_symlink(dir / "Out/Result.csv", dir / "Out/link.csv");
  std::filesystem::create_symlink(dir / "Out/gone.csv", dir / "Out/dangling.csv");
  const tg::FolderListing listing(dir / "out/");
  for (const char* name :
       {"Result.csv", "result.CSV", "sub.csv", "link.csv", "LINK.csv", "dangling.csv", "none.csv"}) {
    EXPECT_EQ(listing.has_file(name), tg::file_exists(dir / "Out/" + name)) << name;
  }
  EXPECT_TRUE(listing.has_file("result.csv"));
  EXPECT_FALSE(listing.has_file("sub.csv"));
}

}  // namespace
