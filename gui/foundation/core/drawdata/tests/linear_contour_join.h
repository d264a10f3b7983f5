// The segment-joining rule of the contour tracer spelled out as a plain
// linear search over every segment for each step: the reference that the
// indexed joiner must match, and its baseline in the contour benchmark.
#pragma once

#include <vector>

#include "gui/foundation/core/drawdata/contours.h"

namespace tg::gui {

inline contour_detail::Chains ChainByLinearSearch(const std::vector<contour_detail::Segment>& s,
                                                  double tolB) {
  contour_detail::Chains out;
  std::vector<bool> used(s.size(), false);
  const auto near = [&](double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by) < tolB;
  };
  for (std::size_t first = 0; first < s.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    std::vector<std::size_t> fwd = {first}, back;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < s.size(); ++i)
        if (!used[i] && near(s[i].x0, s[i].y0, s[fwd.back()].x1, s[fwd.back()].y1)) {
          used[i] = true;
          fwd.push_back(i);
          grew = true;
          break;
        }
    }
    std::size_t front = first;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < s.size(); ++i)
        if (!used[i] && near(s[i].x1, s[i].y1, s[front].x0, s[front].y0)) {
          used[i] = true;
          back.push_back(i);
          front = i;
          grew = true;
          break;
        }
    }
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
      out.x.push_back(s[*it].x0);
      out.y.push_back(s[*it].y0);
    }
    for (std::size_t i : fwd) {
      out.x.push_back(s[i].x0);
      out.y.push_back(s[i].y0);
    }
    out.x.push_back(s[fwd.back()].x1);
    out.y.push_back(s[fwd.back()].y1);
    out.counts.push_back(static_cast<int>(back.size() + fwd.size() + 1));
  }
  return out;
}

}  // namespace tg::gui
