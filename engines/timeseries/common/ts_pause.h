// Start-up helpers of the engines that read their own GENERAL group.
#pragma once

#include <string>

namespace tg::ts {

// Turns the pause on, so that every error stop before the control group is
// read waits for Enter (the wait returns at the end of standard input).
void init_pause_flag();

// Every '\' of the path up to its last non-blank character becomes '/', in place.
void to_slash_path(std::string& path);

}  // namespace tg::ts
