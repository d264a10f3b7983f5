// The one writer of whole files for the desktop programs and tools: projects,
// cases, settings, control files and exports all go through it, so a failed
// write never leaves a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace tg::gui {

// How the lines of a written file end. The text handed to the writer always
// separates lines with "\n".
//   lf   - files of this system (UTF-8, LF);
//   crlf - CSV files a user exports for other programs, and a file of another
//          product that was read with CR LF and is rewritten in place.
enum class LineEnd { lf, crlf };

// The line end a file of another product was read with: crlf when its first
// line ends in CR LF, else lf. Pass it back to WriteWholeFile to keep it.
LineEnd DetectLineEnd(std::string_view bytes);

// Writes `text` as the whole content of `path`: the bytes (with "\n" turned
// into "\r\n" for LineEnd::crlf) go to a new temporary file in the target's
// folder, every write, the flush to disk and the close are checked, and only
// then is the temporary file renamed over the target. An existing target keeps
// its permissions; a symbolic link is followed, so the file it names is
// replaced and the link stays. The writer does not re-encode: `text` holds the
// bytes to store (UTF-8 for this system's files).
// False on any failure (folder missing or not writable, disk full, target a
// folder); the old file is then unchanged and no temporary file is left.
bool WriteWholeFile(const std::string& path, std::string_view text, LineEnd lineEnd = LineEnd::lf);

}  // namespace tg::gui
