#pragma once

#include <cmath>
#include <utility>
#include <vector>

namespace vorn::audition
{

/** How far another rendering is from a reference: the RMS of their difference over the reference's RMS,
    in dB. Minus infinity when they are equal sample for sample; plus infinity when their lengths differ
    or the reference is silent and the other is not. */
double nullResidualDb (const std::vector<float>& reference, const std::vector<float>& other);

/** The null residuals of a set of entries in brief. */
struct NullResidualSummary
{
    int worstEntry = -1;
    double worstDb = -HUGE_VAL;
    int aboveMinus60 = 0;            // entries whose residual is over -60 dB
    double shareAtOrBelowMinus80 = 1.0; // of all entries, at -80 dB or below
};

/** Summarises (entry, residual dB) pairs. */
NullResidualSummary summariseNullResiduals (const std::vector<std::pair<int, double>>& residuals);

} // namespace vorn::audition
