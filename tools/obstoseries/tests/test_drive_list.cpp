// The drive list built from fake volumes.
#include <gtest/gtest.h>

#include "tools/obstoseries/core/drive_list.h"

namespace {

using namespace tg::obs;

// Joins each entry's shown text and root into one string, so a single vector comparison checks
// both, along with order and count.
std::vector<std::string> Texts(const DriveList& list) {
  std::vector<std::string> texts;
  for (const auto& e : list.m_entries) texts.push_back(e.m_text + " -> " + e.m_root);
  return texts;
}

TEST(DriveList, EntriesStartEntryAndBrowse) {
  // An empty label makes the root path appear in the parentheses, as for "/" and "/run/"; the
  // /proc/ volume gets no entry.
  const std::vector<VolumeInfo> volumes = {
      {"/", "ext4", "", true},
      {"/proc/", "proc", "", true},
      {"/media/cd0/", "iso9660", "AMEDAS2005", true},
      {"/media/cd1/", "udf", "SECOND", true},
      {"/mnt/share/", "nfs4", "", false},
      {"/run/", "tmpfs", "", true},
  };
  const DriveList list = MakeDriveList(volumes);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{
                             "/ [ FIXED (/) ] -> /",
                             "/media/cd0/ [ CD-ROM (AMEDAS2005) ] -> /media/cd0/",
                             "/media/cd1/ [ CD-ROM (SECOND) ] -> /media/cd1/",
                             "/mnt/share/ [ REMOTE (/mnt/share/) ] -> /mnt/share/",
                             "/run/ [ RAM-DISK (/run/) ] -> /run/",
                             "Browse... -> /media/cd0/",
                         }));
  // The index counts list entries, not volumes: with /proc/ dropped, /media/cd0/ moves from 2 to
  // 1. "Browse..." carries this entry's root.
  EXPECT_EQ(list.m_startEntry, 1);  // the first CD-ROM

  const DriveList noCd = MakeDriveList({{"/", "ext4", "root", true}});
  // Without a CD-ROM there is no start entry, and "Browse..." falls back to "/", even when no
  // volumes exist.
  EXPECT_EQ(noCd.m_startEntry, -1);
  EXPECT_EQ(Texts(noCd), (std::vector<std::string>{"/ [ FIXED (root) ] -> /", "Browse... -> /"}));
  EXPECT_EQ(Texts(MakeDriveList({})), std::vector<std::string>{"Browse... -> /"});
}

}  // namespace
