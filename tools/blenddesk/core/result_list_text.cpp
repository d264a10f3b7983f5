/*
 * Turns annual maxima and site results into tables of ready-made texts, then joins those tables
 * into CSV text. Numbers are rounded once, when a table is built, so a table and the text made
 * from it show the same digits. The list functions work on the tables alone and pass each row
 * through Line, which decides by position which fields are quoted.
 */
#include "tools/blenddesk/core/result_list_text.h"

#include <fmt/format.h>

namespace tg::blenddesk {

namespace {

constexpr const char* kLineEnd = "\r\n";

// A text as one CSV field: in double quotes, a quote inside doubled, so that
// commas and quotes in a site name keep it one field.
std::string CsvField(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // A label A,"1" becomes "A,""1""", which a CSV reader takes as one field again.
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// fmt ignores the locale unless asked, so the decimal sign stays a point. A decimal comma would
// split the bare number into two fields.
std::string Real4(double v) { return fmt::format("{:.4f}", v); }
std::string Real2(double v) { return fmt::format("{:.2f}", v); }

// The texts joined by commas, the first `quoted` of them quoted, the line end.
std::string Line(const std::vector<std::string>& texts, std::size_t quoted) {
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) line += ',';
    // Only the leading fields are quoted: 0 leaves a row bare, 1 quotes a name before its numbers,
    // and the full size quotes a heading line.
    line += i < quoted ? CsvField(texts[i]) : texts[i];
  }
  return line + kLineEnd;
}

}  // namespace

ListTable BlendDesk1MaximaTable(const YmaxData& ymax) {
  ListTable t;
  t.Headings = {"Year", "U(TC)", "Theta_d(TC)", "U(EC)", "Theta_d(EC)"};
  for (const YmaxYear& year : ymax.Years) {
    // Points[0] is the TC maximum and Points[1] the EC one. The row shows the TC year only.
    const YmaxPoint& tc = year.Points[0];
    const YmaxPoint& ec = year.Points[1];
    t.Rows.push_back({fmt::format("{}", tc.Year), Real4(tc.Speed), Real4(tc.Direction),
                      Real4(ec.Speed), Real4(ec.Direction)});
  }
  return t;
}

ListTable BlendDesk1SummaryTable(const YmaxData& ymax) {
  const YmaxParameter& tc = ymax.Parameters[0];
  const YmaxParameter& ec = ymax.Parameters[1];
  ListTable t;
  t.Headings = {"", "TC", "EC"};
  t.Rows = {{"U(Average)", Real4(tc.average_v), Real4(ec.average_v)},
            {"Theta_d(Average)", Real4(tc.theta), Real4(ec.theta)},
            {"Sigma", Real4(tc.sigma_u), Real4(ec.sigma_u)}};
  return t;
}

ListTable BlendDesk3SiteTable(const std::vector<CompositionSiteEntry>& sites,
                              bool withUncertainty) {
  ListTable t;
  t.Headings = {"Site name", "Uc", "θd", "UT", "UE"};
  // These headings and the values appended to each row below depend on the same flag and have to
  // keep the same order, or the columns no longer match their headings.
  if (withUncertainty) t.Headings.insert(t.Headings.end(), {"σC", "σUT", "σPT", "σUE", "α"});
  for (const CompositionSiteEntry& site : sites) {
    const CompositionSite& u = site.Uncertainty;
    // u_result and U_C are shown in both modes. Without the uncertainty they are the plain speeds
    // that MakeUncertaintySite copies there.
    std::vector<std::string> row = {site.Label, Real2(u.U_C), Real2(u.Theta_d),
                                    Real2(u.component[0].u_result), Real2(u.component[1].u_result)};
    if (withUncertainty) {
      row.insert(row.end(), {Real2(u.Sigma_C), Real2(u.component[0].Sigma_U), Real2(u.Sigma_P_T),
                             Real2(u.component[1].Sigma_U), Real2(u.Alpha)});
    }
    t.Rows.push_back(std::move(row));
  }
  return t;
}

std::string BlendDesk1ListText(const ListTable& maxima, const ListTable& summary) {
  std::string text = Line(maxima.Headings, maxima.Headings.size());
  for (const auto& row : maxima.Rows) text += Line(row, 0);
  text += kLineEnd;
  // The summary's first heading is empty and stays unquoted.
  const auto& h = summary.Headings;
  // Drops the first heading; the test for an empty list keeps begin() + 1 from passing the end.
  const std::vector<std::string> named(h.empty() ? h.end() : h.begin() + 1, h.end());
  // The comma stands for the dropped heading, so the line reads ,"TC","EC" and its columns line up
  // with rows such as "Sigma",3.2500,4.1000.
  text += "," + Line(named, named.size());
  for (const auto& row : summary.Rows) text += Line(row, 1);
  return text;
}

std::string BlendDesk3ListText(const ListTable& sites) {
  std::string text = Line(sites.Headings, sites.Headings.size());
  for (const auto& row : sites.Rows) text += Line(row, 1);
  return text;
}

}  // namespace tg::blenddesk
