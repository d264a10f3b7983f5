// Small pieces that every control file and result table of the composition
// tools shares: quoting a text value, reading a value back without its quotes,
// numbers read the lenient way the tools read them, and the folder that the
// paths of a file are stored relative to.
#pragma once

#include <string>
#include <string_view>

#include "gui/foundation/core/kit/namelist.h"

namespace tg::blenddesk {

// "'value'" with every single quote inside doubled, as the engines' namelist
// reader takes it back.
std::string Quoted(std::string_view value);

// The value of `key` in `group` with surrounding blanks and quotes removed;
// empty when the key is absent.
std::string ReadText(tg::gui::NamelistFile& file, std::string_view group, std::string_view key);
// The same through the checked reader: empty after an earlier error.
std::string ReadText(tg::gui::CheckedNamelist& file, std::string_view group, std::string_view key);

// The leading integer or real of a field; 0 when the field does not begin
// with a number (the tools' text-to-number conversion).
int LeadingInt(std::string_view text);
double LeadingReal(std::string_view text);

// The folder of a file's path (ending in '/'), the base of the paths stored in
// that file.
std::string FolderOf(std::string_view filePath);

// A non-empty stored path made absolute against `base`; an empty one stays
// empty.
std::string AbsoluteOrEmpty(std::string_view stored, std::string_view base);

// The largest count of sites or files a control file may name; a file that
// names more is refused before anything is sized from it.
inline constexpr int kMaxListedEntries = 10000;

}  // namespace tg::blenddesk
