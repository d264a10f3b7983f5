// Console output of the engines and the Enter wait of a pausing run. Lines
// are flushed one by one, so that a caller that reads the pipe sees progress
// at once; an engine that echoes many lines may batch them instead
// (set_console_batching), which every engine that also writes to standard
// error must leave off, or its two streams could reach the user out of order.
#pragma once

#include <string_view>

#include "common/free_format.h"

namespace tg {

// Writes the text and a line end to standard output and flushes (batched:
// flushes when the last flush is at least kConsoleBatchSeconds old).
void console_line(std::string_view text);
inline void console(const FreeLine& line) { console_line(line.str()); }

// Batched console: lines stay in the standard-output buffer until it fills,
// until a line comes kConsoleBatchSeconds or more after the last flush, until
// flush_console() or the Enter wait, or until the process exits normally
// (returning from main flushes). A line that follows a quiet spell still
// shows at once. Off by default; the setting belongs to the process.
inline constexpr double kConsoleBatchSeconds = 0.1;
void set_console_batching(bool on);
// Sends every buffered line on.
void flush_console();

// Prompts and waits for the Enter key (reads one line of standard input;
// returns at the end of input, and at once when standard input is not a
// terminal). Everything printed before is flushed first.
void wait_for_enter();

// Whether the run pauses (the GENERAL key IS_PAUSE): the engine frame sets it
// once the control file is read; messages that wait for the user ask it.
void set_pause(bool pause);
bool pause_is_on();
// wait_for_enter() when the run pauses.
void wait_for_enter_if_paused();

}  // namespace tg
