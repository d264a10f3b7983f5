#include "gui/foundation/core/kit/growing_text_file.h"

#include <cstddef>
#include <string_view>

#include "common/text.h"

namespace tg::gui {

int ReadLinesFrom(const std::string& path, int firstLine, std::vector<std::string>& lines) {
  std::string bytes;
  if (!tg::read_file_bytes(path, bytes)) return 0;
  if (firstLine < 0) firstLine = 0;
  // Only the complete lines are decoded: a multi-byte character cut by the
  // writer must not make the whole text look like code page 932.
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string::npos) return firstLine;
  bytes.resize(end + 1);
  const std::string text = tg::decode_text(bytes);

  int appended = 0;
  int index = 0;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos;
       start = nl + 1, ++index) {
    if (index < firstLine) continue;
    lines.push_back(tg::trim(std::string_view(text).substr(start, nl - start)));
    ++appended;
  }
  return firstLine + appended;
}

}  // namespace tg::gui
