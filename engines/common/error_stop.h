// The coded error stop and the small file routines every engine uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

enum error_code : int32_t {
  kErrorNone = 0,
  kErrorNotFound = 1,      // "Cannot find file or folder!!"
  kErrorRead = 2,          // "file read error!!"
  kErrorAllocation = 3,    // "allocation error!!"
  kErrorCreateFolder = 4,  // "Failed to create subdirectory!!"
  kErrorInternal = -1,     // "error!!", exit code 255
};

// The line the error stop writes, without the leading blank of free format.
std::string error_stop_message(int32_t code, int32_t status, std::string_view detail);
// Exit code of an error-stop code: 1-4 as they are, 0 for 0, 255 otherwise.
int error_stop_exit_code(int32_t code);

// Writes "<message>[ ecode=(status)][ [detail]]" to the console, waits for
// Enter when IS_PAUSE is true, and ends the process with the code's exit code.
// Code 0 ends at once with exit code 0 and writes nothing.
[[noreturn]] void error_stop(int32_t code, int32_t status = 0, std::string_view detail = {});

// On return the folder exists; a failed creation is error stop 4.
void ensure_folder(const std::string& path);
// True when the file's first four bytes can be read and the first three are "BIN".
bool is_bin_file(const std::string& path);
// The station number right-aligned in three characters ("%3d"); "***" when it
// needs more.
std::string station_id_text(int32_t station);

}  // namespace tg
