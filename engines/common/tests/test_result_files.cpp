/*
 * Checks that results reach their final names only when a run commits. Outputs are written to a
 * ".partial" file beside the target; commit moves them into place, and leaving the scope without
 * it drops them and keeps the earlier results. Inputs and outputs are registered first, since each
 * new output is compared with the names already known. The last tests cover refused names and a
 * missing folder, told apart by exit codes 2 and 1.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "common/result_files.h"
#include "common/testkit/testkit.h"

using namespace tg;
namespace tt = tg::testing;

namespace {

// Writes the two results of a run over earlier files and fails, or succeeds,
// after writing.
void run(const tt::TempDir& dir, bool succeed) {
  ResultFiles results(dir / "ctl.tvi");
  results.add_input(dir / "in.dat", "the input");
  // The reference must stay valid when the second output is added, as a is written to only after
  // that.
  ResultFiles::File& a = results.add_output(dir / "a.csv", "a = 'a.csv'");
  ResultFiles::File& b = results.add_output(dir / "b.csv", "b = 'b.csv'");
  a.write("new a\n");
  std::fputs("new b\n", b.stream());
  EXPECT_EQ(a.working_path(), dir / "a.csv.partial");
  // The throw unwinds results before commit, and its destruction has to clear away both partial
  // files.
  if (!succeed) throw std::runtime_error("failed run");
  results.commit();
  EXPECT_EQ(a.working_path(), dir / "a.csv");
}

}  // namespace

TEST(ResultFiles, FailedRunLeavesEarlierResultsAndNoTemporaryFiles) {
  tt::TempDir dir;
  tt::write_file(dir / "a.csv", "old a\n");
  tt::write_file(dir / "b.csv", "old b\n");
  EXPECT_THROW(run(dir, false), std::runtime_error);
  EXPECT_EQ(tt::read_file(dir / "a.csv"), "old a\n");
  EXPECT_EQ(tt::read_file(dir / "b.csv"), "old b\n");
  EXPECT_FALSE(tt::exists(dir / "a.csv.partial"));
  EXPECT_FALSE(tt::exists(dir / "b.csv.partial"));

  run(dir, true);
  EXPECT_EQ(tt::read_file(dir / "a.csv"), "new a\n");
  EXPECT_EQ(tt::read_file(dir / "b.csv"), "new b\n");
  EXPECT_FALSE(tt::exists(dir / "a.csv.partial"));
}

TEST(ResultFiles, TemporaryFileOfAKilledRunIsRemoved) {
  tt::TempDir dir;
  tt::write_file(dir / "a.csv.partial", "cut");
  // No run is active here, so the leftover must be gone by the time add_output returns, before
  // anything is written.
  ResultFiles results(dir / "ctl.tvi");
  results.add_output(dir / "a.csv", "a");
  EXPECT_FALSE(tt::exists(dir / "a.csv.partial"));
  results.commit();  // nothing written: no target made
  EXPECT_FALSE(tt::exists(dir / "a.csv"));
}

TEST(ResultFiles, OutputNamedLikeAnInputAnotherOutputOrAFolderIsRefused) {
  tt::TempDir dir;
  tt::write_file(dir / "Ymax.dat", "data\n");
  // The folder serves two rows: "sub/../Ymax.dat" passes through it, and "sub" names it directly.
  std::filesystem::create_directory(dir / "sub");
  struct Case {
    std::string output;
    std::string message;
  };
  const Case cases[] = {
      {"Ymax.dat", "/Ymax.dat is the observations"},
      {"YMAX.DAT", "/YMAX.DAT is the observations"},  // names without regard to case
      {"sub/../Ymax.dat", "/sub/../Ymax.dat is the observations"},
      {"a.csv", "/a.csv is the result of first = 'a.csv' as well"},
      {"sub", "/sub is a folder"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    // The output a.csv is registered in every round, but only the fourth row collides with it.
    const tt::CaughtError e = tt::catch_error([&] {
      ResultFiles results(dir / "ctl.tvi");
      results.add_input(dir / "Ymax.dat", "the observations");
      results.add_output(dir / "a.csv", "first = 'a.csv'");
      results.add_output(dir / c.output, "out = 'x'");
    });
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(e.thrown) << c.output;
    EXPECT_EQ(e.exit_code, 2) << c.output;
    // Searching backwards from position 0 can match only at the start, so the console text must
    // open with the refused output's own label.
    EXPECT_EQ(console.rfind("out = 'x': " + dir.path(), 0), 0u) << console;
    EXPECT_NE(console.find(c.message), std::string::npos) << console;
    EXPECT_NE(e.text.find("file read error!! [" + (dir / "ctl.tvi") + "]"), std::string::npos)
        << e.text;
  }
  EXPECT_EQ(tt::read_file(dir / "Ymax.dat"), "data\n");
}

TEST(ResultFiles, ResultInAMissingFolderStopsWithCode1NamingIt) {
  tt::TempDir dir;
  const tt::CaughtError e = tt::catch_error([&] {
    ResultFiles results(dir / "ctl.tvi");
    // Both calls stand inside the caught block, so the test holds whichever of them raises the
    // error.
    results.add_output(dir / "no/a.csv", "a").write("x");
  });
  EXPECT_EQ(e.exit_code, 1);
  EXPECT_NE(e.text.find(dir / "no/a.csv"), std::string::npos) << e.text;
}
