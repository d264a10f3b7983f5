/*
 * Tests the two roughness files: the class table that is read, with the lookup by length, and the
 * uniform file written for 36 directions. The reader tests mostly start from a filled table, so
 * that a replaced, an emptied and an untouched table can be told apart. Failure tests look at the
 * coded error as well as at what is left behind, the old table for a reader and no new file for
 * the writer.
 */
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

TEST(RoughnessTable, MissingEntriesKeepTheirDefaults) {
  tt::TempDir dir;
  tt::write_file(
      dir / "t.ini",
      "! classes\n&FlatRoughness\nRoughnessNum = 3,\n"
      "Roughness(1)%Class = 'Sea',\nRoughness(1)%Alpha = 0.1,\n"
      "Roughness(1)%Z0 = 0.0002,\n"
      "roughness(3).class = 'Town',\nRoughness(3)%Alpha = 0.25,\nRoughness(3)%Z0 = 0.7,\n/\n");
  // The old entry must vanish: a read replaces the table and does not append to it. Entry 2 has no
  // key in the file, so position 1 shows the defaults of a class.
  std::vector<RoughnessClass> table = {{"old", 1.0, 1.0}};
  ASSERT_TRUE(ReadRoughnessTable(dir / "t.ini", table));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].Class, "Sea");
  EXPECT_EQ(table[0].Z0, 0.0002);
  EXPECT_EQ(table[1].Class, "");
  EXPECT_EQ(table[1].Alpha, 0.1);
  EXPECT_EQ(table[1].Z0, 0.0001);
  EXPECT_EQ(table[2].Class, "Town");  // point in place of '%', any case
  EXPECT_EQ(table[2].Alpha, 0.25);
  EXPECT_EQ(table[2].Z0, 0.7);
}

TEST(RoughnessTable, ZeroClassesGiveAnEmptyTable) {
  tt::TempDir dir;
  tt::write_file(dir / "t.ini", "&FlatRoughness\nRoughnessNum = 0,\n/\n");
  // Starts with two entries, so the empty table must come from the read. A count of 0 is a valid
  // table, not a failure.
  std::vector<RoughnessClass> table(2);
  EXPECT_TRUE(ReadRoughnessTable(dir / "t.ini", table));
  EXPECT_TRUE(table.empty());
}

// A damaged table is refused whole: the coded error names the file and the
// line, and the table is left as it was.
TEST(RoughnessTable, DamagedTablesAreRefused) {
  const std::string head = "&FlatRoughness\nRoughnessNum = 1,\n";
  struct Case {
    const char* name;
    std::string text;
    // Counted from 1. A cut file is reported at its last line, here 3, and a missing count at the
    // line of the group header, here 1.
    int64_t line;
  };
  const Case cases[] = {
      {"empty", "\n", 1},
      {"cut (no '/')", head + "Roughness(1)%Z0 = 0.1,\n", 3},
      {"no count", "&FlatRoughness\nRoughness(1)%Z0 = 0.1,\n/\n", 1},
      {"count not a number", "&FlatRoughness\nRoughnessNum = two,\n/\n", 2},
      {"not a number", head + "Roughness(1)%Alpha = abc,\n/\n", 3},
      {"NaN", head + "Roughness(1)%Z0 = nan,\n/\n", 3},
      {"a length of 0", head + "Roughness(1)%Z0 = 0.0,\n/\n", 3},
      {"an entry beyond the count", head + "Roughness(1)%Z0 = 0.1,\nRoughness(2)%Z0 = 0.2,\n/\n",
       4},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    tt::write_file(dir / "t.ini", t.text);
    // Two entries, while the count in these files is 1 where it is valid: size 2 afterwards means
    // the table was neither emptied nor resized before the refusal.
    std::vector<RoughnessClass> table(2);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRoughnessTable(dir / "t.ini", table, &error));
    EXPECT_TRUE(tt::refused(error, "t.ini", tg::kErrorRead, t.line));
    EXPECT_EQ(table.size(), 2u);
  }
}

TEST(RoughnessTable, MissingFileFailsWithCode1AndEmptyTable) {
  tt::TempDir dir;
  std::vector<RoughnessClass> table(2);
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadRoughnessTable(dir / "none.ini", table, &error));
  // Here the table is emptied, whereas a file that opens but is refused leaves it alone; a caller
  // can tell the two apart by the error code.
  EXPECT_TRUE(table.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
  EXPECT_NE(std::string(error->what()).find("none.ini"), std::string::npos);
}

TEST(RoughnessTable, RoughnessNumOutsideTheLimitIsRefused) {
  tt::TempDir dir;
  // One above the limit, one below zero and one far beyond it.
  for (const char* count : {"1001", "-1", "99999999"}) {
    tt::write_file(dir / "t.ini",
                   std::string("&FlatRoughness\nRoughnessNum = ") + count + ",\n/\n");
    std::vector<RoughnessClass> table = {{"kept", 0.2, 0.05}};
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRoughnessTable(dir / "t.ini", table, &error)) << count;
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Class, "kept");
    EXPECT_TRUE(tt::refused(error, "t.ini", tg::kErrorRead, 2));
    EXPECT_NE(std::string(error->what()).find("RoughnessNum"), std::string::npos);
  }
  // The limit itself is accepted. The file has no entry keys, so the 1000 classes come from the
  // count alone.
  tt::write_file(dir / "t.ini", "&FlatRoughness\nRoughnessNum = 1000,\n/\n");
  std::vector<RoughnessClass> table;
  EXPECT_TRUE(ReadRoughnessTable(dir / "t.ini", table));
  EXPECT_EQ(table.size(), 1000u);
}

TEST(RoughnessTable, ShippedTableHoldsTheNewCaseDefaultInRowTwo) {
  std::vector<RoughnessClass> table;
  ASSERT_TRUE(
      ReadRoughnessTable(tt::source_path("gui/foundation/data/FlatRoughnessTable.ini"), table));
  ASSERT_GE(table.size(), 2u);
  // Row two is position 1, which must agree with a new case's default Z0 of 0.01 and class index
  // 1. Editing the shipped table can break that pairing.
  EXPECT_EQ(table[1].Z0, 0.01);
  EXPECT_FALSE(table[1].Class.empty());
  for (const RoughnessClass& c : table) EXPECT_GT(c.Z0, 0.0);
  // The lookup is exact and takes the first match, so this also fails if row one is given the
  // length 0.01.
  EXPECT_EQ(FindRoughnessClass(table, 0.01), std::optional<std::size_t>(1));
}

TEST(RoughnessFile, WritesThirtySixDirections) {
  tt::TempDir dir;
  ASSERT_TRUE(WriteUniformRoughnessFile(dir / "r.txt", 0.2));
  std::string expected;
  for (int k = 1; k <= 36; ++k) expected += std::to_string(k) + "\t0.2\n";
  EXPECT_EQ(tt::read_file(dir / "r.txt"), expected);

  ASSERT_TRUE(WriteUniformRoughnessFile(dir / "one.txt", 1.0));
  // Six characters are the whole first line: the direction, a tab, "1.0" and the line end. A whole
  // number keeps its decimal point.
  EXPECT_EQ(tt::read_file(dir / "one.txt").substr(0, 6), "1\t1.0\n");
}

TEST(RoughnessFile, SampleSiteFileByteForByte) {
  tt::TempDir dir;
  // The sample was made with z0 = 0.05; another length here would not match it.
  ASSERT_TRUE(WriteUniformRoughnessFile(dir / "SiteA_roughness.txt", 0.05));
  EXPECT_EQ(
      tt::read_file(dir / "SiteA_roughness.txt"),
      tt::read_file(tt::source_path("samples/project/Project/EtV/Sample/SiteA_roughness.txt")));
}

// The slot is read without a test, so this needs the writer to refuse 1e-9. The caller's loop has
// checked that for the same value before it calls. The caller's folder is passed in because the
// message contains the path.
tg::Error error1e9(const tt::TempDir& dir) {
  std::optional<tg::Error> error;
  WriteUniformRoughnessFile(dir / "r.txt", 1e-9, &error);
  return *error;
}

// Gale5 takes the logarithm of the roughness length: a value that is not a
// positive number at seven decimals must never reach a file.
TEST(RoughnessFile, LengthThatRoundsToZeroIsRefused) {
  tt::TempDir dir;
  // NaN needs its own case because every ordered comparison with it is false, so a bare z0 <= 0
  // test would let it through.
  const double bad[] = {1e-9, 0.0, -0.05, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double z0 : bad) {
    std::optional<tg::Error> error;
    EXPECT_FALSE(WriteUniformRoughnessFile(dir / "r.txt", z0, &error)) << z0;
    // The passes share one path, so a file left by any of them would show here. The accepted 1e-7
    // is written only after the loop for the same reason.
    EXPECT_FALSE(tt::exists(dir / "r.txt"));
    ASSERT_TRUE(error);
    // A writer's refusal, naming the value as given (1e-09, not the 0.0 it
    // would be written as).
    EXPECT_EQ(error->code(), tg::kErrorInternal);
    EXPECT_NE(std::string(error->what()).find(fmt::format("z0 = {}", z0)), std::string::npos)
        << error->what();
  }
  EXPECT_EQ(std::string(error1e9(dir).what()),
            "error!! [" + dir / "r.txt" +
                ": roughness length z0 = 1e-09 is 0.0 at the seven "
                "decimals written]");
  // The smallest length seven decimals can carry is kept.
  EXPECT_TRUE(WriteUniformRoughnessFile(dir / "r.txt", 1e-7));
}

TEST(RoughnessFile, MissingFolderFailsAndLeavesNothing) {
  tt::TempDir dir;
  std::optional<tg::Error> error;
  EXPECT_FALSE(WriteUniformRoughnessFile(dir / "none/r.txt", 0.05, &error));
  // The writer must not create the folder on its way to failing.
  EXPECT_FALSE(tt::exists(dir / "none"));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("none/r.txt"), std::string::npos);
}

}  // namespace
}  // namespace tg::gui
