// Console output of the engines, flushed line by line so that a caller that
// reads the pipe sees progress at once, and the Enter wait of a pausing run.
#pragma once

#include <string_view>

#include "common/free_format.h"

namespace tg {

// Writes the text and a line end to standard output and flushes.
void console_line(std::string_view text);
inline void console(const FreeLine& line) { console_line(line.str()); }

// Prompts and waits for the Enter key (reads one line of standard input).
void wait_for_enter();

// Whether the run pauses (the GENERAL key IS_PAUSE): the engine frame sets it
// once the control file is read; messages that wait for the user ask it.
void set_pause(bool pause);
bool pause_is_on();
// wait_for_enter() when the run pauses.
void wait_for_enter_if_paused();

}  // namespace tg
