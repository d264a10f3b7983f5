#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/folders.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;
using Strings = std::vector<std::string>;

bool IsDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A source folder with files of several extensions, a hidden file, a
// sub-folder, and links to a file and to a folder outside it.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"src/a.txt", "src/B.DAT", "src/c.dat", "src/d.data", "src/.hidden.dat",
                          "src/noext", "src/表.txt", "src/sub/inner.txt", "outside/secret.txt"})
      tt::write_file(m_dir / f, f);
    ASSERT_EQ(
        ::symlink((m_dir / "outside/secret.txt").c_str(), (m_dir / "src/link_to_file").c_str()), 0);
    ASSERT_EQ(::symlink((m_dir / "outside").c_str(), (m_dir / "src/link_to_dir").c_str()), 0);
  }
  Strings Find(const std::string& pattern) {
    Strings names;
    FindFilesByPattern(m_dir / pattern, names);
    return names;
  }
  tt::TempDir m_dir;
};

TEST_F(FoldersTest, FindFilesByPatternTable) {
  struct Case {
    std::string pattern;
    Strings expected;
  };
  const std::vector<Case> cases = {
      {"src/*.dat", {"B.DAT", "c.dat"}},  // case ignored; .data, hidden files and folders not
      {"src/*.*", {"B.DAT", "a.txt", "c.dat", "d.data", "link_to_file", "noext", "表.txt"}},
      {"src/C.DAT", {"c.dat"}},
      {"src/?.txt", {"a.txt", "表.txt"}},    // '?' is one character, not one byte
      {"src/*", {"link_to_file", "noext"}},  // no wildcard in the extension: none wanted
      {"src/*.tx?", {"a.txt", "表.txt"}},
      {"missing/*.*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern), c.expected) << c.pattern;
  Strings list = {"kept"};
  FindFilesRecursive(m_dir / "src/*.txt", list);
  EXPECT_EQ(list, (Strings{"kept", "a.txt", "表.txt"}));
  Strings paths;
  FindFilesInFolder(m_dir / "src/*.TXT", paths);
  EXPECT_EQ(paths, (Strings{m_dir / "src/a.txt", m_dir / "src/表.txt"}));
}

TEST_F(FoldersTest, CopyFolderTreeKeepsExistingSubFoldersAndStaysInsideTheSource) {
  tt::write_file(m_dir / "dst/a.txt", "old");
  tt::write_file(m_dir / "dst/sub/mine.txt", "mine");
  ASSERT_TRUE(CopyFolderTree(m_dir / "src/", m_dir / "dst"));
  EXPECT_EQ(tt::read_file(m_dir / "dst/a.txt"), "src/a.txt");  // replaced
  EXPECT_EQ(tt::read_file(m_dir / "dst/.hidden.dat"), "src/.hidden.dat");
  EXPECT_EQ(tt::read_file(m_dir / "dst/表.txt"), "src/表.txt");
  EXPECT_TRUE(tt::exists(m_dir / "dst/sub/mine.txt"));  // an existing folder is not entered
  EXPECT_FALSE(tt::exists(m_dir / "dst/sub/inner.txt"));
  EXPECT_EQ(tt::read_file(m_dir / "dst/link_to_file"), "outside/secret.txt");  // copied as the file
  EXPECT_FALSE(tt::exists(m_dir / "dst/link_to_dir"));  // a linked folder is not entered

  tt::write_file(m_dir / "fresh/x", "");
  ASSERT_TRUE(CopyFolderTree(m_dir / "src", m_dir / "fresh/"));
  EXPECT_EQ(tt::read_file(m_dir / "fresh/sub/inner.txt"), "src/sub/inner.txt");

  EXPECT_FALSE(CopyFolderTree(m_dir / "nothing", m_dir / "dst"));
  EXPECT_FALSE(CopyFolderTree(m_dir / "src", m_dir / "nothing"));
}

TEST_F(FoldersTest, CopyingATreeIntoItselfIsRefused) {
  EXPECT_FALSE(CopyFolderTree(m_dir / "src", m_dir / "src/sub"));
  EXPECT_FALSE(CopyFolderTree(m_dir / "src", m_dir / "src/"));
  EXPECT_FALSE(CopyFolderTree(m_dir / "outside", m_dir / "src/link_to_dir"));
  EXPECT_FALSE(tt::exists(m_dir / "src/sub/sub"));
}

TEST_F(FoldersTest, DeleteFilesByPatternRemovesReadOnlyFilesAndLinksOnly) {
  ASSERT_EQ(::chmod((m_dir / "src/B.DAT").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((m_dir / "src").c_str(), 0555), 0);
  DeleteFilesByPattern(m_dir / "src/*.dat");
  EXPECT_EQ(Find("src/*.*"), (Strings{"a.txt", "d.data", "link_to_file", "noext", "表.txt"}));
  EXPECT_TRUE(tt::exists(m_dir / "src/.hidden.dat"));
  DeleteFilesByPattern(m_dir / "src/link_*");
  EXPECT_FALSE(tt::exists(m_dir / "src/link_to_file"));
  EXPECT_EQ(tt::read_file(m_dir / "outside/secret.txt"), "outside/secret.txt");
  EXPECT_TRUE(IsDir(m_dir / "src/link_to_dir/"));  // a link to a folder is a folder
}

TEST_F(FoldersTest, DeletesRefuseRelativeAndRootPaths) {
  const std::string saved = tg::current_folder();
  ASSERT_EQ(::chdir(m_dir.path().c_str()), 0);
  DeleteFilesByPattern("src/*.txt");
  DeleteFilesByPattern("./src/*.dat");
  EXPECT_FALSE(DeleteFolderTree("src"));
  EXPECT_FALSE(DeleteFolderTree(""));
  ASSERT_EQ(::chdir(saved.c_str()), 0);
  EXPECT_EQ(Find("src/*.*").size(), 7u);
  // The root, named directly or through "..": a probe file there survives.
  // (Only the pattern delete is tried on the root: a tree delete that went
  // wrong there could not be undone.)
  const std::string probe = "/talven_gui_core_probe_" + std::to_string(::getpid()) + ".zzz";
  tt::write_file(probe, "probe");
  DeleteFilesByPattern("/*.zzz");
  DeleteFilesByPattern(m_dir / "src/../../../../../../../../../../*.zzz");
  DeleteFilesByPattern("\\*.zzz");
  EXPECT_TRUE(tt::exists(probe));
  ::unlink(probe.c_str());
}

TEST_F(FoldersTest, DeleteFolderTreeRemovesReadOnlyEntriesAndNeverFollowsLinks) {
  tt::write_file(m_dir / "src/locked/deep/f.txt", "f");
  ASSERT_EQ(::chmod((m_dir / "src/locked/deep/f.txt").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((m_dir / "src/locked/deep").c_str(), 0555), 0);
  ASSERT_EQ(::chmod((m_dir / "src/locked").c_str(), 0500), 0);
  // A link to the folder is not the folder: refused, and nothing behind it goes.
  EXPECT_FALSE(DeleteFolderTree(m_dir / "src/link_to_dir"));
  EXPECT_TRUE(DeleteFolderTree(m_dir / "src/"));
  EXPECT_FALSE(tt::exists(m_dir / "src"));
  EXPECT_EQ(tt::read_file(m_dir / "outside/secret.txt"), "outside/secret.txt");
  EXPECT_FALSE(DeleteFolderTree(m_dir / "src"));  // gone: nothing to list
}

TEST_F(FoldersTest, CreateFolderPathStopsBeforeTheLastName) {
  EXPECT_TRUE(CreateFolderPath(m_dir / "A/B/C"));
  EXPECT_TRUE(IsDir(m_dir / "A/B"));
  EXPECT_FALSE(tt::exists(m_dir / "A/B/C"));
  EXPECT_TRUE(CreateFolderPath(m_dir / "A/B/C/"));
  EXPECT_TRUE(IsDir(m_dir / "A/B/C"));
  // An existing level spelled in another case is used as it is.
  EXPECT_TRUE(CreateFolderPath(m_dir / "a/b/D/"));
  EXPECT_TRUE(IsDir(m_dir / "A/B/D"));
  EXPECT_FALSE(tt::exists(m_dir / "a"));
  EXPECT_FALSE(CreateFolderPath(m_dir / "src/a.txt/x/"));  // a file in the way
  EXPECT_FALSE(CreateFolderPath("C:\\Proj\\"));
}

}  // namespace
}  // namespace tg::gui
