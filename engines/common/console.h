// Console output of the engines, flushed line by line so that a caller that
// reads the pipe sees progress at once; and the one way an engine ends.
#pragma once

#include <string_view>

#include "free_format.h"

namespace tg {

// Writes the text and a line end to standard output and flushes.
void console_line(std::string_view text);
inline void console(const FreeLine& line) { console_line(line.str()); }

// Prompts and waits for the Enter key (reads one line of standard input).
void wait_for_enter();

// Flushes the console and ends the process with the exit code.
[[noreturn]] void engine_exit(int exit_code);

}  // namespace tg
