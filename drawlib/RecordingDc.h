// zeth::RecordingDc: a device context that draws nothing and logs every call
// with the integers that reach it, for exact tests of the drawing tool. Text
// is measured by a fixed model: the cell is the font's |height| in device
// units (16 for a height of 0) with four fifths above the baseline, and every
// display column (a full-width character counts two) is half a cell wide.
#pragma once

#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"

namespace zeth {

class RecordingDc : public Dc {
 public:
  // A display of width × height pixels at dpi.
  explicit RecordingDc(int width = 1000, int height = 1000, int dpi = 96);
  const std::vector<DcCall>& calls() const { return m_calls; }
  // The calls as "Name(a, b)" lines, optionally only those of one name.
  std::vector<std::string> lines(const std::string& name = {}) const;
  void clear() { m_calls.clear(); }

 protected:
  int textWidthDevice(const QString& text) override;
  void fontMetricsDevice(int* ascent, int* descent) override;

 private:
  int cell() const;
  std::vector<DcCall> m_calls;
};

}  // namespace zeth
