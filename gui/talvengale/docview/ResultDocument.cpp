#include "gui/talvengale/docview/ResultDocument.h"

#include <algorithm>

#include "gui/talvengale/docview/ResultFrame.h"

namespace tg::shell {

std::vector<ResultView*> ResultDocument::views() const {
  std::vector<ResultView*> out;
  for (auto* frame : m_frames)
    if (frame->view()) out.push_back(frame->view());
  return out;
}

void ResultDocument::RemoveFrame(ResultFrame* frame) {
  m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
  if (m_frames.empty()) Q_EMIT lastFrameClosed(this);
}

}  // namespace tg::shell
