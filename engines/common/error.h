// The one error type of the engine libraries. A routine that cannot go on
// throws it; only a program's main catches it, prints its console lines and
// ends the process with its exit code. The GUI and the tools catch it the same
// way and show the message instead.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

enum error_code : int32_t {
  kErrorNone = 0,
  kErrorNotFound = 1,      // "Cannot find file or folder!!"
  kErrorRead = 2,          // "file read error!!"
  kErrorAllocation = 3,    // "allocation error!!"
  kErrorCreateFolder = 4,  // "Failed to create subdirectory!!"
  kErrorInternal = -1,     // "error!!", exit code 255
};

// The line an error stop writes, without the leading blank of free format:
// "<message>[ ecode=(status)][ [detail]]". A line number > 0 is added to the
// detail as ", line <n>".
std::string error_stop_message(int32_t code, int32_t status, std::string_view detail,
                               int64_t line = 0);
// Exit code of an error-stop code: 1-4 as they are, 0 for 0, 255 otherwise.
int error_stop_exit_code(int32_t code);

class Error : public std::runtime_error {
 public:
  // An error stop: the coded line, and the Enter wait when pausing is on.
  static Error stop(int32_t code, int32_t status, std::string_view path, int64_t line = 0);
  // A fatal numerical error or failed internal check: console lines as the
  // design prints them (each written as given), exit code 255, no wait.
  static Error fatal(std::vector<std::string> lines);
  // A failure that the design gives an exit code of its own, outside the
  // error stop's codes (an engine's numbered stops, 100 and up): one console
  // line as given, the Enter wait when pausing is on, and that exit code.
  static Error coded_exit(int exit_code, std::string line);

  int32_t code() const { return m_code; }
  int32_t status() const { return m_status; }
  const std::string& path() const { return m_path; }
  int64_t line() const { return m_line; }
  // The lines to print, in order, each without its line end.
  const std::vector<std::string>& console_lines() const { return m_lines; }
  int exit_code() const { return m_exit_code >= 0 ? m_exit_code : error_stop_exit_code(m_code); }
  // True for error stops, which wait for Enter when the run pauses.
  bool is_stop() const { return m_is_stop; }

 private:
  Error(std::string what, int32_t code, int32_t status, std::string path, int64_t line,
        std::vector<std::string> lines, bool is_stop);

  int32_t m_code = kErrorNone;
  int32_t m_status = 0;
  std::string m_path;
  int64_t m_line = 0;
  std::vector<std::string> m_lines;
  bool m_is_stop = true;
  int m_exit_code = -1;  // set by coded_exit only; else from m_code
};

// Writes the error's console lines and returns its exit code; waits for Enter
// first when the error is a stop and pausing is on (console.h). The one way a
// main turns an Error into its end.
int report_error(const Error& error);

}  // namespace tg
