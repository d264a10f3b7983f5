/*
 * Turns the volumes the platform reports into the entries of a drive list. MakeDriveList drops the
 * pseudo file systems, gives each remaining volume a type word derived from its file system name
 * and composes the entry text from it. The start entry and the closing browse entry are settled
 * last, because both depend on the finished volume entries.
 */
#include "tools/obstoseries/core/drive_list.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tg::obs {

namespace {

bool OneOf(const std::string& value, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

}  // namespace

std::string DriveTypeText(const std::string& type) {
  if (OneOf(type, {"iso9660", "udf"})) return "CD-ROM";
  if (OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "fuse.sshfs",
                   "sshfs", "davfs", "fuse.davfs2", "glusterfs", "ceph", "lustre"})) {
    return "REMOTE";
  }
  if (OneOf(type, {"tmpfs", "ramfs"})) return "RAM-DISK";
  // A name in none of the lists above ends here, so a network file system that is to show as
  // REMOTE has to be listed.
  return "FIXED";
}

bool IsPseudoFileSystem(const std::string& type) {
  return OneOf(
      type, {"proc",   "sysfs",       "devtmpfs", "devpts",   "cgroup",     "cgroup2", "securityfs",
             "pstore", "debugfs",     "tracefs",  "configfs", "fusectl",    "mqueue",  "hugetlbfs",
             "bpf",    "binfmt_misc", "autofs",   "efivarfs", "rpc_pipefs", "nsfs",    "squashfs"});
}

DriveList MakeDriveList(const std::vector<VolumeInfo>& volumes) {
  DriveList list;
  std::string firstCdText;
  for (const VolumeInfo& v : volumes) {
    if (IsPseudoFileSystem(v.m_fileSystemType)) continue;
    const std::string type = DriveTypeText(v.m_fileSystemType);
    // A volume that is not ready or has no label shows its root a second time, as in "/mnt/a/ [
    // FIXED (/mnt/a/) ]".
    const std::string volume = v.m_ready && !v.m_name.empty() ? v.m_name : v.m_root;
    std::string text = v.m_root;
    if (!type.empty()) text += " [ " + type;
    if (!volume.empty()) text += " (" + volume + ")";
    text += " ]";
    if (type == "CD-ROM" && firstCdText.empty()) firstCdText = text;
    list.m_entries.push_back({text, v.m_root});
  }
  if (!firstCdText.empty()) {
    for (std::size_t i = 0; i < list.m_entries.size(); ++i) {
      if (list.m_entries[i].m_text.rfind(firstCdText, 0) == 0) {
        list.m_startEntry = static_cast<int>(i);
        break;
      }
    }
  }
  // The index is used only when it is not -1, which the cast would turn into a huge position.
  const std::string browseRoot =
      list.m_startEntry >= 0 ? list.m_entries[static_cast<std::size_t>(list.m_startEntry)].m_root
                             : std::string("/");
  list.m_entries.push_back({kBrowseEntryText, browseRoot});
  return list;
}

}  // namespace tg::obs
