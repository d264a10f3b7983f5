// Per variable: the normal line, the uniform line and the weight k; the
// Weibull line of the source is not carried over.
#include "gale3/run_mixed_param.h"

#include <array>
#include <string>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {

namespace {

struct MixedRow {
  double k = 0, an = 0, bn = 0, au = 0, bu = 0;
};

// The weight from line 1: columns 3-12 as a number with its blanks ignored
// (an all-blank field is zero).
bool read_weight(LineReader& source, double& k) {
  std::string line;
  if (!source.next(line)) return false;
  std::string field = line.size() > 2 ? line.substr(2, 10) : std::string();
  std::erase(field, ' ');
  if (field.empty()) {
    k = 0;
    return true;
  }
  return parse_double(field, k);
}

// Lines 1 to 4 of a source; a read status of FreeReader (the weight that
// cannot be read is kReadBadValue). Each line holds its whole record.
int read_source(LineReader& source, MixedRow& row) {
  if (!read_weight(source, row.k)) return source.at_end() && source.line_number() == 0 ? kReadEnd : kReadBadValue;
  FreeReader reader(source);
  double weibull = 0;
  int status = reader.skip_line();
  if (status == kReadOk) status = reader.read_row(row.an, weibull, row.au);
  if (status == kReadOk) status = reader.read_row(row.bn, weibull, row.bu);
  return status;
}

}  // namespace

void mixed_param(const std::string& sid, const std::string& zck_folder) {
  // All five sources are read before the table of an earlier run is
  // replaced; a source that cannot be read is error stop 2 with its line.
  std::array<MixedRow, 5> rows;
  for (int i = 1; i <= 5; ++i) {
    const std::string source_path = zck_folder + "Mixed" + sid + "_z" + std::to_string(i) + ".txt";
    console(FreeLine() << "path=" << source_path);
    LineReader source;
    open_input(source, source_path);
    const int status = read_source(source, rows[std::size_t(i - 1)]);
    if (status != kReadOk) read_error_stop(source, status);
  }
  TextOut table(zck_folder + "Mixed" + sid + ".txt");
  table.line(FreeLine() << ", an, bn, au, bu, k");
  for (int i = 1; i <= 5; ++i) {
    const MixedRow& row = rows[std::size_t(i - 1)];
    std::string line = "z" + std::to_string(i) + ",";
    for (double v : {row.an, row.bn, row.au, row.bu}) {
      append_e(line, v, 15, 9);
      line += ',';
    }
    append_f(line, row.k, 10, 4);
    table.line(line);
  }
}

void run_mixed_param(const Gale3Run& run) { mixed_param(run.sid, step_folder(run, kZCkFolder)); }

}  // namespace tg::gale3
