// The error stops for a control value the run cannot use: code 2 naming the
// control file and the key, so that the user knows which entry to mend.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/control_group.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg {

// "file read error!! [<control file>, key <KEY>]", or with `why` after the
// key when the value is fine alone and wrong only with the data.
[[noreturn]] inline void control_value_stop(const std::string& control_file, std::string_view key,
                                            std::string_view why = {}) {
  error_stop(kErrorRead, 0,
             why.empty() ? fmt::format("{}, key {}", control_file, key)
                         : fmt::format("{}, key {}: {}", control_file, key, why));
}

// A control text that becomes part of a result's file or folder name (a name
// prefix, a site label, a sub-folder): trimmed, it must stay one name inside
// the result's folder, so no folder separator and not "." or "..". A blank
// text passes unless `required` (the name is then made without it). Refused:
// control_value_stop naming the key, the text and why. The one check of every
// engine for such texts.
inline void require_name_part(const std::string& control_file, std::string_view key,
                              std::string_view value, bool required = false) {
  const std::string name = trim(value);
  if (name.empty() && !required) return;
  const std::string_view fault = name_part_fault(name);
  if (!fault.empty())
    control_value_stop(control_file, key, fmt::format("'{}' {}", name, fault));
}

// Error stop 2 for a group that did not read: the reader's status as ecode
// and the file, the line, the key and the reason as detail, e.g.
// "file read error!! ecode=(3) [Gale2.tvi, line 12, key RSIM: '500.0x' is not
// a number]".
[[noreturn]] inline void control_group_stop(const std::string& control_file, int status,
                                            const GroupFailure& failure) {
  error_stop(kErrorRead, status, group_failure_detail(control_file, failure));
}

}  // namespace tg
