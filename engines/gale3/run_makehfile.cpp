// Site model file of the decomposition path: the direction and distance
// statistics, the margins of z1..z5 and the transformation of one site,
// gathered from <sid>DirDs.txt, Mixed<sid>.txt and matrix<sid>.txt into
// step4/h<sid>.txt, the input of the decomposition-based simulation.
#include <string>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/text.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

// Five values, each as E15.9 followed by a TAB.
std::string e15_tab_row(const double (&values)[5]) {
  std::string row;
  for (double v : values) {
    append_e(row, v, 15, 9);
    row += '\t';
  }
  return row;
}

// One line read as text: at most 200 columns, trailing blanks removed.
std::string read_text_line(LineReader& file, const std::string& path) {
  std::string line;
  if (!file.next(line)) {
    error_stop(kErrorRead, kReadEnd,
               path + ": the file ends before line " + std::to_string(file.line_number() + 1));
  }
  if (display_width(line) > 200) line = pad_columns(line, 200);
  return trim_right(line);
}

void read_reals(FreeReader& reader, double (&values)[5]) {
  const int status = reader.read_row(values[0], values[1], values[2], values[3], values[4]);
  if (status != kReadOk) read_error_stop(reader.lines(), status);
}

void MakeHFile(const std::string& sid, const std::string& dirds, const std::string& zck,
               const std::string& step4, const std::string& work_folder) {
  // Three constant entries of the model file; no reader uses them.
  const auto constant = static_cast<double>(0.00135f);

  // The trace and the model file are written once every input has been
  // read, so an input that cannot be read leaves those of an earlier run.
  PendingText trace;
  console(FreeLine() << "sid=" << sid);

  const std::string model_path = step4 + "h" + sid + ".txt";
  trace.line(model_path);
  console(FreeLine() << "path for Hfile=" << model_path);
  PendingText model;

  const std::string dirds_path = dirds + sid + "DirDs.txt";
  trace.line(dirds_path);
  LineReader dirds_file;
  open_input(dirds_file, dirds_path);
  FreeReader dirds_reader(dirds_file);
  std::string header;
  for (int i = 0; i < 2; ++i) {
    const int status = dirds_reader.read(header);
    if (status != kReadOk) read_error_stop(dirds_file, status);
  }
  // The first data line is taken whatever station it names: the file holds
  // the one site of this run, so its ID is echoed and not checked.
  int32_t site_id = 0;
  double aDs = 0, aDir = 0, bDir = 0, oc = 0;
  const int status = dirds_reader.read(site_id, aDs, aDir, bDir, oc);
  if (status != kReadOk) {
    error_stop(kErrorInternal, status,
               (FreeLine() << "Specified ID is not found. [" << dirds_path << "]").str());
  }
  console(FreeLine() << "Site ID, aDs, aDir, bDir, Oc");
  std::string echo = fmt_i(site_id, 4);
  for (double v : {aDs, aDir, bDir, oc}) {
    append_f(echo, v, 18, 4);
    echo += ' ';
  }
  console_line(echo);
  trace.line(FreeLine() << site_id << oc);

  std::string line1;
  for (double v : {oc, aDs, aDir, bDir}) {
    append_e(line1, v, 15, 9);
    line1 += ' ';
  }
  model.line(line1);

  // The margins file is written as Mixed<sid>.txt; the lookup ignores case.
  const std::string margins_path = zck + "mixed" + sid + ".txt";
  trace.line(margins_path);
  LineReader margins_file;
  open_input(margins_file, margins_path);
  FreeReader margins_reader(margins_file);
  if (const int st = margins_reader.read(header); st != kReadOk) read_error_stop(margins_file, st);
  double margin[5][5] = {};
  for (auto& row : margin) {
    std::string label;
    double(&r)[5] = row;
    const int st = margins_reader.read_row(label, r[0], r[1], r[2], r[3], r[4]);
    if (st != kReadOk) read_error_stop(margins_file, st);
  }
  for (const auto& row : margin) model.line(e15_tab_row(row));
  console(FreeLine() << "MPDF of z to be written into ***H file");
  console(FreeLine() << "an bn aw bn mix-parameter");
  for (const auto& row : margin) console_line(e15_tab_row(row));

  const std::string matrix_path = step4 + "matrix" + sid + ".txt";
  trace.line(matrix_path);
  LineReader matrix_file;
  open_input(matrix_file, matrix_path);
  FreeReader matrix_reader(matrix_file);
  std::string line7;
  for (int i = 0; i < 3; ++i) {
    append_e(line7, constant, 15, 9);
    line7 += '\t';
  }
  model.line(line7);

  model.line(FreeLine() << read_text_line(matrix_file, matrix_path));
  double mean[5] = {};
  read_reals(matrix_reader, mean);
  model.line(e15_tab_row(mean));
  model.line(FreeLine() << read_text_line(matrix_file, matrix_path));
  for (int r = 0; r < 5; ++r) {
    double row[5] = {};
    read_reals(matrix_reader, row);
    model.line(e15_tab_row(row));
  }
  trace.write(work_folder + "trace_MakeHFile.txt");
  model.write(model_path);
}

}  // namespace

void run_makehfile(const Gale3Run& run) {
  const std::string dirds = step_folder(run, kDirDsFolder);
  const std::string zck = step_folder(run, kZCkFolder);
  const std::string step4 = step_folder(run, kStep4Folder);
  MakeHFile(run.sid, dirds, zck, step4, run.work_folder);
}

}  // namespace tg::gale3
