/*
 * Sets the console's pause flag and rewrites a path's backslashes in place; an all-blank path
 * stays as it is.
 */
#include "timeseries/common/ts_pause.h"

#include "common/console.h"

namespace tg::ts {

void init_pause_flag() { set_pause(true); }

void to_slash_path(std::string& path) {
  const std::size_t last = path.find_last_not_of(' ');
  if (last == std::string::npos) return;
  for (std::size_t i = 0; i <= last; ++i)
    if (path[i] == '\\') path[i] = '/';
}

}  // namespace tg::ts
