// Fitting routines of the independent models of dp, rm and cc.
#pragma once

#include <span>

#include "gale3/mixed_model_params.h"

namespace tg::gale3 {

// Standard deviation from a variance. A variance that rounding has made
// slightly negative (all values equal) gives 0 instead of not-a-number.
double sd_from_variance(double variance);

// Error function in double precision from the Chebyshev fit of erfc, with
// the fit's coefficients taken at single precision.
double erf_r8(double x);

struct WeightFit {
  double misfit = 1.0e7;  // smallest misfit found
  double weight = 0;      // the normal weight that gave it
};

// Searches the weight k = 0, 0.001, ..., 1 of the normal part for which the
// mixture of `m` fits the sorted log10 values best. The misfit is the sum of
// squared differences between the mixture and the plotting positions, each
// divided by (1 − p)·ln(1 − p): to first order, the distance on Weibull paper.
// Among equal misfits the smallest weight wins.
WeightFit search_normal_weight(std::span<const double> sorted_log, const MixedModelParams& m);

}  // namespace tg::gale3
