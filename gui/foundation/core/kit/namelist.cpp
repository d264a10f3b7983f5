#include "gui/foundation/core/kit/namelist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/free_format.h"
#include "common/paths.h"
#include "common/table_text.h"
#include "common/text.h"

namespace tg::gui {

namespace {

// U+3000, the full-width space; it reads as one blank.
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
// Stands for a doubled single quote inside a quoted value while the value is
// taken apart, so that the quote-to-double-quote rules leave it alone. U+FFFF
// is a non-character that no text file holds.
constexpr std::string_view kQuoteMark = "\xEF\xBF\xBF";

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimLeft(std::string_view t) {
  std::size_t b = 0;
  while (b < t.size() && IsWhite(t[b])) ++b;
  return std::string(t.substr(b));
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

void ReplaceChar(std::string& s, char from, char to) { std::replace(s.begin(), s.end(), from, to); }

void TrimChar(std::string& s, char c) {
  const std::size_t b = s.find_first_not_of(c);
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(c) + 1);
  s.erase(0, b);
}

// A doubled single quote inside a single-quoted stretch becomes kQuoteMark.
std::string MarkDoubledQuotes(std::string_view line) {
  // Without a doubled quote anywhere there is nothing to mark.
  if (line.find("''") == std::string_view::npos) return std::string(line);
  std::string out;
  out.reserve(line.size());
  char open = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (open == 0) {
      if (c == '\'' || c == '"') open = c;
    } else if (c == open) {
      if (c == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
        out += kQuoteMark;
        ++i;
        continue;
      }
      open = 0;
    }
    out += c;
  }
  return out;
}

// An entry line as the lookup splits it: single quotes read as double quotes.
std::string EntryForm(std::string_view strippedLine) {
  std::string t = MarkDoubledQuotes(strippedLine);
  ReplaceChar(t, '\'', '"');
  return t;
}

// Eight bytes of text as one word, for tests of eight bytes at a time.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;
// Nonzero when an ASCII word `w` holds the byte `c`: that byte is zero in
// w ^ c, and only a zero byte borrows into its own high bit (bytes above a
// zero byte may show too, so the test tells whether, not where).
std::uint64_t BytesEqualTo(std::uint64_t w, char c) {
  const std::uint64_t v = w ^ (kOnes * static_cast<unsigned char>(c));
  return (v - kOnes) & ~v & kHigh;
}

// A key for comparison: blanks removed, '%' read as '.', upper case; into
// `k` from `at` on, which it replaces.
void KeyFormInto(std::string_view key, std::string& k, std::size_t at = 0) {
  k.resize(at + key.size());
  // Through pointers: a store through the string's own members would make
  // the compiler reload them for every character.
  char* const first = k.data() + at;
  char* out = first;
  const char* in = key.data();
  const char* const end = in + key.size();
  // Eight ASCII bytes without a blank or '%' at a time: the bytes 'a'..'z'
  // lose their 0x20 bit (the bytes below 'a' and above 'z' are told apart by
  // the carry into each byte's high bit after adding 0x80 - 'a' and
  // 0x80 - 'z' - 1 to its low seven bits).
  for (; end - in >= 8; in += 8, out += 8) {
    std::uint64_t w;
    std::memcpy(&w, in, 8);
    if (((w & kHigh) | BytesEqualTo(w, ' ') | BytesEqualTo(w, '%')) != 0) break;
    const std::uint64_t low = w & ~kHigh;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    w ^= ((fromA & ~pastZ) & kHigh) >> 2;
    std::memcpy(out, &w, 8);
  }
  for (; in < end; ++in)
    if (const char c = *in; c != ' ') *out++ = c == '%' ? '.' : tg::upper_ascii(c);
  k.resize(at + static_cast<std::size_t>(out - first));
}

// The forms that the index is searched by, made in buffers kept by the
// thread: a project reads several keys per site, each looked up by a name
// longer than a short string holds.
const std::string& LookupKey(std::string_view key) {
  thread_local std::string buffer;
  KeyFormInto(tg::trim_view(key), buffer);
  return buffer;
}
const std::string& LookupGroup(std::string_view group) {
  thread_local std::string buffer;
  buffer.assign(group);
  for (char& c : buffer) c = tg::upper_ascii(c);
  return buffer;
}

// An element of a split list loses its leading double quotes and, when
// longer than one character, its trailing ones.
void StripElementQuotes(std::string& element) {
  if (element.empty() || element[0] != '"') return;
  element.erase(0, std::min(element.find_first_not_of('"'), element.size()));
  if (element.size() > 1 && element.back() == '"')
    element.erase(element.find_last_not_of('"') + 1);
}

// Tests for single characters, one memchr each: find_first_of with a set
// calls memchr on the set for every character of the text.
bool HoldsQuote(std::string_view t) {
  return t.find('\'') != std::string_view::npos || t.find('"') != std::string_view::npos;
}
bool HoldsWideSpace(std::string_view t) {
  for (std::size_t p = t.find(kFullWidthSpace[0]); p != std::string_view::npos;
       p = t.find(kFullWidthSpace[0], p + 1))
    if (t.substr(p, kFullWidthSpace.size()) == kFullWidthSpace) return true;
  return false;
}

// Whether SplitValueList(line, "=") gives two pieces or more, for a stripped
// line (quotes marked or not), told without splitting where the text before
// the first '=' is a plain key: not blank, no quote, no full-width space.
// Then that key is the first piece, and a second comes from anything after
// the '=' that is neither a blank nor another '='. A line without '=' gives
// one piece at most. Empty when only the splitter can tell; `key` is the
// plain key when there is one.
std::optional<bool> SplitsAsEntry(std::string_view line, std::string_view* key = nullptr) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view head = tg::trim_view(line.substr(0, eq));
  const std::string_view tail = line.substr(eq + 1);
  if (head.empty() || HoldsQuote(head) || HoldsWideSpace(head) || HoldsWideSpace(tail))
    return std::nullopt;
  if (key != nullptr) *key = head;
  return std::any_of(tail.begin(), tail.end(), [](char c) { return !IsWhite(c) && c != '='; });
}

// StripNamelistLine on a view: `line` narrowed to the trimmed line, and when
// true to what is usable of it.
bool StripNamelistView(std::string_view& line) {
  line = tg::trim_view(line);
  if (line.empty() || line[0] == '!' || line[0] == '/') return false;
  // A line without quotes and '!' keeps all of itself but its trailing commas.
  const std::size_t first = std::min({line.find('\''), line.find('"'), line.find('!')});
  if (first < line.size()) {
    char open = 0;
    for (std::size_t i = first; i < line.size(); ++i) {
      const char c = line[i];
      if (open != 0) {
        if (c == open) open = 0;
      } else if (c == '\'' || c == '"') {
        open = c;
      } else if (c == '!') {
        line = line.substr(0, i);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        break;
      }
    }
  }
  while (!line.empty() && line.back() == ',') line.remove_suffix(1);
  return !line.empty();
}

// The value of an entry line: the second piece that SplitValueList(
// EntryForm(line), "=") gives. With a plain key and one '=' that is the text
// after the '=', trimmed, in its entry form.
std::string EntryValue(std::string_view strippedLine) {
  const std::size_t eq = strippedLine.find('=');
  const std::string_view tail = strippedLine.substr(eq + 1);
  std::string_view key;
  if (eq != std::string_view::npos && tail.find('=') == std::string_view::npos &&
      SplitsAsEntry(strippedLine, &key).value_or(false)) {
    std::string value = EntryForm(tg::trim_view(tail));
    StripElementQuotes(value);
    return value;
  }
  std::vector<std::string> pieces;
  SplitValueList(pieces, EntryForm(strippedLine), "=");
  return pieces.size() >= 2 ? std::move(pieces[1]) : std::string();
}

// What the index needs of one line, taken in one pass over its bytes:
// StripNamelistView, then SplitsAsEntry of the stripped line and where its
// '=' signs, quotes and full-width spaces stand. Equal to those functions by
// construction: a quote or '!' opens the same scan, the first '=' counts
// wherever it stands, and neither the blanks trimmed from the key nor the
// '=' can be part of a full-width space.
struct LineShape {
  bool slash = false;   // the trimmed line begins with '/'
  bool usable = false;  // StripNamelistView's verdict
  std::string_view stripped;
  std::optional<bool> entry;                    // SplitsAsEntry(stripped, &key)
  std::string_view key;                         // the plain key, when `entry` is true
  std::size_t equals = std::string_view::npos;  // the first '=', in `stripped`
  bool secondEquals = false;                    // another '=' after it
  bool quote = false;                           // a quote anywhere in `stripped`
  bool wideSpace = false;                       // a full-width space anywhere in `stripped`
};

// The bytes that the one pass over a line stops at.
constexpr std::array<bool, 256> kShapeBytes = [] {
  std::array<bool, 256> bytes{};
  for (const unsigned char c : {'\'', '"', '!', '=', static_cast<char>(0xE3)}) bytes[c] = true;
  return bytes;
}();

LineShape ShapeOf(std::string_view line) {
  LineShape shape;
  std::string_view t = tg::trim_view(line);
  if (t.empty()) return shape;
  shape.slash = t[0] == '/';
  if (t[0] == '!' || t[0] == '/') return shape;
  const std::size_t n = t.size();
  std::size_t cut = n, equals = std::string_view::npos, firstQuote = std::string_view::npos;
  bool second = false, wide = false;
  char open = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[i];
    if (!kShapeBytes[static_cast<unsigned char>(c)]) continue;
    if (c == '=') {
      if (equals == std::string_view::npos)
        equals = i;
      else
        second = true;
    } else if (c == '\'' || c == '"') {
      if (firstQuote == std::string_view::npos) firstQuote = i;
      if (open == 0)
        open = c;
      else if (c == open)
        open = 0;
    } else if (c == '!') {
      if (open == 0) {
        cut = i;
        break;
      }
    } else if (t.substr(i, kFullWidthSpace.size()) == kFullWidthSpace) {
      wide = true;
    }
  }
  if (cut < n) {
    t = t.substr(0, cut);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  }
  while (!t.empty() && t.back() == ',') t.remove_suffix(1);
  if (t.empty()) return shape;
  shape.usable = true;
  shape.stripped = t;
  shape.quote = firstQuote != std::string_view::npos;
  shape.wideSpace = wide;
  shape.secondEquals = second;
  shape.equals = equals;
  if (equals == std::string_view::npos) {
    shape.entry = false;
    return shape;
  }
  const std::string_view head = tg::trim_view(t.substr(0, equals));
  if (head.empty() || firstQuote < equals || wide) return shape;
  shape.key = head;
  const std::string_view tail = t.substr(equals + 1);
  shape.entry =
      std::any_of(tail.begin(), tail.end(), [](char c) { return !IsWhite(c) && c != '='; });
  return shape;
}

}  // namespace

int SplitValueList(std::vector<std::string>& list, std::string_view text,
                   std::string_view separator) {
  if (text.empty()) return 0;
  // Without a double quote or a full-width space the rules below come down
  // to the trimmed pieces that are not empty: taken as views, no copies.
  if (text.find('"') == std::string_view::npos && !HoldsWideSpace(text)) {
    std::size_t start = 0;
    if (!separator.empty())
      for (std::size_t at = text.find(separator); at != std::string_view::npos;
           at = text.find(separator, start)) {
        if (const std::string_view piece = tg::trim_view(text.substr(start, at - start));
            !piece.empty())
          list.emplace_back(piece);
        start = at + separator.size();
      }
    if (const std::string_view rest = tg::trim_view(text.substr(start)); !rest.empty())
      list.emplace_back(rest);
    // The elements the list held before lose their quotes all the same.
    for (std::string& element : list) StripElementQuotes(element);
    return static_cast<int>(list.size());
  }
  std::string s(text);
  ReplaceAll(s, kFullWidthSpace, " ");
  bool quoted = false;
  std::size_t start = 0;
  if (!separator.empty()) {
    for (std::size_t at = s.find(separator); at != std::string::npos;
         at = s.find(separator, start)) {
      std::string piece = s.substr(start, at - start);
      if (quoted && !list.empty()) {
        if (piece.find('"') != std::string::npos) {
          list.back() += piece;
          quoted = false;
        } else if (!piece.empty()) {
          list.back() += piece;
          list.back() += separator;
        }
      } else {
        piece = TrimLeft(piece);
        if (piece.size() > 1 && piece[0] == '"' && piece.find('"', 1) == std::string::npos) {
          piece += separator;
          list.push_back(std::move(piece));
          quoted = true;
        } else {
          piece = tg::trim_right(piece);
          if (!piece.empty()) list.push_back(std::move(piece));
        }
      }
      start = at + separator.size();
    }
  }
  std::string rest = s.substr(start);
  if (!rest.empty()) {
    if (quoted && !list.empty()) {
      list.back() += rest;
    } else {
      rest = tg::trim(rest);
      if (!rest.empty()) list.push_back(std::move(rest));
    }
  }
  for (std::string& element : list) StripElementQuotes(element);
  return static_cast<int>(list.size());
}

std::string FormatReal(int precision, bool integerForm, double value) {
  std::string s =
      precision < 1 ? fmt::format("{:f}", value) : fmt::format("{:.{}f}", value, precision - 1);
  if (s.size() > 1 && s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    s.erase(s.find_last_not_of('.') + 1);
  }
  if (s == "-0") s = "0";
  if (!integerForm && s.find('.') == std::string::npos) s += ".0";
  return s;
}

namespace {

// The number text after leading white space and a '+' sign, which
// std::from_chars does not take; a '-' stays for from_chars.
std::string_view NumberStart(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (IsWhite(text[i]) || text[i] == '\v' || text[i] == '\f')) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text[0] == '+' && (text.size() < 2 || text[1] != '-')) text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<int> ParseLeadingInt(std::string_view text) {
  const std::string_view t = NumberStart(text);
  int value = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (r.ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<double> ParseLeadingReal(std::string_view text) {
  const std::string_view t = NumberStart(text);
  double value = 0.0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (r.ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseWholeInt(std::string_view text) {
  int32_t v = 0;
  if (!tg::parse_int32(tg::trim(text), v)) return std::nullopt;
  return v;
}

std::optional<double> ParseFiniteReal(std::string_view text) {
  double v = 0.0;
  if (!tg::parse_double(tg::trim(text), v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseLogicalValue(std::string_view text) {
  bool value = false;
  if (!tg::parse_logical(tg::trim(text), value)) return std::nullopt;
  return value;
}

std::string LogicalValueNote(std::string_view file, std::size_t line, std::string_view key,
                             std::string_view text) {
  return fmt::format(
      "{}, line {}: {} = {} is not a logical value (T, F, .TRUE., .FALSE.): read as false", file,
      line, key, tg::trim(text));
}

bool OpenWholeTable(const std::string& path, tg::LineReader& reader, bool endedLines,
                    ErrorSlot error) {
  std::string bytes;
  const std::string found = tg::find_path(path);
  struct stat st;
  if (::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !tg::read_file_bytes(found, bytes))
    return FailOpen(error, path);
  reader.set_text(tg::is_valid_utf8(bytes) ? bytes : tg::decode_text(bytes), path);
  const std::size_t last = std::max<std::size_t>(reader.lines().size(), 1);
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return FailAtLine(error, path, "the file is empty", last);
  if (endedLines && bytes.back() != '\n')
    return FailAtLine(error, path, "the last line has no line end: the file is cut", last);
  return true;
}

bool FailAtLine(ErrorSlot error, std::string_view path, std::string_view detail, std::size_t line) {
  return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, detail),
              static_cast<int64_t>(line));
}

bool StripNamelistLine(std::string& line) {
  std::string_view v(line);
  const bool usable = StripNamelistView(v);
  line = std::string(v);
  return usable;
}

bool NamelistFile::Open(const std::string& path) {
  // A name from a file made elsewhere may differ in case from the file on disk.
  struct stat st;
  const std::string found = tg::find_path(path);
  std::string bytes;
  if (::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode) && tg::read_file_bytes(found, bytes)) {
    // Text that is UTF-8 already is kept as it stands, without a decoded copy.
    if (!tg::is_valid_utf8(bytes)) bytes = tg::decode_cp932(bytes);
    TakeText(std::move(bytes), found);
    return true;
  }
  TakeText({}, path);  // a failed open leaves no lines of an earlier file
  return false;
}

void NamelistFile::SetText(std::string_view decodedText, std::string name) {
  TakeText(std::string(decodedText), std::move(name));
}

void NamelistFile::TakeText(std::string text, std::string name) {
  m_text = std::move(text);
  m_name = std::move(name);
  m_position = 0;
  m_lines.clear();
  m_lineStrings.clear();
  m_lineStringsMade = false;
  m_indexed = false;
  // The line rules of every text reader: LF with an optional CR before it, a
  // last line without LF, no byte-order mark in the first line.
  tg::LineScanner scanner(m_text);
  for (std::string_view line; scanner.next(line);)
    m_lines.push_back({static_cast<std::size_t>(line.data() - m_text.data()), line.size()});
}

bool NamelistFile::NextLine(std::string& line) {
  if (m_position >= m_lines.size()) return false;
  line.assign(Line(m_position++));
  return true;
}

const std::vector<std::string>& NamelistFile::Lines() const {
  if (!m_lineStringsMade) {
    m_lineStrings.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) m_lineStrings.emplace_back(Line(i));
    m_lineStringsMade = true;
  }
  return m_lineStrings;
}

namespace {

// How a line reads when a value may continue onto it (see m_lineKind).
enum LineKind : std::uint8_t {
  kSkippedLine,  // nothing usable: blank, comment, "/"
  kEndingLine,   // a group line or an entry: the value ends before it
  kPlainPiece,   // one piece, the stripped line as it stands
  kSplitLine,    // only the splitter can tell
};

// The hash of a key's comparison form in a group.
// Eight bytes at a time, each word mixed in by a multiplication, the result
// mixed once more so that its low bits (the slot) depend on every byte.
std::size_t EntryHash(std::size_t group, std::string_view keyForm) {
  std::uint64_t h = (group + 1) * 0x9E3779B97F4A7C15ull ^ keyForm.size();
  const char* p = keyForm.data();
  std::size_t n = keyForm.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t last = 0;
  for (std::size_t k = 0; k < n; ++k)
    last |= std::uint64_t(static_cast<unsigned char>(p[k])) << (8 * k);
  h = (h ^ last) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

// One pass over the file, recording for the first occurrence of each group
// the first line of each key and where the group's search ends. A lookup then
// equals the search from the file's start that the format describes.
void NamelistFile::BuildIndex() {
  m_groups.clear();
  m_groupList.clear();
  m_lastGroupAsked.clear();
  m_lastGroupFound = -2;
  m_keyText.clear();
  m_entries.clear();
  m_slots.clear();
  m_lineKind.assign(m_lines.size(), kSkippedLine);
  m_openGroupAtEnd = 0;
  m_holdsNothing = true;
  const std::size_t lineCount = m_lines.size();
  m_entries.reserve(lineCount);
  std::ptrdiff_t current = -1;
  for (std::size_t i = 0; i < lineCount; ++i) {
    const LineShape shape = ShapeOf(Line(i));
    if (shape.slash) {
      m_openGroupAtEnd = 0;
      m_holdsNothing = false;
    }
    if (!shape.usable) continue;
    const std::string_view s = shape.stripped;
    m_holdsNothing = false;
    if (s[0] == '&') {
      m_lineKind[i] = kEndingLine;
      if (current >= 0) m_groupList[static_cast<std::size_t>(current)].end = i + 1;
      current = -1;
      m_openGroupAtEnd = i + 1;
      if (s.size() > 1) {
        auto [it, inserted] =
            m_groups.try_emplace(tg::to_upper_ascii(TrimLeft(s.substr(1))), m_groupList.size());
        if (inserted) {
          current = static_cast<std::ptrdiff_t>(m_groupList.size());
          m_groupList.push_back({lineCount, i});
        }
      }
      continue;
    }
    const std::optional<bool> entry = shape.entry;
    if (s.back() == '=' || entry == true)
      m_lineKind[i] = kEndingLine;
    else if (entry == false && shape.equals == std::string_view::npos && !shape.quote &&
             !shape.wideSpace)
      m_lineKind[i] = kPlainPiece;
    else
      m_lineKind[i] = kSplitLine;
    if (current < 0 || entry == false) continue;
    // The key of the entry, in its comparison form, after the keys before it.
    const std::size_t keyBegin = m_keyText.size();
    if (entry == true) {
      KeyFormInto(shape.key, m_keyText, keyBegin);
    } else {
      std::vector<std::string> pieces;
      if (SplitValueList(pieces, EntryForm(s), "=") < 2) continue;
      KeyFormInto(pieces[0], m_keyText, keyBegin);
    }
    const std::string_view form = std::string_view(m_keyText).substr(keyBegin);
    const auto group = static_cast<std::size_t>(current);
    EntryIndex& e = m_entries.emplace_back();
    e = {EntryHash(group, form), group, keyBegin, form.size(), i};
    // A plain key and one '=': the value is the text after the '='.
    if (entry == true && !shape.secondEquals) {
      e.plain = true;
      e.quoted = shape.quote;
      e.valueBegin = static_cast<std::size_t>(s.data() - m_text.data()) + shape.equals + 1;
      e.valueEnd = static_cast<std::size_t>(s.data() - m_text.data()) + s.size();
    }
  }
  // The table: a power of two at least twice the entries, so that a probe
  // meets a free slot after a step or two; the first entry of a key wins.
  std::size_t capacity = 16;
  while (capacity < 2 * m_entries.size()) capacity *= 2;
  m_slots.assign(capacity, 0);
  for (std::size_t k = 0; k < m_entries.size(); ++k) {
    const EntryIndex& e = m_entries[k];
    const std::string_view form = std::string_view(m_keyText).substr(e.keyBegin, e.keyLength);
    for (std::size_t slot = e.hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      if (m_slots[slot] == 0) {
        m_slots[slot] = static_cast<std::uint32_t>(k + 1);
        break;
      }
      const EntryIndex& held = m_entries[m_slots[slot] - 1];
      if (held.hash == e.hash && held.group == e.group &&
          std::string_view(m_keyText).substr(held.keyBegin, held.keyLength) == form)
        break;
    }
  }
  m_indexed = true;
}

std::ptrdiff_t NamelistFile::FindGroup(std::string_view group) {
  if (!m_indexed) BuildIndex();
  // Readers ask for the keys of one group after another: the last group
  // asked for is looked up once.
  if (m_lastGroupFound != -2 && group == m_lastGroupAsked) return m_lastGroupFound;
  const auto g = m_groups.find(LookupGroup(group));
  m_lastGroupAsked.assign(group);
  m_lastGroupFound = g == m_groups.end() ? -1 : static_cast<std::ptrdiff_t>(g->second);
  return m_lastGroupFound;
}

const NamelistFile::EntryIndex* NamelistFile::FindEntry(std::size_t group,
                                                        std::string_view keyForm) const {
  const std::size_t hash = EntryHash(group, keyForm);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (m_slots[slot] == 0) return nullptr;
    const EntryIndex& e = m_entries[m_slots[slot] - 1];
    if (e.hash == hash && e.group == group &&
        std::string_view(m_keyText).substr(e.keyBegin, e.keyLength) == keyForm)
      return &e;
  }
}

std::size_t NamelistFile::GroupLine(std::string_view group) {
  const std::ptrdiff_t g = FindGroup(group);
  return g < 0 ? 0 : m_groupList[static_cast<std::size_t>(g)].line + 1;
}

std::size_t NamelistFile::EntryLine(std::string_view group, std::string_view key) {
  const std::ptrdiff_t g = FindGroup(group);
  if (g < 0) return 0;
  const EntryIndex* e = FindEntry(static_cast<std::size_t>(g), LookupKey(key));
  return e == nullptr ? 0 : e->line + 1;
}

std::size_t NamelistFile::OpenGroupAtEnd() {
  if (!m_indexed) BuildIndex();
  return m_openGroupAtEnd;
}

bool NamelistFile::HoldsNothing() {
  if (!m_indexed) BuildIndex();
  return m_holdsNothing;
}

std::vector<std::size_t> NamelistFile::GroupLines() {
  if (!m_indexed) BuildIndex();
  std::vector<std::size_t> lines;
  lines.reserve(m_groupList.size());
  for (const GroupIndex& g : m_groupList) lines.push_back(g.line + 1);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string ReadNamelistValue(NamelistFile& file, std::string_view group, std::string_view key) {
  if (!file.m_indexed) file.BuildIndex();
  const std::string& wanted = LookupKey(key);
  if (wanted.empty()) return {};

  const std::size_t lineCount = file.LineCount();
  const std::ptrdiff_t g = file.FindGroup(group);
  if (g < 0) {
    file.SetPosition(lineCount);
    return {};
  }
  const NamelistFile::EntryIndex* e = file.FindEntry(static_cast<std::size_t>(g), wanted);
  if (e == nullptr) {
    file.SetPosition(file.m_groupList[static_cast<std::size_t>(g)].end);
    return {};
  }

  const std::size_t at = e->line;
  std::string_view s;
  std::string value;
  // A value without quotes (a number, a word) is taken as it stands: the
  // quote rules below leave it alone, unless a continuation line adds some.
  bool bare = false;
  if (e->plain) {
    // EntryValue's plain case, from what the index found on the line.
    const std::string_view tail = tg::trim_view(
        std::string_view(file.m_text).substr(e->valueBegin, e->valueEnd - e->valueBegin));
    bare = !e->quoted;
    if (bare) {
      value.assign(tail);
    } else {
      value = EntryForm(tail);
      StripElementQuotes(value);
    }
  } else {
    s = file.Line(at);
    StripNamelistView(s);
    value = EntryValue(s);
  }

  // Lines without '=' that follow continue the value: a list over several
  // lines. An entry ends the value, also one whose own value is empty
  // ("KEY ="), and so does a group line.
  std::vector<std::string> pieces;
  for (std::size_t j = at + 1; j < lineCount; ++j) {
    const std::uint8_t kind = file.m_lineKind[j];
    if (kind == kSkippedLine) continue;
    if (kind == kEndingLine) break;
    s = file.Line(j);
    StripNamelistView(s);
    std::string_view piece;
    if (kind == kPlainPiece) {
      piece = s;
    } else {
      pieces.clear();
      if (SplitValueList(pieces, MarkDoubledQuotes(s), "=") >= 2) break;
      if (pieces.empty()) continue;
      piece = pieces[0];
    }
    while (!value.empty() && value.back() == ',') value.pop_back();
    if (!value.empty()) value += ", ";
    value += piece;
    bare = false;
  }
  if (!bare) {
    if (value.find(',') == std::string::npos) {
      TrimChar(value, '\'');
      TrimChar(value, '"');
    }
    ReplaceChar(value, '\'', '"');
  }
  file.SetPosition(at + 1);
  ReplaceAll(value, kQuoteMark, "'");
  return value;
}

std::string FormatNamelistComment(std::string_view comment) {
  std::string c = tg::trim(comment);
  c.erase(0, std::min(c.find_first_not_of('!'), c.size()));
  c = tg::trim(c);
  if (c.empty()) return {};
  return "\t! " + c;
}

void WriteNamelistGroup(std::string& out, std::string_view group, std::string_view comment) {
  out += '&';
  out += group;
  out += FormatNamelistComment(comment);
  out += '\n';
}

void WriteNamelistCommentLine(std::string& out, std::string_view text) {
  out += '!';
  out += text;
  out += '\n';
}

namespace {

void WriteEntry(std::string& out, std::string_view key, std::string_view value,
                std::string_view comment) {
  out += key;
  out += " = ";
  out += value;
  out += ',';
  out += FormatNamelistComment(comment);
  out += '\n';
}

}  // namespace

void WriteNamelistLogical(std::string& out, std::string_view key, bool value,
                          std::string_view comment) {
  WriteEntry(out, key, value ? ".true." : ".false.", comment);
}

void WriteNamelistInteger(std::string& out, std::string_view key, int value,
                          std::string_view comment) {
  WriteEntry(out, key, fmt::format("{}", value), comment);
}

void WriteNamelistReal(std::string& out, std::string_view key, double value,
                       std::string_view comment, int precision) {
  WriteEntry(out, key, FormatReal(precision, false, value), comment);
}

void WriteNamelistString(std::string& out, std::string_view key, std::string_view value,
                         std::string_view comment, bool quote) {
  std::string text;
  if (quote) {
    std::string inner(value);
    ReplaceAll(inner, "'", "''");
    text = tg::trim("'" + inner + "'");
  } else {
    text = tg::trim(value);
  }
  if (text.empty()) return;
  WriteEntry(out, key, text, comment);
}

// ----- the reading rule -----------------------------------------------------

namespace {

std::string FormatLimit(double v) { return fmt::format("{}", v); }

// The edit distance of two ASCII names without regard to case (insertions,
// deletions and changes of one letter each), counted up to `limit` + 1.
std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::string x = tg::to_upper_ascii(a);
  const std::string y = tg::to_upper_ascii(b);
  if ((x.size() > y.size() ? x.size() - y.size() : y.size() - x.size()) > limit) return limit + 1;
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// The name of the group that a group line opens, as written.
std::string GroupNameOf(std::string line) {
  StripNamelistLine(line);
  return line.size() > 1 ? TrimLeft(std::string_view(line).substr(1)) : std::string();
}

std::string DescribeLimits(const ValueLimits& limits) {
  const bool low = std::isfinite(limits.low);
  const bool high = std::isfinite(limits.high);
  if (low && high)
    return fmt::format("outside {}{}..{}{}", limits.lowOpen ? "above " : "",
                       FormatLimit(limits.low), FormatLimit(limits.high),
                       limits.highOpen ? " (excluded)" : "");
  if (low)
    return fmt::format("not {} {}", limits.lowOpen ? "above" : "at least", FormatLimit(limits.low));
  return fmt::format("not {} {}", limits.highOpen ? "below" : "at most", FormatLimit(limits.high));
}

}  // namespace

bool CheckedNamelist::Open(const std::string& path) {
  m_error.reset();
  m_notes.clear();
  if (!m_file.Open(path)) return FailOpen(&m_error, path);
  return CheckWhole();
}

bool CheckedNamelist::SetText(std::string_view decodedText, std::string name) {
  m_error.reset();
  m_notes.clear();
  m_file.SetText(decodedText, std::move(name));
  return CheckWhole();
}

bool CheckedNamelist::CheckWhole() {
  const std::size_t lineCount = m_file.LineCount();
  const std::size_t last = std::max<std::size_t>(lineCount, 1);
  if (m_file.HoldsNothing()) return Fail("the file is empty", last);
  for (std::size_t i = 0; i < lineCount; ++i)
    if (m_file.Line(i).find('\0') != std::string_view::npos)
      return Fail("the line holds a NUL byte: the file is damaged", i + 1);
  if (const std::size_t open = m_file.OpenGroupAtEnd(); open != 0)
    return Fail(fmt::format("the file ends inside the group that begins on line {} (no '/' "
                            "line): it is cut",
                            open),
                last);
  return true;
}

bool CheckedNamelist::Result(ErrorSlot slot) const {
  if (m_error && slot != nullptr) *slot = m_error;
  return Ok();
}

void CheckedNamelist::PassNotes(ReadNotes* notes) const {
  if (notes != nullptr) notes->insert(notes->end(), m_notes.begin(), m_notes.end());
}

void CheckedNamelist::Note(std::string_view detail, std::size_t line) {
  m_notes.push_back(fmt::format("{}, line {}: {}", m_file.Name(), line, detail));
}

bool CheckedNamelist::Fail(std::string_view detail, std::size_t line) {
  if (!m_error)
    tg::gui::Fail(&m_error, tg::kErrorRead, fmt::format("{}: {}", m_file.Name(), detail),
                  static_cast<int64_t>(line));
  return false;
}

bool CheckedNamelist::FailMissingGroup(std::string_view group) {
  // A group line whose name is the wanted one misspelt is where the group
  // went; told there rather than at the end of the file.
  constexpr std::size_t kNear = 2;
  std::size_t best = kNear + 1;
  std::size_t at = 0;
  std::string found;
  for (const std::size_t line : m_file.GroupLines()) {
    const std::string name = GroupNameOf(std::string(m_file.Line(line - 1)));
    const std::size_t d = NameDistance(name, group, kNear);
    if (d < best) {
      best = d;
      at = line;
      found = name;
    }
  }
  if (at != 0)
    return Fail(fmt::format("the group &{} is missing: this line opens &{}, a group this file "
                            "does not have (a misspelt &{}?)",
                            group, found, group),
                at);
  return Fail(fmt::format("the group &{} is missing", group),
              std::max<std::size_t>(m_file.LineCount(), 1));
}

bool CheckedNamelist::RequireGroup(std::string_view group) {
  if (!Ok()) return false;
  if (m_file.GroupLine(group) != 0) return true;
  return FailMissingGroup(group);
}

bool CheckedNamelist::HasKey(std::string_view group, std::string_view key) {
  return m_file.EntryLine(group, key) != 0;
}

std::size_t CheckedNamelist::LineOf(std::string_view group, std::string_view key) {
  if (const std::size_t at = m_file.EntryLine(group, key); at != 0) return at;
  if (const std::size_t at = m_file.GroupLine(group); at != 0) return at;
  return std::max<std::size_t>(m_file.LineCount(), 1);
}

std::optional<std::string> CheckedNamelist::Value(std::string_view group, std::string_view key,
                                                  Need need) {
  if (!Ok()) return std::nullopt;
  // A value found leaves the file after its entry line, so that Position()
  // is the entry's 1-based line (LineOf without a second lookup).
  std::string v = ReadNamelistValue(m_file, group, key);
  if (!v.empty()) return v;
  if (need == Need::Required) {
    if (m_file.GroupLine(group) == 0)
      FailMissingGroup(group);
    else if (HasKey(group, key))
      Fail(fmt::format("{} has no value", key), LineOf(group, key));
    else
      Fail(fmt::format("&{} has no {}", group, key), LineOf(group, key));
  }
  return std::nullopt;
}

std::optional<int32_t> CheckedNamelist::ParseInt(std::string_view text, std::string_view key,
                                                 std::size_t line, ValueLimits limits) {
  if (!Ok()) return std::nullopt;
  const std::string_view t = tg::trim_view(text);
  int32_t v = 0;
  if (!tg::parse_int32(t, v)) {
    Fail(fmt::format("{} = {} is not a whole number", key, t), line);
    return std::nullopt;
  }
  if (!limits.Holds(v)) {
    Fail(fmt::format("{} = {} {}", key, t, DescribeLimits(limits)), line);
    return std::nullopt;
  }
  return v;
}

std::optional<double> CheckedNamelist::ParseReal(std::string_view text, std::string_view key,
                                                 std::size_t line, ValueLimits limits) {
  if (!Ok()) return std::nullopt;
  const std::string_view t = tg::trim_view(text);
  double v = 0.0;
  if (!tg::parse_double(t, v) || !std::isfinite(v)) {
    Fail(fmt::format("{} = {} is not a number", key, t), line);
    return std::nullopt;
  }
  if (!limits.Holds(v)) {
    Fail(fmt::format("{} = {} {}", key, t, DescribeLimits(limits)), line);
    return std::nullopt;
  }
  return v;
}

void CheckedNamelist::Text(std::string_view group, std::string_view key, std::string& member,
                           Need need) {
  if (auto v = Value(group, key, need)) member = std::move(*v);
}

void CheckedNamelist::Int(std::string_view group, std::string_view key, int32_t& member,
                          ValueLimits limits, Need need) {
  if (const auto v = Value(group, key, need))
    if (const auto n = ParseInt(*v, key, m_file.Position(), limits)) member = *n;
}

void CheckedNamelist::Real(std::string_view group, std::string_view key, double& member,
                           ValueLimits limits, Need need) {
  if (const auto v = Value(group, key, need))
    if (const auto x = ParseReal(*v, key, m_file.Position(), limits)) member = *x;
}

void CheckedNamelist::Logical(std::string_view group, std::string_view key, bool& member,
                              Need need) {
  const auto v = Value(group, key, need);
  if (!v) return;
  // The engines' rule, so that a file reads alike on both sides.
  if (const auto value = ParseLogicalValue(*v)) {
    member = *value;
    return;
  }
  member = false;
  m_notes.push_back(LogicalValueNote(m_file.Name(), m_file.Position(), key, *v));
}

std::optional<std::vector<double>> CheckedNamelist::Reals(std::string_view group,
                                                          std::string_view key, std::size_t count,
                                                          bool all, Need need) {
  const auto v = Value(group, key, need);
  if (!v) return std::nullopt;
  std::vector<std::string> parts;
  parts.reserve(count + 1);
  SplitValueList(parts, *v, " ");
  const std::size_t line = m_file.Position();
  if (all && parts.size() < count) {
    Fail(fmt::format("{} = {} holds {} values where it takes {}", key, *v, parts.size(), count),
         line);
    return std::nullopt;
  }
  // Further parts are not read.
  if (parts.size() > count) parts.resize(count);
  std::vector<double> out;
  out.reserve(parts.size());
  for (const std::string& p : parts) {
    const auto x = ParseReal(p, key, line);
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

}  // namespace tg::gui
