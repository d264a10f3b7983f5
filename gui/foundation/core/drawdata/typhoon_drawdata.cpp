#include "gui/foundation/core/drawdata/typhoon_drawdata.h"

#include <cstddef>

#include <fmt/format.h>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

constexpr const char* kOdmGroup = "ODM_Parameter";

// Element k of `list`, or the missing-point marker when the list is shorter.
double At(const std::vector<double>& list, std::size_t k) {
  return DrawDataValue(k < list.size() ? list[k] : kNoDataValue);
}

void WriteOdmRow(std::string& out, const char* key, const OdmParameterGroup& g) {
  out += fmt::format("{} = {:.5f} {:.5f} {:.5f} {:.5f} {:.5f}\t! Mu, Sigma, C, K, A\n", key,
                     DrawDataValue(g.Mu), DrawDataValue(g.Sigma), DrawDataValue(g.C),
                     DrawDataValue(g.K), DrawDataValue(g.A));
}

void ReadOdmRow(NamelistFile& file, const char* key, OdmParameterGroup& g) {
  std::vector<std::string> pieces;
  SplitValueList(pieces, ReadNamelistValue(file, kOdmGroup, key), " ");
  double* fields[5] = {&g.Mu, &g.Sigma, &g.C, &g.K, &g.A};
  for (std::size_t i = 0; i < 5 && i < pieces.size(); ++i)
    *fields[i] = ParseLeadingReal(pieces[i]).value_or(0.0);
}

}  // namespace

bool WriteOdmDrawData(const std::string& path, const OdmParameters& p) {
  std::string out = "&ODM_Parameter\n";
  WriteOdmRow(out, "Dp", p.Dp);
  WriteOdmRow(out, "Rm", p.Rm);
  WriteOdmRow(out, "Cc", p.Cc);
  WriteOdmRow(out, "Th", p.Th);
  out += fmt::format("\nDmin_z = {:f}\nDmin_r = {:f}\n\nRambda_m = {:f}\nFactorial = {}\n/\n",
                     DrawDataValue(p.Dmin_z), DrawDataValue(p.Dmin_r), DrawDataValue(p.Rambda_m),
                     p.Factorial);
  return WriteWholeFile(path, out);
}

bool ReadOdmDrawData(const std::string& path, OdmParameters& p) {
  p = OdmParameters();
  NamelistFile file;
  if (!file.Open(path)) return false;
  ReadOdmRow(file, "Dp", p.Dp);
  ReadOdmRow(file, "Rm", p.Rm);
  ReadOdmRow(file, "Cc", p.Cc);
  ReadOdmRow(file, "Th", p.Th);
  for (auto [key, field] : {std::pair{"Dmin_z", &p.Dmin_z}, std::pair{"Dmin_r", &p.Dmin_r},
                            std::pair{"Rambda_m", &p.Rambda_m}})
    if (const std::string v = ReadNamelistValue(file, kOdmGroup, key); !v.empty())
      *field = ParseLeadingReal(v).value_or(0.0);
  if (const std::string v = ReadNamelistValue(file, kOdmGroup, "Factorial"); !v.empty())
    p.Factorial = ParseLeadingInt(v).value_or(0);
  return true;
}

bool WriteIncidenceDrawData(const std::string& path, const IncidenceData& d) {
  std::string out = "#The number of annual typhoons (Year, Number)\n";
  for (const YearCount& c : d.YearCounts) out += fmt::format("{}, {}\n", c.Year, c.Number);
  out += "#Generating frequency (Count, Number, Factorial, Incidence, Poisson)\n";
  for (const FrequencyEntry& f : d.Frequencies)
    out += fmt::format("{}, {}, {}, {:f}, {:f}\n", f.Count, f.Number, f.Factorial,
                       DrawDataValue(f.Incidence), DrawDataValue(f.Poisson));
  out += "#Year(begin), Year(end), Rambda_m\n";
  out += fmt::format("{}, {}, {:f}\n", d.YearBegin, d.YearEnd, DrawDataValue(d.Rambda_m));
  return WriteWholeFile(path, out);
}

bool ReadIncidenceDrawData(const std::string& path, IncidenceData& d) {
  return ReadDrawDataTable(path, [&](int section, const DrawDataRow& row) {
    switch (section) {
      case 0:
        d.YearCounts.push_back({row.Int(0, -1), row.Int(1, 0)});
        break;
      case 1:
        d.Frequencies.push_back(
            {row.Int(0, -1), row.Int(1, 0), row.Int(2, 0), row.Real(3, 0.0), row.Real(4, 0.0)});
        break;
      case 2:
        d.YearBegin = row.Int(0, d.YearBegin);
        d.YearEnd = row.Int(1, d.YearEnd);
        d.Rambda_m = row.Real(2, d.Rambda_m);
        break;
      default:
        break;
    }
  });
}

bool WriteCorrelDrawData(const std::string& path, const std::vector<CorrelRow>& rows) {
  std::string out = "#dp, rm, cc, theta, dmin\n";
  for (const CorrelRow& r : rows)
    out += fmt::format("{:f}, {:f}, {:f}, {:f}, {:f}\n", DrawDataValue(r[0]), DrawDataValue(r[1]),
                       DrawDataValue(r[2]), DrawDataValue(r[3]), DrawDataValue(r[4]));
  return WriteWholeFile(path, out);
}

bool ReadCorrelDrawData(const std::string& path, std::vector<CorrelRow>& rows) {
  return ReadDrawDataTable(path, [&](int, const DrawDataRow& row) {
    rows.push_back({row.Real(0), row.Real(1), row.Real(2), row.Real(3), row.Real(4)});
  });
}

bool WriteCorrelExpectDrawData(const std::string& path, const CorrelationSamples& s) {
  std::string out = "#dp, dp_x, rm, rm_x, cc, cc_x, F\n";
  for (std::size_t k = 0; k < s.dp.size(); ++k)
    out += fmt::format("{:f}, {:f}, {:f}, {:f}, {:f}, {:f}, {:f}\n", At(s.dp, k), At(s.dp_x, k),
                       At(s.rm, k), At(s.rm_x, k), At(s.cc, k), At(s.cc_x, k), At(s.F, k));
  out += "#theta, theta_x\n";
  for (std::size_t k = 0; k < s.theta.size(); ++k)
    out += fmt::format("{:f}, {:f}\n", At(s.theta, k), At(s.theta_x, k));
  out += "#Dmin, Dmin_x\n";
  for (std::size_t k = 0; k < s.dmin.size(); ++k)
    out += fmt::format("{:f}, {:f}\n", At(s.dmin, k), At(s.dmin_x, k));
  return WriteWholeFile(path, out);
}

bool ReadCorrelExpectDrawData(const std::string& path, CorrelationSamples& s) {
  return ReadDrawDataTable(path, [&](int section, const DrawDataRow& row) {
    switch (section) {
      case 0:
        s.dp.push_back(row.Real(0));
        s.dp_x.push_back(row.Real(1));
        s.rm.push_back(row.Real(2));
        s.rm_x.push_back(row.Real(3));
        s.cc.push_back(row.Real(4));
        s.cc_x.push_back(row.Real(5));
        s.F.push_back(row.Real(6));
        s.Y.push_back(row.Real(7, row.Real(1)));
        break;
      case 1:
        s.theta.push_back(row.Real(0));
        s.theta_x.push_back(row.Real(1));
        break;
      case 2:
        s.dmin.push_back(row.Real(0));
        s.dmin_x.push_back(row.Real(1));
        break;
      default:
        break;
    }
  });
}

}  // namespace tg::gui
