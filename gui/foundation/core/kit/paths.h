// The desktop programs' side of the one path library (common/paths.h): the
// user's documents folder, which the Qt layer sets at start-up, and the
// library's path texts (splitting, relative and full paths, the check of
// names the user types) under the names the desktop code calls them by.
#pragma once

#include <string>

#include "common/paths.h"

namespace tg::gui {

// The user's documents folder, without trailing '/'. The Qt layer sets it once
// at start-up (from the platform's documents location); empty until then.
void SetMyDocumentsFolder(std::string folder);
std::string GetMyDocumentsFolder();
// The folder the new-project dialog starts in: the documents folder.
std::string GetDefaultProjectFolder();

// The path routines of common/paths.h under the names the desktop code uses.
using tg::FolderAndFileName;
using tg::GetShortFullPath;
using tg::IsAbsolutePath;
using tg::IsValidPathText;
using tg::MakeAbsolutePath;
using tg::MakeRelativePath;
using tg::PathParts;
using tg::ResolveRelativePath;
using tg::SplitFolderAndFileName;
using tg::SplitPathParts;

}  // namespace tg::gui
