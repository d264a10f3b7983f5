// A text file read line by line in chunks, so that memory stays bounded
// however long the file is. Lines end as for LineReader (LF with an optional
// CR before it; a last line without LF still counts); the bytes are handed on
// undecoded, which suits the numeric record files read this way. A leading
// UTF-8 byte-order mark is no part of the first line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tg {

class LineStream {
 public:
  // `chunk_bytes` is the size of one read; lines longer than a chunk still
  // come whole (the buffer grows to hold them).
  explicit LineStream(std::size_t chunk_bytes = std::size_t(1) << 20);

  // False when the file cannot be opened; errno tells why.
  bool open(const std::string& path);
  // The next line, valid until the next call; false at the end of the file.
  // A read error also ends the lines and sets failed().
  bool next(std::string_view& line);
  // 1-based number of the line that next() returned last.
  std::size_t line_number() const { return m_line; }
  const std::string& name() const { return m_name; }
  bool failed() const { return m_failed; }

 private:
  bool fill();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> m_file;
  std::string m_buffer;
  std::size_t m_begin = 0;  // first byte not yet returned
  std::size_t m_end = 0;    // one past the last byte read
  std::size_t m_chunk = 0;
  std::size_t m_line = 0;
  bool m_eof = true;
  bool m_failed = false;
  std::string m_name;
};

}  // namespace tg
