#include "common/text.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace tg {

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Text files are mostly ASCII: eight bytes without a high bit at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += len;
  }
  return true;
}

static std::string_view without_bom(std::string_view text) {
  return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

std::string decode_text(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(without_bom(bytes));
  return decode_cp932(bytes);
}

std::string decode_cp932(std::string_view bytes) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  out.reserve(bytes.size() * 3 / 2 + 16);
  std::string in(bytes);
  char* inp = in.data();
  std::size_t inleft = in.size();
  char buf[4096];
  while (inleft > 0) {
    char* outp = buf;
    std::size_t outleft = sizeof buf;
    const std::size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    out.append(buf, static_cast<std::size_t>(outp - buf));
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // A byte sequence code page 932 does not define: keep a visible mark.
      out += "\xEF\xBF\xBD";
      ++inp;
      --inleft;
    }
  }
  iconv_close(cd);
  return out;
}

bool read_file_bytes(const std::string& path, std::string& out) {
  return read_file_status(path, out) == 0;
}

int read_file_status(const std::string& path, std::string& out) {
  // One read into a buffer of the file's size: the engines read tables of
  // hundreds of megabytes, and every extra copy shows in their run time.
  // The memory `out` holds already is read into as it is: a caller that reads
  // many files through one buffer does not have it zero-filled each time.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.clear();
    return errno != 0 ? errno : ENOENT;
  }
  struct stat st {};
  // A folder opens on Linux, and reading it fails: it reads as a file that
  // cannot be read.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    out.clear();
    return EIO;
  }
  // The size is a hint: a file that grows or a device without a size is read
  // to its end all the same. A regular file that gives fewer bytes than asked
  // is at its end: the runs read thousands of small files, and a second read
  // for each would only confirm that.
  const bool regular = S_ISREG(st.st_mode);
  std::size_t used = 0;
  out.resize(regular && st.st_size > 0 ? std::size_t(st.st_size) + 1 : 1 << 16);
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const std::size_t asked = out.size() - used;
    const ssize_t n = ::read(fd, out.data() + used, asked);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) used += std::size_t(n);
    if (n <= 0 || (regular && std::size_t(n) < asked)) {
      const bool ok = n >= 0;
      ::close(fd);
      out.resize(ok ? used : 0);
      return ok ? 0 : EIO;
    }
  }
}

int open_status(const std::string& path) {
  errno = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return EIO;
  }
  return errno != 0 ? errno : ENOENT;
}

std::string_view trim_view(std::string_view t) {
  std::size_t b = 0, e = t.size();
  while (b < e && is_blank(t[b])) ++b;
  while (e > b && is_blank(t[e - 1])) --e;
  return t.substr(b, e - b);
}

std::string trim(std::string_view t) { return std::string(trim_view(t)); }

std::string trim_right(std::string_view t) {
  std::size_t e = t.size();
  while (e > 0 && is_blank(t[e - 1])) --e;
  return std::string(t.substr(0, e));
}

std::string to_upper_ascii(std::string_view t) {
  std::string s(t);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Decodes one UTF-8 character at s[i]; returns its length (1 for a stray byte).
static int next_char(std::string_view s, std::size_t i, uint32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80             ? 1
            : (c & 0xE0) == 0xC0 ? 2
            : (c & 0xF0) == 0xE0 ? 3
            : (c & 0xF8) == 0xF0 ? 4
                                 : 1;
  if (i + len > s.size()) len = 1;
  cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  return len;
}

// Code page 932 gives one byte to ASCII and half-width katakana, two to the rest.
static int char_columns(uint32_t cp) {
  if (cp < 0x80) return 1;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
  return 2;
}

int display_width(std::string_view s) {
  int w = 0;
  for (std::size_t i = 0; i < s.size();) {
    uint32_t cp;
    const int len = next_char(s, i, cp);
    w += char_columns(cp);
    i += len;
  }
  return w;
}

std::string pad_columns(std::string_view s, int columns) {
  std::string out;
  int w = 0;
  for (std::size_t i = 0; i < s.size();) {
    uint32_t cp;
    const int len = next_char(s, i, cp);
    const int cw = char_columns(cp);
    if (w + cw > columns) break;
    out.append(s.substr(i, len));
    w += cw;
    i += len;
  }
  out.append(static_cast<std::size_t>(columns - w), ' ');
  return out;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t e = end;
    if (e > start && text[e - 1] == '\r') --e;
    lines.emplace_back(text.substr(start, e - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool LineReader::open(const std::string& path) {
  std::string bytes;
  if (!read_file_bytes(path, bytes)) return false;
  // Text that is UTF-8 already is split as it stands, without a decoded copy.
  if (is_valid_utf8(bytes))
    set_text(bytes, path);
  else
    set_text(decode_text(bytes), path);
  return true;
}

void LineReader::set_text(std::string_view decoded_text, std::string name) {
  lines_ = split_lines(without_bom(decoded_text));
  pos_ = 0;
  name_ = std::move(name);
}

bool LineReader::next(std::string& line) {
  if (pos_ >= lines_.size()) return false;
  line = lines_[pos_++];
  return true;
}

}  // namespace tg
