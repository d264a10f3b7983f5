/*
 * Hands out a file's lines as views into one buffer. open reads the first chunk and steps over a
 * byte-order mark; next searches the unread bytes for LF and calls fill when there is none. fill
 * moves or reallocates the buffer, which is why a view lasts until the next call.
 */
#include "common/line_stream.h"

#include <cerrno>
#include <cstring>

#include "common/text.h"

namespace tg {

LineStream::LineStream(std::size_t chunk_bytes) : m_chunk(chunk_bytes < 16 ? 16 : chunk_bytes) {}

bool LineStream::open(const std::string& path) {
  m_file.reset(std::fopen(path.c_str(), "rb"));
  m_name = path;
  m_begin = m_end = 0;
  m_line = 0;
  m_failed = false;
  // After a failed open this makes next() return false without touching the null file.
  m_eof = !m_file;
  if (!m_file) return false;
  m_buffer.resize(m_chunk);
  // The first chunk (at least 16 bytes) holds a byte-order mark whole.
  fill();
  if (std::string_view(m_buffer.data(), m_end).starts_with(kUtf8Bom)) m_begin = kUtf8Bom.size();
  return true;
}

// Moves the unread bytes to the front and reads one more chunk after them.
bool LineStream::fill() {
  if (m_eof) return false;
  const std::size_t rest = m_end - m_begin;
  if (m_begin > 0 && rest > 0) std::memmove(m_buffer.data(), m_buffer.data() + m_begin, rest);
  m_begin = 0;
  m_end = rest;
  // Room for a full chunk behind the kept bytes: with 16-byte chunks and 10 bytes left, the buffer
  // grows to 26.
  if (m_buffer.size() - m_end < m_chunk) m_buffer.resize(m_end + m_chunk);
  const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_chunk, m_file.get());
  m_end += got;
  if (got < m_chunk) {
    m_eof = true;
    if (std::ferror(m_file.get())) m_failed = true;
  }
  return got > 0;
}

bool LineStream::next(std::string_view& line) {
  std::size_t searched = m_begin;
  for (;;) {
    const char* base = m_buffer.data();
    const void* nl =
        searched < m_end ? std::memchr(base + searched, '\n', m_end - searched) : nullptr;
    if (nl) {
      const std::size_t at = std::size_t(static_cast<const char*>(nl) - base);
      std::size_t e = at;
      if (e > m_begin && base[e - 1] == '\r') --e;
      line = std::string_view(base + m_begin, e - m_begin);
      m_begin = at + 1;
      ++m_line;
      return true;
    }
    const std::size_t offset = m_end - m_begin;
    if (!fill()) break;
    // fill moved the unread bytes to index 0, so their old count is where the new bytes start.
    searched = offset;
  }
  // After a read error the cut-off line is dropped. A file ending in LF has nothing left here, so
  // no extra empty line appears.
  if (m_failed || m_begin >= m_end) return false;
  // The last line, without LF.
  const char* base = m_buffer.data();
  std::size_t e = m_end;
  if (e > m_begin && base[e - 1] == '\r') --e;
  line = std::string_view(base + m_begin, e - m_begin);
  m_begin = m_end;
  ++m_line;
  return true;
}

}  // namespace tg
