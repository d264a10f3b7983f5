// How the readers and writers of the core say why they failed. They keep the
// flag their callers test, and a caller that wants the reason passes a slot
// that receives the engines' one error type: a code ("Cannot find file or
// folder!!", "file read error!!", "error!!") and a detail naming the file and
// the key, line or value at fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

}  // namespace tg::gui
