/*
 * Turns the typhoon statistics into text files and back. Each writer builds the complete text in
 * one string and passes it to WriteFileTo in a single call. Each reader fills a local record and
 * hands it to the caller only after the last check, so a refusal halfway through never leaves a
 * partly filled result. The fitted parameters go through the namelist reader; the other three
 * kinds go through ReadDrawDataTable, which gets a table of sections and a callback that stores
 * the rows. The column order of a writer and its reader must change together, because rows are
 * read by position.
 */
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"

#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

// Only the reader uses this constant. WriteOdmDrawData spells the same name out in its first
// literal, so a rename has to touch both.
constexpr const char* kOdmGroup = "ODM_Parameter";

// Element k of `list`, or the missing-point marker when the list is shorter.
double At(const std::vector<double>& list, std::size_t k) {
  // The test against the size comes first, so a list shorter than the one driving the loop is not
  // indexed past its end. With three dp and two rm values, row k = 2 gets the marker for rm.
  return DrawDataValue(k < list.size() ? list[k] : kNoDataValue);
}

void WriteOdmRow(std::string& out, const char* key, const OdmParameterGroup& g) {
  // ReadOdmDrawData takes these five numbers by position, so their order is part of the format.
  // Five decimals round the value: 0.123456 is stored as 0.12346.
  out += fmt::format("{} = {:.5f} {:.5f} {:.5f} {:.5f} {:.5f}\t! Mu, Sigma, C, K, A\n", key,
                     DrawDataValue(g.Mu), DrawDataValue(g.Sigma), DrawDataValue(g.C),
                     DrawDataValue(g.K), DrawDataValue(g.A));
}

}  // namespace

bool WriteOdmDrawData(const std::string& path, const OdmParameters& p, FileWriteGroup* group) {
  std::string out = "&ODM_Parameter\n";
  WriteOdmRow(out, "Dp", p.Dp);
  WriteOdmRow(out, "Rm", p.Rm);
  WriteOdmRow(out, "Cc", p.Cc);
  WriteOdmRow(out, "Th", p.Th);
  // The line holding only a slash closes the group. These reals get six decimals, one more than
  // the rows above, and Factorial is written as a plain integer.
  out += fmt::format("\nDmin_z = {:f}\nDmin_r = {:f}\n\nRambda_m = {:f}\nFactorial = {}\n/\n",
                     DrawDataValue(p.Dmin_z), DrawDataValue(p.Dmin_r), DrawDataValue(p.Rambda_m),
                     p.Factorial);
  return WriteFileTo(group, path, out);
}

bool ReadOdmDrawData(const std::string& path, OdmParameters& p, ErrorSlot error) {
  p = OdmParameters();
  CheckedNamelist file;
  if (!file.Open(path) || !file.RequireGroup(kOdmGroup)) return file.Result(error);
  // The values gather here and not in p, so p still has its defaults if a later entry is refused.
  OdmParameters read;
  // Pairs each key with the group it fills. The loop carries on after a row that yields no values;
  // the Ok() test further down turns such a row into a refusal of the whole file.
  for (auto [key, g] : {std::pair{"Dp", &read.Dp}, std::pair{"Rm", &read.Rm},
                        std::pair{"Cc", &read.Cc}, std::pair{"Th", &read.Th}})
    if (const auto v = file.Reals(kOdmGroup, key, 5, true, Need::Required))
      *g = OdmParameterGroup{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4]};
  // The results of these calls are not tested one by one, since Ok() below answers for all of
  // them. kAnyValue means that no range is applied to the values here.
  file.Real(kOdmGroup, "Dmin_z", read.Dmin_z, kAnyValue, Need::Required);
  file.Real(kOdmGroup, "Dmin_r", read.Dmin_r, kAnyValue, Need::Required);
  file.Real(kOdmGroup, "Rambda_m", read.Rambda_m, kAnyValue, Need::Required);
  file.Int(kOdmGroup, "Factorial", read.Factorial, kAnyValue, Need::Required);
  if (!file.Ok()) return file.Result(error);
  p = read;
  return true;
}

bool WriteIncidenceDrawData(const std::string& path, const IncidenceData& d,
                            FileWriteGroup* group) {
  // A heading line is written for each section even when its list is empty, and the headings
  // follow the order of kSections in ReadIncidenceDrawData.
  std::string out = "#The number of annual typhoons (Year, Number)\n";
  for (const YearCount& c : d.YearCounts) out += fmt::format("{}, {}\n", c.Year, c.Number);
  out += "#Generating frequency (Count, Number, Factorial, Incidence, Poisson)\n";
  for (const FrequencyEntry& f : d.Frequencies)
    out += fmt::format("{}, {}, {}, {:f}, {:f}\n", f.Count, f.Number, f.Factorial,
                       DrawDataValue(f.Incidence), DrawDataValue(f.Poisson));
  out += "#Year(begin), Year(end), Rambda_m\n";
  out += fmt::format("{}, {}, {:f}\n", d.YearBegin, d.YearEnd, DrawDataValue(d.Rambda_m));
  return WriteFileTo(group, path, out);
}

bool ReadIncidenceDrawData(const std::string& path, IncidenceData& d, ErrorSlot error) {
  // (Year, Number); (Count, Number, Factorial, Incidence, Poisson); one row
  // of the period and the rate.
  static constexpr DrawDataSection kSections[] = {{2, 2, {}}, {5, 5, {}}, {3, 3, 1}};
  // Starts from a copy of d, so that new rows land behind those already there while d itself stays
  // as it was until the end.
  IncidenceData read = d;
  // The lengths before reading limit the ascending checks to rows of this file. If d already ends
  // with 1990 and the file starts with 1980, the size still equals years and 1980 is accepted; a
  // second 1980 after it is refused.
  const std::size_t years = read.YearCounts.size(), counts = read.Frequencies.size();
  // The missing-point marker stands for a value that could not be computed.
  const auto probability = [](double v) { return v == kNoDataValue || (v >= 0.0 && v <= 1.0); };
  if (!ReadDrawDataTable(
          path, kSections,
          [&](int section, const DrawDataRow& row) {
            if (section == 0) {
              const YearCount y{row.Int(0), row.Int(1)};
              // The checks form one chain, so a row is refused for the first reason that applies.
              if (y.Number < 0)
                row.Refuse(
                    fmt::format("{} typhoons in {}: a count is 0 or more", y.Number, y.Year));
              else if (read.YearCounts.size() > years && y.Year <= read.YearCounts.back().Year)
                row.Refuse(fmt::format("the year {} does not follow {}", y.Year,
                                       read.YearCounts.back().Year));
              // A refused row is pushed too, because Refuse does not leave the callback. It goes
              // no further than the local copy, which is dropped when the table reader returns
              // false.
              read.YearCounts.push_back(y);
            } else if (section == 1) {
              const FrequencyEntry f{row.Int(0), row.Int(1), row.Int(2), row.Real(3), row.Real(4)};
              // The signs are checked first, then the probabilities, and the order against the
              // previous row last.
              if (f.Count < 0 || f.Number < 0 || f.Factorial < 0)
                row.Refuse(fmt::format("count {}, years {}, factorial {}: each is 0 or more",
                                       f.Count, f.Number, f.Factorial));
              else if (!probability(f.Incidence) || !probability(f.Poisson))
                row.Refuse(fmt::format("incidence {} or Poisson probability {} is not within 0..1",
                                       f.Incidence, f.Poisson));
              else if (read.Frequencies.size() > counts && f.Count <= read.Frequencies.back().Count)
                row.Refuse(fmt::format("the count {} does not follow {}", f.Count,
                                       read.Frequencies.back().Count));
              read.Frequencies.push_back(f);
            } else {
              // The period and the rate replace the values copied from d, unlike the rows of the
              // first two sections, which are appended.
              read.YearBegin = row.Int(0);
              read.YearEnd = row.Int(1);
              read.Rambda_m = row.Real(2);
              // Equal years pass, so a period of a single year such as 2000 to 2000 is valid.
              if (read.YearBegin > read.YearEnd)
                row.Refuse(fmt::format("the period {} to {} runs backwards", read.YearBegin,
                                       read.YearEnd));
              else if (read.Rambda_m < 0.0 && read.Rambda_m != kNoDataValue)
                row.Refuse(fmt::format("the annual rate {} is below 0", read.Rambda_m));
            }
          },
          error))
    return false;
  d = std::move(read);
  return true;
}

bool WriteCorrelDrawData(const std::string& path, const std::vector<CorrelRow>& rows,
                         FileWriteGroup* group) {
  std::string out = "#dp, rm, cc, theta, dmin\n";
  for (const CorrelRow& r : rows)
    out += fmt::format("{:f}, {:f}, {:f}, {:f}, {:f}\n", DrawDataValue(r[0]), DrawDataValue(r[1]),
                       DrawDataValue(r[2]), DrawDataValue(r[3]), DrawDataValue(r[4]));
  return WriteFileTo(group, path, out);
}

bool ReadCorrelDrawData(const std::string& path, std::vector<CorrelRow>& rows, ErrorSlot error) {
  // One section whose rows have at least five and at most five values, matching the width of
  // CorrelRow.
  static constexpr DrawDataSection kSections[] = {{5, 5, {}}};
  std::vector<CorrelRow> read = rows;
  if (!ReadDrawDataTable(
          path, kSections,
          [&](int, const DrawDataRow& row) {
            read.push_back({row.Real(0), row.Real(1), row.Real(2), row.Real(3), row.Real(4)});
          },
          error))
    return false;
  rows = std::move(read);
  return true;
}

bool WriteCorrelExpectDrawData(const std::string& path, const CorrelationSamples& s,
                               FileWriteGroup* group) {
  std::string out = "#dp, dp_x, rm, rm_x, cc, cc_x, F\n";
  // The length of dp decides the number of rows. With three dp and five rm values, three rows are
  // written and the last two rm values are left out.
  for (std::size_t k = 0; k < s.dp.size(); ++k)
    out += fmt::format("{:f}, {:f}, {:f}, {:f}, {:f}, {:f}, {:f}\n", At(s.dp, k), At(s.dp_x, k),
                       At(s.rm, k), At(s.rm_x, k), At(s.cc, k), At(s.cc_x, k), At(s.F, k));
  out += "#theta, theta_x\n";
  for (std::size_t k = 0; k < s.theta.size(); ++k)
    out += fmt::format("{:f}, {:f}\n", At(s.theta, k), At(s.theta_x, k));
  out += "#Dmin, Dmin_x\n";
  for (std::size_t k = 0; k < s.dmin.size(); ++k)
    out += fmt::format("{:f}, {:f}\n", At(s.dmin, k), At(s.dmin_x, k));
  return WriteFileTo(group, path, out);
}

bool ReadCorrelExpectDrawData(const std::string& path, CorrelationSamples& s, ErrorSlot error) {
  // Seven values (an eighth is Y); theta, theta_x; dmin, dmin_x.
  static constexpr DrawDataSection kSections[] = {{7, 8, {}}, {2, 2, {}}, {2, 2, {}}};
  // Works on a copy that already holds the earlier samples, so a refusal in the third section also
  // discards what the first two added.
  CorrelationSamples read = s;
  if (!ReadDrawDataTable(
          path, kSections,
          [&](int section, const DrawDataRow& row) {
            // Each row adds one element to all eight lists. The lists therefore stay aligned by
            // index if they had equal lengths before the read.
            if (section == 0) {
              read.dp.push_back(row.Real(0));
              read.dp_x.push_back(row.Real(1));
              read.rm.push_back(row.Real(2));
              read.rm_x.push_back(row.Real(3));
              read.cc.push_back(row.Real(4));
              read.cc_x.push_back(row.Real(5));
              read.F.push_back(row.Real(6));
              // The second argument is the fallback for a missing eighth value.
              // WriteCorrelExpectDrawData writes seven columns, so its files take this path: the
              // row 1, 2, 3, 4, 5, 6, 7 gives Y = 2.
              read.Y.push_back(row.Real(7, row.Real(1)));
            } else if (section == 1) {
              read.theta.push_back(row.Real(0));
              read.theta_x.push_back(row.Real(1));
            } else {
              read.dmin.push_back(row.Real(0));
              read.dmin_x.push_back(row.Real(1));
            }
          },
          error))
    return false;
  s = std::move(read);
  return true;
}

}  // namespace tg::gui
