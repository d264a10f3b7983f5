/*
 * Keeps the frames of a document and their views in two parallel lists, and signals when the last
 * frame is removed.
 */
#include "gui/talvengale/docview/ResultDocument.h"

#include <algorithm>

namespace tg::docview {

std::vector<ResultView*> ResultDocument::views() const {
  std::vector<ResultView*> out;
  for (ResultView* view : m_frameViews)
    if (view) out.push_back(view);
  return out;
}

void ResultDocument::AddFrame(ResultFrame* frame, ResultView* view) {
  m_frames.push_back(frame);
  m_frameViews.push_back(view);
}

void ResultDocument::RemoveFrame(ResultFrame* frame) {
  const auto it = std::find(m_frames.begin(), m_frames.end(), frame);
  if (it == m_frames.end()) return;
  // The view goes first, because its index comes from the iterator that the next erase
  // invalidates.
  m_frameViews.erase(m_frameViews.begin() + (it - m_frames.begin()));
  m_frames.erase(it);
  if (m_frames.empty()) Q_EMIT lastFrameClosed(this);
}

}  // namespace tg::docview
