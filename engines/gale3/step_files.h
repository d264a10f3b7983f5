// Opening the input and result files of the steps. Names are looked up
// without regard to case, so a file written under another spelling is read,
// and replaced, as the same file.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/free_format.h"
#include "common/text.h"

namespace tg::gale3 {

// Opens an input text file; a file that cannot be opened is error stop 1
// with the system's error number and the path.
void open_input(LineReader& reader, const std::string& path);

// A result text file, created or replaced at construction (error stop 1 with
// the system's error number and the path when it cannot be opened). Lines end
// in LF. Every line reaches the file at once, so what was written before an
// error stop stays in the file.
class TextOut {
 public:
  explicit TextOut(const std::string& path);
  void line(std::string_view text);
  void line(const FreeLine& free_line) { line(free_line.str()); }
  void close() { out_.close(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::ofstream out_;
};

// Lines of a result file held until every input of the step has been read,
// then written by write() (which replaces the file as TextOut does).
class PendingText {
 public:
  void line(std::string_view text) { lines_.emplace_back(text); }
  void line(const FreeLine& free_line) { line(free_line.str()); }
  void write(const std::string& path) const {
    TextOut out(path);
    for (const std::string& l : lines_) out.line(l);
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tg::gale3
