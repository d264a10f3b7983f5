#include "common/table_text.h"

#include <charconv>
#include <cstring>

#include "common/text.h"

namespace tg {

LineScanner::LineScanner(std::string_view bytes) : m_bytes(bytes) {
  if (m_bytes.starts_with(kUtf8Bom)) m_start = kUtf8Bom.size();
  m_pos = m_start;
}

void LineScanner::rewind() {
  m_pos = m_start;
  m_line = 0;
}

bool LineScanner::next(std::string_view& line) {
  const std::size_t size = m_bytes.size();
  if (m_pos >= size) return false;
  const char* base = m_bytes.data();
  const void* nl = std::memchr(base + m_pos, '\n', size - m_pos);
  const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - base) : size;
  std::size_t e = end;
  if (e > m_pos && base[e - 1] == '\r') --e;
  line = std::string_view(base + m_pos, e - m_pos);
  m_pos = nl ? end + 1 : size;
  ++m_line;
  return true;
}

bool LineScanner::is_utf8() const {
  if (m_utf8 < 0) m_utf8 = is_valid_utf8(m_bytes) ? 1 : 0;
  return m_utf8 == 1;
}

std::string LineScanner::text_of(std::string_view field) const {
  return is_utf8() ? std::string(field) : decode_cp932(field);
}

int32_t count_fields(std::string_view line, char delimiter) {
  const std::string_view text = trim_view(line);
  if (text.empty()) return 0;
  // Fields of a table are a few bytes: a plain loop beats a call per field.
  const char* p = text.data();
  const char* const end = p + text.size();
  int32_t count = 1;
  while (p < end) {
    if (*p++ != delimiter) continue;
    // The delimiter and the spaces after it separate this field from the next.
    while (p < end && *p == ' ') ++p;
    if (p < end) ++count;  // a trailing delimiter adds no field
  }
  return count;
}

bool read_plain_float(std::string_view text, float& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint32_t digits = 0, n = 0, decimals = 0;
  bool point = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      ++digits;
      if (digits <= 7) n = n * 10 + uint32_t(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  if (digits <= 7 && decimals <= 10) {
    // n < 2^24 and 10^decimals <= 10^10 are exact floats: one division,
    // rounded once to the nearest, is the correctly rounded value.
    static constexpr float kTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float v = float(n) / kTens[decimals];
    value = negative ? -v : v;
    return true;
  }
  float v = 0.0F;
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = v;
  return true;
}

void FieldSplitter::add(const char* b, const char* e, bool run, std::size_t field_length) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (b < e && blank(*b)) ++b;
  while (e > b && blank(e[-1])) --e;
  std::string_view field(b, std::size_t(e - b));
  if (run && field.find("  ") != std::string_view::npos) {
    const std::size_t from = m_joined.size();
    for (char c : field)
      if (c != ' ' || m_joined.size() == from || m_joined.back() != ' ') m_joined += c;
    field = std::string_view(m_joined).substr(from);
  }
  if (field.size() > field_length) field = field.substr(0, field_length);
  m_fields.push_back(field);
}

const std::vector<std::string_view>& FieldSplitter::split(std::string_view line, char delimiter,
                                                          std::size_t field_length) {
  m_fields.clear();
  const std::string_view text = trim_view(line);
  // Joined fields are never longer than the line: reserved once, so that the
  // views into it stay valid while more are added.
  m_joined.clear();
  if (m_joined.capacity() < text.size()) m_joined.reserve(text.size());
  // One pass: each field's bounds, and whether it holds a run of spaces to
  // join.
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* start = p;
  bool run = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c == delimiter) {
      add(start, p, run, field_length);
      start = p + 1;
      run = false;
    } else if (c == ' ' && p + 1 < end && p[1] == ' ') {
      run = true;
    }
  }
  // The text after the last delimiter is a field unless the line ends in one
  // (an empty line is one empty field).
  if (start < end || text.empty()) add(start, end, run, field_length);
  return m_fields;
}

}  // namespace tg
