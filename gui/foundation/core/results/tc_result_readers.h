// Readers of the typhoon chain's results that the graphs are made from: the
// non-ODM parameter set and the occurrence rate of Gale3, the observed and
// simulated closest-approach samples with their plotting positions, and the
// typhoons per year of Gale2's closest-approach list. Each takes the full
// path of one file, only reads it, and reports failure through its result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// The typhoons of one year of the database period.
struct YearCount {
  int32_t Year = -1;
  int32_t Number = 0;
};

// How many years had Count typhoons.
struct FrequencyEntry {
  int32_t Count = -1;
  int32_t Number = 0;      // years with Count typhoons
  int32_t Factorial = 0;   // Count!
  double Incidence = 0.0;  // Number / years of the period
  double Poisson = 0.0;    // Poisson probability of Count, set by the conversion
};

// The annual typhoon counts of a database period and their frequencies.
struct IncidenceData {
  std::vector<YearCount> YearCounts;        // one per year, ascending
  std::vector<FrequencyEntry> Frequencies;  // ten, for 0 ... 9 typhoons a year
  int32_t YearBegin = 1961;
  int32_t YearEnd = 2007;
  double Rambda_m = 0.0;  // annual occurrence rate, set by the conversion
};

// The longest database period ReadYearTyphoonIds accepts, years.
inline constexpr int32_t kMaxIncidenceYears = 1000;

// Gale3's <sid>nonODMpara.txt: a header, the rows of dp, rm, cc and theta
// (lines 2-5, five free-format numbers each, stored crosswise: Mu = 2nd,
// Sigma = 1st, C = 4th, K = 3rd, A = 5th) and Dmin_z first on line 6; what
// follows the values on a line is not read. False, with `p` untouched and a
// coded error naming the file and the line, when the file cannot be opened,
// ends early, or a row is short or holds a value that is not a finite number.
bool ReadNonOdmParameters(const std::string& path, OdmParameters& p, ErrorSlot error = nullptr);

// Gale3's Oc<sid>.txt: the annual occurrence rate first on line 2. False,
// with `rate` unchanged and a coded error naming the file and the line, when
// the file cannot be opened, ends early, or the rate is not a finite number
// of at least 0.
bool ReadOccurrenceRate(const std::string& path, double& rate, ErrorSlot error = nullptr);

// The standard normal quantile z of p as the sample reader finds it: the
// first of the 73 brackets [-3.6 + 0.1 j, -3.5 + 0.1 j] of t = z / sqrt(2),
// j = first ... 72, in which NormalQuantile finds p (z to about 1e-9).
// `first` becomes the bracket found. For ascending p, starting each search
// at the previous bracket gives the result of a search from bracket 0: a
// bracket that passed p over passes every larger p over. Empty when no
// bracket holds p (p beyond about 3e-7 ... 1 - 3e-7).
std::optional<double> BracketedNormalQuantile(double p, int& first);

// A sample file of Gale3: the observed Correl<sid>.txt (`observed`) or a
// simulated drc-af / dprma file, whose theta is multiplied by 100 and dmin by
// 400. An optional header line (the first line unless it begins with a
// digit) is skipped, then every non-blank line is one sample of five numbers
// dp, rm, cc, theta, dmin separated by blanks or tabs. Fills the raw lists in
// file order, sorted copies, the minima and maxima, F = i / (n + 1) (also
// dmin_x), Y = ln(-ln(1 - F)) (also dp_x, rm_x, cc_x) and theta_x =
// BracketedNormalQuantile(F), 0 where none is found. False, with `samples`
// untouched, when the file cannot be opened or a line holds fewer than five
// values or one of its first five is not a finite number (coded error
// naming the file and line).
bool ReadCorrelationSamples(const std::string& path, CorrelationSamples& samples, bool observed,
                            ErrorSlot error = nullptr);

// Copies every list and real of `source` into `destination`.
CorrelationSamples& AssignCorrelationSamples(CorrelationSamples& destination,
                                             const CorrelationSamples& source);

// Gale2's closest-approach list y2out<sid>: the typhoons per year of the
// period first ... last from each line's identifier yyid (two-digit years
// 00-40 are 2000-2040, 41-99 are 1941-1999; a header line "yyid,..." and
// typhoons outside the period are skipped; an identifier that is not a
// whole number of at least 0 is refused), and for k = 0 ... 9 the years
// with k typhoons, k! and their share of the period's years. The record is
// replaced; Poisson and Rambda_m stay 0. False when the file cannot be
// opened (record untouched), or when the period ends before it begins or
// spans more than kMaxIncidenceYears years or an identifier is refused
// (coded error naming the file, and the line; record emptied).
bool ReadYearTyphoonIds(const std::string& path, int32_t first, int32_t last, IncidenceData& data,
                        ErrorSlot error = nullptr);

}  // namespace tg::gui
