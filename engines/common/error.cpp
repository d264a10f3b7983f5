/*
 * Turns a failure into an Error and, at the end of a run, into console output and an exit code.
 * The factories settle the lines to print when the error is made, so report_error has only to
 * write them, wait if needed and return the code. A stop is built from a code and a formatted
 * message, while the other two kinds take their text ready-made.
 */
#include "common/error.h"

#include <fmt/format.h>

#include "common/console.h"
#include "common/free_format.h"
#include "common/text.h"

namespace tg {

std::string error_stop_message(int32_t code, int32_t status, std::string_view detail,
                               int64_t line) {
  std::string msg;
  switch (code) {
    case kErrorNotFound:
      msg = "Cannot find file or folder!!";
      break;
    case kErrorRead:
      msg = "file read error!!";
      break;
    case kErrorAllocation:
      msg = "allocation error!!";
      break;
    case kErrorCreateFolder:
      msg = "Failed to create subdirectory!!";
      break;
    default:
      msg = "error!!";
      break;
  }
  if (status != 0) msg += fmt::format(" ecode=({})", status);
  std::string d = trim(detail);
  if (line > 0) d += fmt::format("{}line {}", d.empty() ? "" : ", ", line);
  if (!d.empty()) msg += " [" + d + "]";
  return msg;
}

int error_stop_exit_code(int32_t code) {
  switch (code) {
    case kErrorNone:
    case kErrorNotFound:
    case kErrorRead:
    case kErrorAllocation:
    case kErrorCreateFolder:
      return code;
    default:
      return 255;  // -1 and any code no caller should pass: never success
  }
}

Error::Error(std::string what, int32_t code, int32_t status, std::string path, int64_t line,
             std::vector<std::string> lines, bool is_stop)
    : std::runtime_error(std::move(what)),
      m_code(code),
      m_status(status),
      m_path(std::move(path)),
      m_line(line),
      m_lines(std::move(lines)),
      m_is_stop(is_stop) {}

Error Error::stop(int32_t code, int32_t status, std::string_view path, int64_t line) {
  std::string message = error_stop_message(code, status, path, line);
  // Code 0 ends the run at once with exit code 0 and writes nothing.
  std::vector<std::string> lines;
  // For code 0, what() still holds "error!!" although no line is printed.
  if (code != kErrorNone) lines.push_back((FreeLine() << message).str());
  return Error(std::move(message), code, status, std::string(path), line, std::move(lines), true);
}

Error Error::fatal(std::vector<std::string> lines) {
  std::string what;
  // Trimming affects what() alone; the stored lines keep their blanks for printing.
  for (const std::string& l : lines) what += (what.empty() ? "" : "; ") + trim(l);
  return Error(std::move(what), kErrorInternal, 0, {}, 0, std::move(lines), false);
}

Error Error::coded_exit(int exit_code, std::string line) {
  Error error(line, kErrorInternal, 0, {}, 0, {line}, true);
  // Takes precedence over the 255 that kErrorInternal would give; a negative value would fall back
  // to it.
  error.m_exit_code = exit_code;
  return error;
}

int report_error(const Error& error) {
  for (const std::string& line : error.console_lines()) console_line(line);
  // The process ends after this: lines held by a batching console go first.
  flush_console();
  // Comes after the flush so that the message is on screen while the run waits.
  if (error.is_stop() && error.code() != kErrorNone) wait_for_enter_if_paused();
  return error.exit_code();
}

}  // namespace tg
