#include <dirent.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "common/run_threads.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/file_writer.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Every entry of a folder, hidden ones included.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(WriteWholeFile, WritesTheBytesWithTheLineEndsAsked) {
  tt::TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "a.tvi", "&G\nK = '表',\n/\n"));
  EXPECT_EQ(tt::read_file(dir / "a.tvi"), "&G\nK = '表',\n/\n");
  ASSERT_TRUE(WriteWholeFile(dir / "export.csv", "a,b\n1,2\r\n3", LineEnd::crlf));
  EXPECT_EQ(tt::read_file(dir / "export.csv"), "a,b\r\n1,2\r\n3");
  ASSERT_TRUE(WriteWholeFile(dir / "empty.txt", ""));
  EXPECT_EQ(tt::read_file(dir / "empty.txt"), "");
  EXPECT_EQ(Entries(dir.path()).size(), 3u);  // no temporary file left
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir / "a.tvi"), 0666 & ~mask);
}

TEST(WriteWholeFile, ReplacesTheTargetKeepingItsPermissionsAndLinks) {
  tt::TempDir dir;
  tt::write_file(dir / "real.ini", "old");
  ASSERT_EQ(::chmod((dir / "real.ini").c_str(), 0640), 0);
  ASSERT_EQ(::symlink((dir / "real.ini").c_str(), (dir / "link.ini").c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(dir / "link.ini", "new\n"));
  EXPECT_EQ(tt::read_file(dir / "real.ini"), "new\n");
  EXPECT_EQ(ModeOf(dir / "real.ini"), 0640u);
  struct stat st;
  ASSERT_EQ(::lstat((dir / "link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(WriteWholeFile, FailuresReportFalseAndLeaveTheOldFileWhole) {
  tt::TempDir dir;
  EXPECT_FALSE(WriteWholeFile(dir / "missing/x.txt", "x"));
  EXPECT_FALSE(WriteWholeFile("", "x"));
  EXPECT_FALSE(WriteWholeFile(dir / "folder/", "x"));
  tt::write_file(dir / "folder/inside.txt", "keep");
  EXPECT_FALSE(WriteWholeFile(dir / "folder", "x"));  // a folder is no file
  EXPECT_EQ(tt::read_file(dir / "folder/inside.txt"), "keep");

  // A write that fails half way (the file size limit stands in for a full
  // disk): the old content stays and the temporary file is gone.
  tt::write_file(dir / "case.tvi", "old content");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteWholeFile(dir / "case.tvi", std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(tt::read_file(dir / "case.tvi"), "old content");
  EXPECT_EQ(Entries(dir.path()).size(), 2u);  // folder/ and case.tvi
}

// A group: nothing changes before Commit() (a job that stops before it
// leaves every earlier file, and no temporary file), then every file is in
// place, written from several threads, the old ones replaced whole.
TEST(FileWriteGroup, ChangesNothingUntilCommitThenPutsEveryFileInPlace) {
  tt::TempDir dir;
  tt::write_file(dir / "old.txt", "old");
  ASSERT_EQ(::chmod((dir / "old.txt").c_str(), 0640), 0);
  {
    FileWriteGroup abandoned;
    EXPECT_TRUE(abandoned.Write(dir / "old.txt", "lost"));
    EXPECT_TRUE(abandoned.Write(dir / "new.txt", "lost"));
    EXPECT_EQ(Entries(dir.path()).size(), 3u);  // old.txt and two temporary files
  }
  EXPECT_EQ(tt::read_file(dir / "old.txt"), "old");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"old.txt"});

  FileWriteGroup files;
  constexpr std::size_t kFiles = 40;
  tg::for_each_index<char>(kFiles, 4, [&](std::size_t i, char&) {
    EXPECT_TRUE(files.Write(static_cast<int64_t>(i), dir / ("f" + std::to_string(i)),
                            std::string(1000 + i, char('a' + i % 26))));
  });
  ASSERT_TRUE(files.Write(kFiles, dir / "old.txt", "new\n"));
  EXPECT_EQ(tt::read_file(dir / "old.txt"), "old");
  EXPECT_TRUE(files.Commit());
  EXPECT_EQ(tt::read_file(dir / "old.txt"), "new\n");
  EXPECT_EQ(ModeOf(dir / "old.txt"), 0640u);
  for (std::size_t i = 0; i < kFiles; ++i)
    EXPECT_EQ(tt::read_file(dir / ("f" + std::to_string(i))),
              std::string(1000 + i, char('a' + i % 26)));
  EXPECT_EQ(Entries(dir.path()).size(), kFiles + 1);  // no temporary file left
  EXPECT_TRUE(files.Commit());                        // an empty group commits nothing
}

// Two writes to one target: the later order stands, whichever came first;
// without orders, the later call. A file that cannot be written fails the
// commit and leaves its target alone; the others are put in place.
TEST(FileWriteGroup, TheLaterOrderStandsAndAFailureStopsNoOtherFile) {
  tt::TempDir dir;
  FileWriteGroup ordered;
  ASSERT_TRUE(ordered.Write(5, dir / "a.txt", "five"));
  ASSERT_TRUE(ordered.Write(1, dir / "a.txt", "one"));
  ASSERT_TRUE(ordered.Commit());
  EXPECT_EQ(tt::read_file(dir / "a.txt"), "five");

  FileWriteGroup calls;
  ASSERT_TRUE(calls.Write(dir / "a.txt", "first"));
  ASSERT_TRUE(calls.Write(dir / "a.txt", "second"));
  ASSERT_TRUE(calls.Commit());
  EXPECT_EQ(tt::read_file(dir / "a.txt"), "second");

  tt::write_file(dir / "folder/inside.txt", "keep");
  FileWriteGroup files;
  EXPECT_FALSE(files.Write(dir / "missing/x.txt", "x"));
  EXPECT_FALSE(files.Write(dir / "folder", "x"));  // a folder is no file
  EXPECT_TRUE(files.Write(dir / "b.txt", "b"));
  EXPECT_FALSE(files.Commit());
  EXPECT_EQ(tt::read_file(dir / "b.txt"), "b");
  EXPECT_EQ(tt::read_file(dir / "folder/inside.txt"), "keep");
  EXPECT_EQ(Entries(dir.path()).size(), 3u);  // a.txt, b.txt, folder/
}

// A group that waits for every file: new and replaced files alike are put in
// place, in order (the later write to one target stands); a file that cannot
// be renamed (its target became a folder after the write) keeps its target,
// leaves no temporary file, is named in `failed`, and stops no other file.
TEST(FileWriteGroup, WaitingForEveryFileReportsTheFilesNotPutInPlace) {
  tt::TempDir dir;
  tt::write_file(dir / "old.txt", "old");
  FileWriteGroup files(FileWriteGroup::Wait::everyFile);
  ASSERT_TRUE(files.Write(dir / "new.txt", "new"));
  ASSERT_TRUE(files.Write(dir / "blocked", "x"));
  ASSERT_TRUE(files.Write(dir / "old.txt", "first"));
  ASSERT_TRUE(files.Write(dir / "old.txt", "second"));
  ASSERT_EQ(::mkdir((dir / "blocked").c_str(), 0755), 0);
  EXPECT_EQ(tt::read_file(dir / "old.txt"), "old");
  std::vector<std::string> failed;
  EXPECT_FALSE(files.Commit(&failed));
  EXPECT_EQ(failed, std::vector<std::string>{dir / "blocked"});
  EXPECT_EQ(tt::read_file(dir / "new.txt"), "new");
  EXPECT_EQ(tt::read_file(dir / "old.txt"), "second");
  EXPECT_EQ(Entries(dir.path()).size(), 3u);  // new.txt, old.txt, blocked/

  failed.clear();
  ASSERT_TRUE(files.Write(dir / "new.txt", "again"));
  EXPECT_TRUE(files.Commit(&failed));
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(tt::read_file(dir / "new.txt"), "again");
}

TEST(DetectLineEnd, FirstLineDecides) {
  EXPECT_EQ(DetectLineEnd("a\r\nb\n"), LineEnd::crlf);
  EXPECT_EQ(DetectLineEnd("a\nb\r\n"), LineEnd::lf);
  EXPECT_EQ(DetectLineEnd("no line end"), LineEnd::lf);
  EXPECT_EQ(DetectLineEnd("\n"), LineEnd::lf);
}

}  // namespace
}  // namespace tg::gui
