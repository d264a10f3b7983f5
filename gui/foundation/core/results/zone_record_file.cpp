/*
 * Parses a zone record text file into a ZoneMapData: a centre position, a grid of points and a set
 * of lines. One pass over the text switches section at '#' marker lines and hands other non-blank
 * lines to the handler of the current section. In the grid and line sections the first data line
 * after a marker is a count line that sizes the storage, and later lines fill it point by point
 * while the bounds widen. Counts are capped by the text that remains, and each cut can be noted.
 * The result reaches the caller only after the whole pass, so a file that does not open leaves the
 * caller's data as it was.
 */
#include "gui/foundation/core/results/zone_record_file.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

namespace {

enum class Section { None, CaseInfo, Grid, LineData };
enum class LineMode { None, Reference, NewLine };

// The numbers of a data line split at blanks (tabs count as blanks); text that
// does not parse reads 0.
std::vector<double> BlankSeparatedNumbers(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::vector<std::string> parts;
  SplitValueList(parts, text, " ");
  std::vector<double> values;
  values.reserve(parts.size());
  for (const auto& p : parts) values.push_back(ParseLeadingReal(p).value_or(0.0));
  return values;
}

// Text without a leading integer gives 0, which the count lines treat as "no points".
int LeadingInt(std::string_view text) { return ParseLeadingInt(text).value_or(0); }

// The last blank-separated word of a text, empty when it has none.
std::string LastWord(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::vector<std::string> words;
  SplitValueList(words, text, " ");
  return words.empty() ? std::string() : words.back();
}

// "d m s" as decimal degrees; a missing part counts as 0.
double DegreesFromDms(const std::string& text) {
  const std::vector<double> v = BlankSeparatedNumbers(text);
  double deg = 0.0;
  const double scale[3] = {1.0, 60.0, 3600.0};
  // For example, "35 30 36" gives 35 + 30/60 + 36/3600 = 35.51. Parts after the third are ignored.
  for (std::size_t i = 0; i < v.size() && i < 3; ++i) deg += v[i] / scale[i];
  return deg;
}

// Extremes of the first `n` components: set to `p` at the first point, then
// widened by each further one.
void Include(ZoneBounds& b, const double* p, int n, bool first) {
  for (int c = 0; c < n; ++c) {
    if (first || p[c] > b.max[c]) b.max[c] = p[c];
    if (first || p[c] < b.min[c]) b.min[c] = p[c];
  }
}
// Both sides must already hold real extremes, since whatever `into` held before takes part in the
// comparison.
void Merge(ZoneBounds& into, const ZoneBounds& from) {
  for (int c = 0; c < 4; ++c) {
    into.max[c] = std::max(into.max[c], from.max[c]);
    into.min[c] = std::min(into.min[c], from.min[c]);
  }
}

// Made for one Run over one file. It keeps references to the data and the lines, so both must
// outlive it.
class ZoneRecordParser {
 public:
  ZoneRecordParser(ZoneMapData& data, const std::vector<std::string>& lines, std::string path,
                   ReadNotes* notes)
      : m_data(data),
        m_lines(lines),
        m_linesLeft(lines.size() + 1, 0),
        m_path(std::move(path)),
        m_notes(notes) {
    // Non-blank lines from each position to the end: what a count can fill.
    for (std::size_t i = lines.size(); i-- > 0;)
      m_linesLeft[i] = m_linesLeft[i + 1] + (tg::trim(lines[i]).empty() ? 0 : 1);
  }

  // A '#' line without a marker word still goes to the section handler; that is how the case info
  // section gets its '#key=value' lines.
  void Run() {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      const std::string& line = m_lines[i];
      if (tg::trim(line).empty()) continue;
      if (line[0] == '#' && Marker(line)) continue;
      // Set before the handlers run, because LinesLeft reads it as an index and NoteCut prints it
      // as the current line's number counted from 1.
      m_next = i + 1;
      switch (m_section) {
        case Section::CaseInfo:
          CaseInfoLine(line);
          break;
        case Section::Grid:
          GridLine(line);
          break;
        case Section::LineData:
          LineDataLine(line);
          break;
        case Section::None:
          break;
      }
    }
  }

 private:
  // The word may stand anywhere in the line, and the first table entry found wins. A mode entry
  // leaves the section alone, and a section entry leaves the mode alone.
  bool Marker(const std::string& line) {
    struct Entry {
      const char* word;
      Section section;  // the section it opens or closes
      LineMode mode;    // None: the line mode stays
    };
    static const Entry kMarkers[] = {
        {"CASEFILE_INFO_BEGIN", Section::CaseInfo, LineMode::None},
        {"CASEFILE_INFO_END", Section::None, LineMode::None},
        {"TALVEN_ZONE_RECORD_BEGIN", Section::Grid, LineMode::None},
        {"TALVEN_ZONE_RECORD_END", Section::None, LineMode::None},
        {"TALVEN_LINE_DATA_BEGIN", Section::LineData, LineMode::None},
        {"TALVEN_LINE_DATA_END", Section::None, LineMode::None},
        {"REFERENCE_CITE", Section::None, LineMode::Reference},
        {"NEW_LINE", Section::None, LineMode::NewLine},
    };
    for (const Entry& e : kMarkers) {
      if (line.find(e.word) == std::string::npos) continue;
      if (e.mode != LineMode::None) {
        m_mode = e.mode;
        ResetCounters();
      } else {
        m_section = e.section;
        if (e.section != Section::None) ResetCounters();
      }
      return true;
    }
    return false;
  }

  // Makes the next data line a count line and restarts filling at the first point of the first
  // row.
  void ResetCounters() {
    m_expected = -1;
    m_point = 0;
    m_row = 0;
  }

  // Non-blank lines after the current one.
  std::size_t LinesLeft() const { return m_linesLeft[m_next]; }

  // Does nothing when the caller passed no notes; the cut itself happens either way.
  void NoteCut(std::string_view what, long long declared, std::size_t kept) {
    if (m_notes != nullptr)
      m_notes->push_back(fmt::format("{}, line {}: {} {} declared, {} kept", m_path, m_next, what,
                                     declared, kept));
  }

  void CaseInfoLine(const std::string& raw) {
    std::string line = raw;
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (line[0] != '#') return;
    const std::size_t start = line.find_first_not_of('#');
    // A line of nothing but '#' becomes empty here, so it has no key and value and is dropped
    // below.
    line = tg::trim_right(start == std::string::npos ? std::string() : line.substr(start));
    std::vector<std::string> parts;
    SplitValueList(parts, line, "=");
    if (parts.size() < 2) return;
    if (tg::iequals(parts[0], "cent_lat")) m_data.cent_lat = DegreesFromDms(parts[1]);
    if (tg::iequals(parts[0], "cent_lon")) m_data.cent_lon = DegreesFromDms(parts[1]);
  }

  void GridLine(const std::string& line) {
    if (m_expected < 0) {
      std::vector<std::string> parts;
      SplitValueList(parts, line, ",");
      // The last word of each comma-separated part is the number, so "points 4, rows 3" gives 4
      // points in each of 3 rows.
      const int count = parts.size() > 0 ? LeadingInt(LastWord(parts[0])) : 0;
      const int rows = parts.size() > 1 ? LeadingInt(LastWord(parts[1])) : 0;
      // A count sizes no more than the lines left can fill.
      const std::size_t left = LinesLeft();
      const std::size_t perRow = count > 0 ? std::min<std::size_t>(count, left) : 0;
      std::size_t rowCount = 0;
      // Rounds up so that a partly filled last row is kept. With 4 points per row, 3 rows declared
      // and 7 lines left, (7 + 3) / 4 = 2 rows are made, and the note says 12 declared, 8 kept.
      if (rows > 0 && perRow > 0)
        rowCount = std::min<std::size_t>(rows, (left + perRow - 1) / perRow);
      if (count > 0 && rows > 0 &&
          (perRow < static_cast<std::size_t>(count) || rowCount < static_cast<std::size_t>(rows)))
        NoteCut("grid of points x rows", static_cast<long long>(count) * rows, perRow * rowCount);
      m_data.grid.assign(rowCount, ZonePointSet{});
      for (auto& row : m_data.grid) row.points.assign(perRow, ZonePoint{});
      // The capped count, not the declared one, so the step to the next row matches the size the
      // rows were given.
      m_expected = static_cast<long long>(perRow);
      return;
    }
    // Points beyond the declared grid are dropped here; an empty grid drops them all.
    if (m_row >= m_data.grid.size()) return;
    ZonePointSet& row = m_data.grid[m_row];
    if (m_point >= row.points.size()) return;
    ZonePoint& p = row.points[m_point];
    const std::vector<double> v = BlankSeparatedNumbers(line);
    double* fields[4] = {&p.x, &p.y, &p.value, &p.extra};
    // A short line leaves the remaining fields as ZonePoint{} set them; numbers after the fourth
    // are ignored.
    for (std::size_t c = 0; c < v.size() && c < 4; ++c) *fields[c] = v[c];
    const double values[4] = {p.x, p.y, p.value, p.extra};
    if (m_point == 0) {
      Include(row.bounds, values, 4, true);
      // The first point of the grid seeds the overall bounds, so the later merges compare against
      // real values only.
      if (m_row == 0) Include(m_data.grid_bounds, values, 4, true);
    }
    Include(row.bounds, values, 4, false);
    // A row joins the overall bounds when its last point has been read, and the next line then
    // starts a new row.
    if (++m_point >= static_cast<std::size_t>(m_expected)) {
      Merge(m_data.grid_bounds, row.bounds);
      ++m_row;
      m_point = 0;
    }
  }

  // Reads a count line, then one point per line, into the reference line or the newest line, as
  // the last mode marker chose.
  void LineDataLine(const std::string& line) {
    if (m_mode == LineMode::None) return;
    if (m_expected < 0) {
      const int count = LeadingInt(tg::trim(line));
      const std::size_t n = count > 0 ? std::min<std::size_t>(count, LinesLeft()) : 0;
      if (count > 0 && n < static_cast<std::size_t>(count)) NoteCut("line points", count, n);
      if (m_mode == LineMode::Reference) {
        // Replaces any earlier reference points, whereas each count line in the other mode appends
        // a new line.
        if (count > 0) m_data.reference_line.points.assign(n, ZonePoint{});
      } else if (count > 0) {
        m_data.lines.push_back(ZonePointSet{});
        m_data.lines.back().points.assign(n, ZonePoint{});
      }
      // Points after a count of 0 or less belong to no line: ignored, not
      // stored over the points of an earlier one.
      m_lineOpen = count > 0;
      m_expected = count;
      return;
    }
    if (!m_lineOpen) return;
    ZonePointSet* target = nullptr;
    if (m_mode == LineMode::Reference) {
      target = &m_data.reference_line;
    } else if (!m_data.lines.empty()) {
      target = &m_data.lines.back();
    }
    // Points beyond the count find no slot and are dropped, without touching the bounds.
    if (target == nullptr || m_point >= target->points.size()) return;
    const std::vector<double> v = BlankSeparatedNumbers(line);
    ZonePoint& p = target->points[m_point];
    if (v.size() > 0) p.x = v[0];
    if (v.size() > 1) p.y = v[1];
    const double xy[2] = {p.x, p.y};
    // The reference line's x and y extremes cover every line.
    const bool first = m_mode == LineMode::Reference ? m_point == 0
                                                     : (m_point == 0 && m_data.lines.size() == 1 &&
                                                        m_data.reference_line.points.empty());
    // Without reference points, the first point of the first line starts the extremes; later lines
    // only widen them.
    Include(m_data.reference_line.bounds, xy, 2, first);
    ++m_point;
  }

  ZoneMapData& m_data;
  const std::vector<std::string>& m_lines;
  // One entry longer than the lines, with 0 at the end, so the position after the last line can be
  // looked up. For a text line, a blank and a text line it holds 2, 1, 1, 0.
  std::vector<std::size_t> m_linesLeft;
  std::size_t m_next = 0;  // index of the line after the current one
  Section m_section = Section::None;
  LineMode m_mode = LineMode::None;
  long long m_expected = -1;  // -1: the next data line is a count line
  bool m_lineOpen = false;    // the last count line opened a line
  std::string m_path;
  ReadNotes* m_notes = nullptr;
  std::size_t m_point = 0;
  std::size_t m_row = 0;
};

}  // namespace

// Returns true even when counts were cut; only `notes` tells of that. `ui` and `notes` may both be
// null.
bool ReadZoneRecordFile(const std::string& path, ZoneMapData& data, UiService* ui,
                        ReadNotes* notes) {
  NamelistFile file;
  if (!file.Open(path)) {
    if (ui != nullptr)
      ui->ShowMessage(fmt::format("A file does not open.\n[{}]", path), MessageButtons::Ok);
    return false;
  }
  ZoneMapData read;
  ZoneRecordParser(read, file.Lines(), path, notes).Run();
  data = std::move(read);
  return true;
}

// Empties the containers and asks for their memory back. The centre position and the bounds keep
// their values.
void ClearZoneMapData(ZoneMapData& data) {
  data.grid.clear();
  data.grid.shrink_to_fit();
  data.reference_line.points.clear();
  data.reference_line.points.shrink_to_fit();
  data.lines.clear();
  data.lines.shrink_to_fit();
}

}  // namespace tg::gui
