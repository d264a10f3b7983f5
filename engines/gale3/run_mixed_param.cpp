// Per variable: the normal line, the uniform line and the weight k; the
// Weibull line of the source is not carried over.
#include "gale3/run_mixed_param.h"

#include <string>

#include "common/console.h"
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

bool read_source(LineReader& source, MixedRow& row) {
  if (!read_weight(source, row.k)) return false;
  FreeReader reader(source);
  double weibull = 0;
  if (reader.skip_line() != kReadOk) return false;
  if (reader.read(row.an, weibull, row.au) != kReadOk) return false;
  return reader.read(row.bn, weibull, row.bu) == kReadOk;
}

}  // namespace

void mixed_param(const std::string& sid, const std::string& zck_folder) {
  TextOut table(zck_folder + "Mixed" + sid + ".txt");
  table.line(FreeLine() << ", an, bn, au, bu, k");
  for (int i = 1; i <= 5; ++i) {
    const std::string source_path = zck_folder + "Mixed" + sid + "_z" + std::to_string(i) + ".txt";
    console(FreeLine() << "path=" << source_path);
    LineReader source;
    open_input(source, source_path);
    MixedRow row;
    if (!read_source(source, row)) return;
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
