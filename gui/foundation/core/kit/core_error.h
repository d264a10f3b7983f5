// How the readers and writers of the core say why they failed. They keep the
// flag their callers test, and a caller that wants the reason passes a slot
// that receives the engines' one error type: a code ("Cannot find file or
// folder!!", "file read error!!", "error!!") and a detail naming the file and
// the key, line or value at fault.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/error.h"

namespace tg::gui {

// Where a failure's error goes; null when the caller wants the flag only.
using ErrorSlot = std::optional<tg::Error>*;

// Puts the coded error into `slot` (when there is one) and returns false, so
// that a failing branch reads `return Fail(slot, ...)`. `line` > 0 is added to
// the detail as ", line <n>".
inline bool Fail(ErrorSlot slot, int32_t code, std::string_view detail, int64_t line = 0) {
  if (slot != nullptr) slot->emplace(tg::Error::stop(code, 0, detail, line));
  return false;
}

// The failures every file of the core reports the same way.
inline bool FailOpen(ErrorSlot slot, std::string_view path) {
  return Fail(slot, tg::kErrorNotFound, path);
}
inline bool FailWrite(ErrorSlot slot, std::string_view path) {
  return Fail(slot, tg::kErrorInternal, std::string("cannot write ").append(path));
}

// A value the engines would refuse, or that cannot be written as a number:
// a coded error naming the file, the value and the range it must keep.
inline bool RefuseValue(ErrorSlot error, const std::string& path, std::string_view what,
                        double value, std::string_view range) {
  return Fail(error, tg::kErrorRead, fmt::format("{}: {} = {} ({})", path, what, value, range));
}

// True when every named value is finite; the first that is not is refused.
inline bool CheckFinite(const std::string& path, ErrorSlot error,
                        std::initializer_list<std::pair<const char*, double>> values) {
  for (const auto& [name, value] : values)
    if (!std::isfinite(value)) return RefuseValue(error, path, name, value, "not a finite number");
  return true;
}

// A refusal of a file that is there (damaged), as opposed to one that is
// not (code 1): callers that take a missing file as "no result yet" still
// stop on this.
inline bool IsDamaged(const std::optional<tg::Error>& error) {
  return error && error->code() != tg::kErrorNotFound;
}

// After a read that left its refusal in `refused`: a damaged file's error
// moves to `slot` and the answer is true; a read that succeeded or found no
// file clears `refused` and answers false.
inline bool PassOnDamage(bool read, std::optional<tg::Error>& refused, ErrorSlot slot) {
  if (read || !IsDamaged(refused)) {
    refused.reset();
    return false;
  }
  if (slot != nullptr) *slot = std::move(refused);
  return true;
}

}  // namespace tg::gui
