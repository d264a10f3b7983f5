// The coded error stop and the small file routines every engine uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/text.h"

namespace tg {

// Ends the run with an error stop: throws Error::stop, which main turns into
// the line "<message>[ ecode=(status)][ [detail]]", the Enter wait when the
// run pauses, and the code's exit code. Code 0 ends the run with exit code 0
// and writes nothing. `line` > 0 names the line of the file in `detail`.
[[noreturn]] void error_stop(int32_t code, int32_t status = 0, std::string_view detail = {},
                             int64_t line = 0);

// Error stop 2 for a record of `lines` that could not be read (a read status
// of FreeReader, or 0 for a value the reader refuses): names the file and the
// line last read.
[[noreturn]] void read_error_stop(const LineReader& lines, int32_t status);

// On return the folder exists; a failed creation is error stop 4.
void ensure_folder(const std::string& path);
// True when the file's first four bytes can be read and the first three are "BIN".
bool is_bin_file(const std::string& path);
// The station number right-aligned in three characters ("%3d"); "***" when it
// needs more.
std::string station_id_text(int32_t station);

}  // namespace tg
