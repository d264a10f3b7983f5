// The error stops for a control value the run cannot use: code 2 naming the
// control file and the key, so that the user knows which entry to mend.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/control_group.h"
#include "common/error_stop.h"

namespace tg {

// "file read error!! [<control file>, key <KEY>]", or with `why` after the
// key when the value is fine alone and wrong only with the data.
[[noreturn]] inline void control_value_stop(const std::string& control_file, std::string_view key,
                                            std::string_view why = {}) {
  error_stop(kErrorRead, 0,
             why.empty() ? fmt::format("{}, key {}", control_file, key)
                         : fmt::format("{}, key {}: {}", control_file, key, why));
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
