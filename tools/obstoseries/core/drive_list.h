// The drive list of the observation tool's main dialog: one entry per mounted
// volume ("<root> [ <type> (<label>) ]"), the first CD-ROM as the start entry,
// and the last entry "Browse..." for a folder given directly.
#pragma once

#include <string>
#include <vector>

namespace tg::obs {

// A mounted volume as the platform reports it.
struct VolumeInfo {
  std::string m_root;            // mount point, ending in '/'
  std::string m_fileSystemType;  // "ext4", "iso9660", "nfs", ...
  std::string m_name;            // volume label; may be empty
  bool m_ready = true;           // false when its information cannot be read
};

inline constexpr const char* kBrowseEntryText = "Browse...";

// "CD-ROM" for iso9660 and udf, "REMOTE" for network file systems,
// "RAM-DISK" for tmpfs and ramfs, else "FIXED".
std::string DriveTypeText(const std::string& fileSystemType);
// True for the kernel's pseudo file systems, which hold no data.
bool IsPseudoFileSystem(const std::string& fileSystemType);

struct DriveEntry {
  std::string m_text;
  std::string m_root;
};

struct DriveList {
  std::vector<DriveEntry> m_entries;  // the volumes, then "Browse..."
  int m_startEntry = -1;              // the first CD-ROM entry; -1 when none
};

// Entries for the volumes in the given order (pseudo file systems left out),
// then "Browse..." carrying the start entry's root, or "/" without one.
DriveList MakeDriveList(const std::vector<VolumeInfo>& volumes);

}  // namespace tg::obs
