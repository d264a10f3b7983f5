/*
 * Gives the base context no paint device, hands it a member vector to log calls into, and answers
 * text measurements by arithmetic.
 */
#include "drawlib/RecordingDc.h"

#include "common/text.h"

namespace zeth {

static DeviceCaps recordingCaps(int width, int height, int dpi) {
  DeviceCaps caps;
  caps.width = width;
  caps.height = height;
  caps.dpiX = dpi;
  caps.dpiY = dpi;
  return caps;
}

RecordingDc::RecordingDc(int width, int height, int dpi)
    : Dc(nullptr, recordingCaps(width, height, dpi), false, false) {
  // Set in the body, because m_calls is constructed only after the Dc base.
  setCallLog(&m_calls);
}

std::vector<std::string> RecordingDc::lines(const std::string& name) const {
  std::vector<std::string> out;
  for (const DcCall& c : m_calls)
    if (name.empty() || c.name == name) out.push_back(c.str());
  return out;
}

int RecordingDc::cell() const {
  const int h = fontHeightDevice();
  return h == 0 ? 16 : h;
}

int RecordingDc::textWidthDevice(const QString& text) {
  // Multiplying before halving keeps odd cells accurate: 3 columns of an 11-unit cell give 16, not
  // 15.
  return tg::display_width(text.toStdString()) * cell() / 2;
}

// The descent is the remainder, so the two add up to the cell: 16 gives 12 and 4.
void RecordingDc::fontMetricsDevice(int* ascent, int* descent) {
  *ascent = cell() * 4 / 5;
  *descent = cell() - *ascent;
}

}  // namespace zeth
